// What the folder browser shows as the drives of its computer folder. On this platform: the file
// system's root, the home folder, the Wine prefixes' C: drives (os/drives.h), then the user's
// removable volumes (os/volumes.h).
#pragma once

#include "os/drives.h"

#include <vector>

std::vector<TDrive> ComputerDrives();
