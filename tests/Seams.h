// Global seams of the program (fault injection, allocator state, the environment) given a value
// for as long as a guard lives: the value before comes back however the test ends.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

template <class T> class ScopedValue
{
public:
    ScopedValue(T &seam, T value)
        : FSeam(seam)
        , FSaved(std::exchange(seam, std::move(value)))
    {
    }
    ~ScopedValue() { FSeam = std::move(FSaved); }
    ScopedValue(const ScopedValue &) = delete;
    ScopedValue &operator=(const ScopedValue &) = delete;

private:
    T &FSeam;
    T FSaved;
};

// An environment variable given a value for as long as a guard lives: the value before, or
// its absence, comes back however the test ends.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char *name, const std::string &value)
        : FName(name)
    {
        if (const char *before = std::getenv(name))
            FBefore = before;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (FBefore)
            ::setenv(FName, FBefore->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *FName;
    std::optional<std::string> FBefore;
};
