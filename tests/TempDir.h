// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <string>
#include <vector>

class TempDir
{
public:
    TempDir();
    // In `parent` instead of the system's temporary folder (another file system, say).
    explicit TempDir(const std::string &parent);
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &Path() const { return FPath; }
    std::string File(const std::string &name) const { return FPath + "/" + name; }

    // Writes `content` to `name` inside the folder and returns the full path.
    std::string Write(const std::string &name, const std::string &content) const;
    std::string Read(const std::string &name) const { return ReadFile(File(name)); }
    static std::string ReadFile(const std::string &path);
    static void WriteFile(const std::string &path, const std::string &content);
    // The names of the folder's entries (or of `folder`'s), sorted.
    std::vector<std::string> Names() const { return NamesIn(FPath); }
    static std::vector<std::string> NamesIn(const std::string &folder);

private:
    std::string FPath;
};
