/*
 * Gathers drives by trying candidate prefixes in a fixed order: the named one, the default one,
 * then the folders under each place in a table. One finder takes them all and remembers the real
 * paths it has met, so the first prefix that leads to a drive gives it its caption. The time check
 * is asked between folders, and once it says stop, the drives found so far are returned.
 */
#include "os/drives.h"

#include "os/files.h"
#include "os/paths.h"

#include <climits>
#include <cstdlib>
#include <set>
#include <sys/stat.h>

namespace {

std::string Tilde(const std::string &path, const std::string &home)
{
    if (home == "/" || home.empty())
        return path;
    if (path == home)
        return "~";
    // The slash in the test matters: with home /home/u, /home/u/.wine becomes ~/.wine, but
    // /home/u2/.wine stays whole.
    return path.starts_with(home + "/") ? "~" + path.substr(home.size()) : path;
}

// Where a place keeps its prefixes: P/<name>, or P/<name>/<inside> (Proton's "pfx"), and
// whether P/<name>/<name2> is looked at too (Lutris, Heroic).
struct TPrefixPlace
{
    const char *folder; // under the home folder
    const char *inside = "";
    bool twoLevels = false;
};

constexpr TPrefixPlace kPrefixPlaces[] = {
    {".local/share/wineprefixes"},
    {".local/share/bottles/bottles"},
    {".var/app/com.usebottles.bottles/data/bottles/bottles"},
    {".PlayOnLinux/wineprefix"},
    {"Games", "", true},
    {"Games/Heroic/Prefixes", "", true},
    {".local/share/Steam/steamapps/compatdata", "pfx"},
    {".steam/steam/steamapps/compatdata", "pfx"},
    {".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata", "pfx"},
};

class TWineDriveFinder
{
public:
    TWineDriveFinder(const std::string &home, const std::function<bool()> &timeIsUp)
        : FHome(home)
        , FTimeIsUp(timeIsUp)
    {
    }

    // Adds the prefix's C: drive when it has one.
    void Consider(const std::string &prefix)
    {
        const std::string driveC = paths::Join(prefix, "drive_c");
        char real[PATH_MAX];
        struct stat st = {};
        if (::stat(driveC.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            !::realpath(driveC.c_str(), real))
            return;
        // Two places may lead to one folder through links, as when ~/.steam/steam points to
        // ~/.local/share/Steam. Their real paths are equal, so the second is dropped.
        if (FSeen.insert(real).second)
            FDrives.push_back({real, "C: (" + Tilde(prefix, FHome) + ")"});
    }

    void ConsiderEachIn(const TPrefixPlace &place)
    {
        const std::string folder = paths::Join(FHome, place.folder);
        // Prefixes may have hidden names of their own.
        for (const std::string_view name :
             files::ListSubfolders(folder, files::HiddenEntries::Keep)) {
            if (FTimeIsUp())
                return;
            const std::string prefix = paths::Join(folder, name);
            // In a place with "pfx" as `inside`, the folder 123 is tried as 123/pfx; with an empty
            // `inside` the folder itself is the prefix.
            Consider(*place.inside ? paths::Join(prefix, place.inside) : prefix);
            // A prefix may itself hold prefixes (~/Games/X and ~/Games/X/Y).
            if (place.twoLevels) {
                for (const std::string_view inner :
                     files::ListSubfolders(prefix, files::HiddenEntries::Keep)) {
                    if (FTimeIsUp())
                        return;
                    Consider(paths::Join(prefix, inner));
                }
            }
        }
    }

    // Hands the list over and leaves the finder without it, hence callable only on a finder given
    // up with std::move.
    std::vector<TDrive> Drives() && { return std::move(FDrives); }

private:
    std::string FHome;
    // Held by reference: the caller's function must outlive the finder.
    const std::function<bool()> &FTimeIsUp;
    std::set<std::string> FSeen;
    std::vector<TDrive> FDrives;
};

} // namespace

std::vector<TDrive> FindWineDrives(const std::string &home, const std::string &winePrefix,
                                   const std::function<bool()> &timeIsUp)
{
    const std::string homeFolder = paths::WithoutTrailingSlash(home);
    TWineDriveFinder finder(homeFolder, timeIsUp);
    // Tried before the time is first asked, as is ~/.wine, so a deadline already past still lets
    // these two be found. An empty or relative name is passed over.
    if (winePrefix.starts_with('/'))
        finder.Consider(paths::WithoutTrailingSlash(winePrefix));
    finder.Consider(paths::Join(homeFolder, ".wine"));
    for (const TPrefixPlace &place : kPrefixPlaces) {
        if (timeIsUp())
            break;
        finder.ConsiderEachIn(place);
    }
    return std::move(finder).Drives();
}

std::vector<TDrive> WineDrives(std::chrono::steady_clock::time_point deadline)
{
    const char *winePrefix = std::getenv("WINEPREFIX");
    // The deadline is one moment for the whole search, not a allowance for each place.
    return FindWineDrives(files::HomeFolder(), winePrefix ? winePrefix : "",
                          [deadline] { return std::chrono::steady_clock::now() >= deadline; });
}
