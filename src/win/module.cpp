/*
 * Reports the overriding path if one is set, else the target of /proc/self/exe, looked up afresh
 * on each call.
 */
#include "win/module.h"

#include "os/paths.h"

#include <filesystem>
#include <system_error>

namespace {

std::string &Override()
{
    static std::string path;
    return path;
}

std::string ExecutablePath()
{
    if (!Override().empty())
        return Override();
    // Passing an error code makes a failed lookup yield an empty path instead of throwing.
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

} // namespace

DWORD GetModuleFileNameA(void *, LPSTR buffer, DWORD size)
{
    return DWORD(paths::CopyToBuffer(ExecutablePath(), buffer, size));
}

void OverrideModuleFileName(std::string path)
{
    Override() = std::move(path);
}
