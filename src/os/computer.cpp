/*
 * Builds the drive list anew at each call, which may therefore wait on the Wine search until its
 * time budget runs out.
 */
#include "os/computer.h"

#include "os/files.h"
#include "os/paths.h"
#include "os/volumes.h"

std::vector<TDrive> ComputerDrives()
{
    const std::string home = paths::WithoutTrailingSlash(files::HomeFolder());
    std::vector<TDrive> drives = {{"/", "/"}};
    // With a home of "/", the root entry already stands for it.
    if (home != "/")
        drives.push_back({home, std::string(paths::NameOf(home))});
    for (TDrive &drive : WineDrives())
        drives.push_back(std::move(drive));
    for (TDrive &volume : RemovableVolumes())
        drives.push_back(std::move(volume));
    return drives;
}
