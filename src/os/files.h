// Our own file toolkit on POSIX, under the Windows file operations and the replay reader:
// opening and reading regular files only, folder listings, folders, and the seams that tests
// of the failure paths use. Writing is in file_writes.h, moving in moves.h.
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

// The start of a regular file and what its status says of it, read with one open, one read,
// one status and one close.
struct FileHead
{
    std::string bytes;           // the first bytes, `limit` at most
    std::int64_t size = 0;       // of the whole file
    std::int64_t modifiedMs = 0; // since the epoch
};
// Of the file `name` in the open folder `folderFd`; nothing, errno set, as ReadRegularFile.
std::optional<FileHead> ReadFileHead(int folderFd, const std::string &name, size_t limit);

// The read-only rule, as Windows has it for a file: no permission bit allows writing (root
// too keeps off such a file).
constexpr bool IsReadOnlyMode(unsigned mode)
{
    return (mode & 0222) == 0;
}

// True when `path` exists and is read-only by that rule.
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
// folder cannot be read. "." and ".." are never listed. `ownFiles`, when given, tells whether
// the folder holds hidden files of this program's own (own_files.h): what a sweep clears.
std::optional<NameList> ListFolder(const std::string &folder, EntryKind kind, HiddenEntries hidden,
                                   const std::function<bool(std::string_view name)> &accept,
                                   bool *ownFiles = nullptr);

// The folders in `folder` (links to folders too), sorted as ListFolder sorts; none when it
// cannot be read (it may have vanished meanwhile).
NameList ListSubfolders(const std::string &folder, HiddenEntries hidden);

// The name under which `name` stands in `folder` without regard to ASCII case, as Wine finds
// files: `name` itself when anything stands under it, else the lowest such name in byte order;
// nothing when there is none.
std::optional<std::string> FindIgnoringCase(const std::string &folder, std::string_view name);

// Why no entry can be made in or removed from `folder`, whatever the file: ENOENT or ENOTDIR
// when it is gone, EROFS on a read-only file system, EACCES when it is not ours to write;
// 0 when nothing about the folder itself stands in the way.
int FolderWriteError(const std::string &folder);

// Creates `folder` and the folders above it that are missing, each readable by the user
// alone. False, errno set, when one cannot be made (a file stands in the way, say).
bool MakeFolders(const std::string &folder);

enum class Lock
{
    Held,        // ours until the descriptor is closed
    InUse,       // another holds it
    NotSupported // the file system keeps no such locks
};
// Takes the exclusive lock of the open file `fd` without waiting; a file system that keeps no
// locks (NotSupported) leaves the file to whoever works on it.
Lock LockExclusive(int fd);

// The user's home folder: $HOME, or the account's entry when that is not set.
std::string HomeFolder();

// Flushes the data and status of the open file `fd` to the disk. False, errno set, when they
// may not be there.
bool SyncFile(int fd);

// Flushes a folder's entries (after a rename or link into it) to the disk. False, errno set,
// when they may not be there; a file system that keeps no such flush (EINVAL) has nothing to
// flush.
bool SyncFolder(const std::string &folder);

// The steps of a write or a move at which another program (or a crash) may come in.
enum class Step
{
    Created,       // a new, empty file stands in the target's folder, unnamed or hidden
    Written,       // it holds the whole copy, flushed
    Named,         // it has a second name (hidden, or the target's) and is about to lose one
    FolderFlushed, // a folder's entries are on the disk
    Placed,        // the copy stands under the target's name; the source is untouched
    SetAside,      // a file to be removed stands under a hidden name in its folder, unchecked
    Locked,        // the sweep holds the lock of a hidden file of ours and is about to act on it
    Trashed,       // a file stands in the trash with its info, flushed; its own place is untouched
};

// Seams for tests of the failure paths.
struct FaultInjection
{
    bool forceCopy = false;        // moves between folders fail with EXDEV, as across file systems
    long failAfterBytes = -1;      // writes to new files fail (ENOSPC) past this many bytes
    bool noHardLinks = false;      // the file system has no hard links and no unnamed files (FAT)
    bool noUnnamedFiles = false;   // the file system has no O_TMPFILE
    int failRenameNoReplace = 0;   // renameat2 knows no RENAME_NOREPLACE: EINVAL (the file
                                   // system), ENOSYS (the kernel)
    int failCreate = 0;            // creating a new file fails with this errno
    int failChmod = 0;             // giving a new file its permission bits fails with this errno
    int failRemovingTemporary = 0; // removing a temporary's hidden name fails with this errno
    int failSyncfs = 0;            // flushing a whole file system at once fails with this errno
    int failFsync = 0;             // flushing a file fails with this errno
    int failFolderSync = 0;        // flushing a folder's entries fails with this errno
    bool noLeases = false;         // the file system takes no leases (FUSE, a network share)
    long quietMs = -1;             // the quiet time before a copy without a lease, if not 1 s
    std::string trashTopFolder = {}; // files are on a volume of their own with this top folder
    int failFlock = 0;               // locking a file fails with this errno
    std::function<void(Step)> atStep = {}; // runs at each step
};
FaultInjection &Faults();

// Runs the seam of `step`, if any.
void Reached(Step step);

} // namespace files
