// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return FPath; }
    std::string File(const std::string &name) const { return FPath + "/" + name; }

    // Writes `content` to `name` inside the folder and returns the full path.
    std::string Write(const std::string &name, const std::string &content) const;
    std::string Read(const std::string &name) const;

private:
    std::string FPath;
};
