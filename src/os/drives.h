// The C: drives of the Wine prefixes found in the places where Wine, Bottles, PlayOnLinux,
// Lutris, Heroic and Steam's Proton keep them, since that is where a Windows game's folder
// lives here. Looking for prefixes reads only those few folders, never recursively.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct TDrive
{
    std::string path;    // the folder, without a trailing "/" (but the root)
    std::string caption; // its name in the tree, UTF-8
};

// The C: drives (the `drive_c` folders, by their real paths) of the Wine prefixes: the one
// `winePrefix` names ($WINEPREFIX), ~/.wine, then every folder P holding a P/drive_c folder
// one level under ~/.local/share/wineprefixes, ~/.local/share/bottles/bottles, the Flatpak
// Bottles' bottles, ~/.PlayOnLinux/wineprefix, ~/Games and ~/Games/Heroic/Prefixes (and two
// levels under the last two, as Lutris and Heroic keep them), and Proton's
// steamapps/compatdata/<number>/pfx of Steam (~/.local/share/Steam, ~/.steam/steam, the Flatpak
// Steam); hidden names too, each drive found once. Captioned "C: (~/.wine)": the prefix, the
// home folder written "~". A folder that cannot be read is skipped. Those found before
// `timeIsUp` (asked before each folder is looked into) says so: a home may hold 100,000 folders
// where prefixes are looked for.
std::vector<TDrive> FindWineDrives(const std::string &home, const std::string &winePrefix,
                                   const std::function<bool()> &timeIsUp);

// How long looking for the Wine drives may take: a window waits on it.
constexpr std::chrono::milliseconds kWineDrivesBudget{300};

// The Wine drives of the user ($HOME and $WINEPREFIX as the environment gives them), found
// until `deadline`.
std::vector<TDrive>
WineDrives(std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() +
                                                            kWineDrivesBudget);
