// The removable volumes of the user that the folder browser lists beside the drives: a USB
// stick or card mounted by the desktop under /media/$USER or /run/media/$USER, or by hand
// under /mnt.
#pragma once

#include "os/drives.h"

#include <string>
#include <string_view>
#include <vector>

// The volumes of a device mounted below one of `places` (folders without a trailing "/"), by
// the mount table `mountInfo` (as /proc/self/mountinfo gives it), in its order, each once;
// captioned
// with the mount point's name and the volume's size, as "STICK (16.0 GB)".
std::vector<TDrive> FindRemovableVolumes(std::string_view mountInfo,
                                         const std::vector<std::string> &places);

// The same from this process's mount table, below /media/$USER, /run/media/$USER and /mnt.
std::vector<TDrive> RemovableVolumes();
