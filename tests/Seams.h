// A global seam of the program (fault injection, allocator state) given a value for as long as
// a guard lives: the value before comes back however the test ends.
#pragma once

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
