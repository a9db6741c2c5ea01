/*
 * Makes a uniquely named folder, removes it on destruction, and writes, reads and lists files in
 * it without translating their bytes. Reading a file that cannot be opened gives an empty string.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir()
    : TempDir(std::filesystem::temp_directory_path().string())
{
}

TempDir::TempDir(const std::string &parent)
{
    std::string pattern = parent + "/mokeran-test-XXXXXX";
    // The call replaces the six X's in place, so the pattern holds the real name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TempDir::~TempDir()
{
    std::error_code error;
    // Removing entries needs write permission on the folder, which a test may have taken away.
    // Errors go into a variable because a destructor must not throw.
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(FPath, error);
}

std::string TempDir::Write(const std::string &name, const std::string &content) const
{
    const std::string path = File(name);
    WriteFile(path, content);
    return path;
}

void TempDir::WriteFile(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string TempDir::ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> TempDir::NamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The iterator gives entries in no set order.
    std::sort(names.begin(), names.end());
    return names;
}
