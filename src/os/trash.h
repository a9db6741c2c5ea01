// The desktop's trash, laid out as freedesktop.org's Trash standard has it: a file put
// there keeps a .trashinfo file with its original path and the time, so that any file manager
// lists it and can put it back. Files on the home's file system go to the home trash
// ($XDG_DATA_HOME/Trash), others to their own volume's ($topdir/.Trash/$uid where that shared
// folder is a real, sticky one, else $topdir/.Trash-$uid).
#pragma once

#include <string>

namespace files {

enum class TrashWay
{
    KeepOriginal, // a hard link to the file (a copy where there are no links); it stays
    Move          // the file itself
};

// Puts the file `path` (absolute) in its trash. False, errno set, when no trash takes it (a
// trash folder that is a file or a link, a full disk): then nothing has changed.
bool PutInTrash(const std::string &path, TrashWay way);

// The folder at the top of the volume that holds `path`: the last folder above it on the same
// file system.
std::string TopFolderOf(const std::string &path);

} // namespace files
