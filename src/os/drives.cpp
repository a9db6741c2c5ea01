#include "os/drives.h"

#include "os/files.h"
#include "os/paths.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <sys/stat.h>

namespace {

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

std::string Tilde(const std::string &path, const std::string &home)
{
    if (home == "/" || home.empty())
        return path;
    if (path == home)
        return "~";
    return path.starts_with(home + "/") ? "~" + path.substr(home.size()) : path;
}

files::NameList Subfolders(const std::string &folder)
{
    return files::ListFolder(folder, files::EntryKind::Folder, files::HiddenEntries::Skip,
                             [](std::string_view) { return true; })
        .value_or(files::NameList());
}

class TWineDriveFinder
{
public:
    explicit TWineDriveFinder(const std::string &home)
        : FHome(home)
    {
    }

    // Adds the prefix's C: drive when it has one; true when it has.
    bool Consider(const std::string &prefix)
    {
        const std::string driveC = paths::Join(prefix, "drive_c");
        char real[PATH_MAX];
        struct stat st = {};
        if (::stat(driveC.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            !::realpath(driveC.c_str(), real))
            return false;
        if (FSeen.insert(real).second)
            FDrives.push_back({real, "C: (" + Tilde(prefix, FHome) + ")"});
        return true;
    }

    void ConsiderEachIn(const std::string &folder, bool oneLevelDeeper)
    {
        for (const std::string_view name : Subfolders(folder)) {
            const std::string prefix = paths::Join(folder, name);
            if (!Consider(prefix) && oneLevelDeeper) {
                for (const std::string_view inner : Subfolders(prefix))
                    Consider(paths::Join(prefix, inner));
            }
        }
    }

    std::vector<TDrive> Drives() && { return std::move(FDrives); }

private:
    std::string FHome;
    std::set<std::string> FSeen;
    std::vector<TDrive> FDrives;
};

} // namespace

std::vector<TDrive> FindWineDrives(const std::string &home, const std::string &winePrefix)
{
    const std::string homeFolder = WithoutTrailingSlash(home);
    TWineDriveFinder finder(homeFolder);
    if (winePrefix.starts_with('/'))
        finder.Consider(WithoutTrailingSlash(winePrefix));
    finder.Consider(paths::Join(homeFolder, ".wine"));
    for (const char *place :
         {".local/share/wineprefixes", ".local/share/bottles/bottles", ".PlayOnLinux/wineprefix"})
        finder.ConsiderEachIn(paths::Join(homeFolder, place), false);
    finder.ConsiderEachIn(paths::Join(homeFolder, "Games"), true);
    return std::move(finder).Drives();
}

std::vector<TDrive> ComputerDrives()
{
    const std::string home = WithoutTrailingSlash(files::HomeFolder());
    const char *winePrefix = std::getenv("WINEPREFIX");
    std::vector<TDrive> drives = {{"/", "/"}, {home, std::string(paths::NameOf(home))}};
    for (TDrive &drive : FindWineDrives(home, winePrefix ? winePrefix : ""))
        drives.push_back(std::move(drive));
    return drives;
}
