// Our own file toolkit on POSIX, under the Windows file operations and the replay reader:
// opening and reading regular files only, folder listings, folders, and the seams that tests
// of the failure paths use. Writing is in file_writes.h.
// A file with no write permission bit counts as read-only for every user, root included, as a
// file with the read-only attribute does on Windows.
#pragma once

#include "os/name_list.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace files {

// Sets errno to `error` and returns false: a failure path keeps its cause across clean-up
// calls that may change errno.
bool Fail(int error);

// Opens a regular file (or a link to one) for reading, without blocking on a FIFO. Returns
// the descriptor, or -1 with errno set: EINVAL for a folder, FIFO, device or socket.
int OpenRegularFile(const std::string &path);

// The content of a regular file, its first `limit` bytes at most; nothing for a missing file,
// a folder, a FIFO or a device (opened without blocking, so a FIFO never hangs the caller).
// Sets errno on failure.
std::optional<std::string> ReadRegularFile(const std::string &path, size_t limit = SIZE_MAX);

// True when `path` exists and none of its permission bits allows writing.
bool IsReadOnly(const std::string &path);

enum class EntryKind
{
    File,
    Folder
};

// Whether names that start with "." (hidden entries) are listed.
enum class HiddenEntries
{
    Skip,
    Keep
};

// The names in `folder` of the regular files (or of the folders), links followed, that
// `accept` takes; sorted without regard to ASCII case. Nothing, with errno set, when the
// folder cannot be read. "." and ".." are never listed.
std::optional<NameList> ListFolder(const std::string &folder, EntryKind kind, HiddenEntries hidden,
                                   const std::function<bool(std::string_view name)> &accept);

// Creates `folder` and the folders above it that are missing, each readable by the user
// alone. False, errno set, when one cannot be made (a file stands in the way, say).
bool MakeFolders(const std::string &folder);

// The user's home folder: $HOME, or the account's entry when that is not set.
std::string HomeFolder();

// Flushes a folder's entries (after a rename or link into it).
void SyncFolder(const std::string &folder);

// Seams for tests of the failure paths.
struct FaultInjection
{
    bool forceCopy = false;      // renames fail with EXDEV, as if across file systems
    long failAfterBytes = -1;    // writes to new files fail (ENOSPC) past this many bytes
    bool noHardLinks = false;    // the file system has no hard links and no unnamed files (FAT)
    bool noUnnamedFiles = false; // the file system has no O_TMPFILE
    int failCreate = 0;          // creating a new file fails with this errno
    std::function<void()> beforeRemovingSource = {}; // runs when a copying move has placed its copy
};
FaultInjection &Faults();

} // namespace files
