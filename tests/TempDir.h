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
    std::string Read(const std::string &name) const { return ReadFile(File(name)); }
    static std::string ReadFile(const std::string &path);

private:
    std::string FPath;
};
