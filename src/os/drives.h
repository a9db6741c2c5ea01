// The C: drives of the Wine prefixes found in the places where Wine, Bottles, PlayOnLinux,
// Lutris, Heroic and Steam's Proton keep them, since that is where a Windows game's folder
// lives here. Looking for prefixes reads only those few folders, never recursively.
#pragma once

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
// home folder written "~". A folder that cannot be read is skipped.
std::vector<TDrive> FindWineDrives(const std::string &home, const std::string &winePrefix);

// The Wine drives of the user ($HOME and $WINEPREFIX as the environment gives them).
std::vector<TDrive> WineDrives();
