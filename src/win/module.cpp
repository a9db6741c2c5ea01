#include "win/module.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
std::string &Override()
{
    static std::string path;
    return path;
}
} // namespace

std::string ModuleFileName()
{
    if (!Override().empty())
        return Override();
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

DWORD GetModuleFileNameA(void *, LPSTR buffer, DWORD size)
{
    if (size == 0)
        return 0;
    const std::string path = ModuleFileName();
    const size_t length = std::min<size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), length);
    buffer[length] = '\0';
    return DWORD(length);
}

void OverrideModuleFileName(std::string path)
{
    Override() = std::move(path);
}
