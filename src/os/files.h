// Our own file toolkit on POSIX, under the Windows file operations and the replay reader:
// opening regular files only, whole-file atomic writes, copies and moves that never leave half
// a file, folder listings, and the seams that tests of the failure paths use.
// A file with no write permission bit counts as read-only for every user, root included, as a
// file with the read-only attribute does on Windows.
#pragma once

#include "os/name_list.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct stat;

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

// Whether a new file may take the place of `path`: true when nothing is there (`existing`
// then has st_mode 0) or a writable regular file is (its status in `existing`); false, errno
// set, for a folder or other non-regular file (EISDIR) or a read-only file (EACCES).
bool MayReplace(const std::string &path, struct stat &existing);

// The path that `path` finally names once every symbolic link on its end is followed, also
// when the last one dangles: where a write through `path` lands.
std::string FollowLinks(const std::string &path);

// Replaces the file at `path` with `content` all at once: a new file beside it is written,
// flushed and renamed over it, keeping an existing file's permission bits. A crash leaves
// either the old file or the new one. Fails (false, errno set) on a read-only or non-regular
// target; a symbolic link, even a dangling one, is followed and its target written.
bool WriteFileAtomically(const std::string &path, const std::string &content);

enum class Placement
{
    NoReplace, // a file already at the target makes the copy fail (EEXIST)
    Replace    // the copy takes the place of a file at the target in one step
};

// Copies the open regular file `sourceFd` (described by `source`) to `target`, with the
// source's permission bits and modification time, flushed to disk before it takes its name.
// The copy is written unnamed (or under a hidden temporary name where the file system cannot
// do that) in the target's folder: on failure, and after a crash, nothing is left behind.
// False with errno set on failure.
bool CopyOpenFile(int sourceFd, const struct stat &source, const std::string &target,
                  Placement placement);

// Renames `from` to `to` only when nothing is at `to`, even against a race: a no-replace
// rename, or a hard link and an unlink where the file system has no such rename. EXDEV when
// the two lie on different file systems.
bool RenameNoReplace(const std::string &from, const std::string &to);

// Copies the regular file `from` to `to` (see CopyOpenFile); `copied` gets the status of the
// file copied. Anything but a regular file is refused (EINVAL).
bool CopyRegularFile(const std::string &from, const std::string &to, Placement placement,
                     struct stat &copied);

// Moves `from` to `to` across file systems: a copy placed without replacing, then the source
// removed, only if its name still stands for the file copied (EBUSY otherwise). On any failure
// the source is intact and the copy is gone again.
bool MoveByCopy(const std::string &from, const std::string &to);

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
