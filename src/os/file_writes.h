// Writing files so that no half file is ever left, on POSIX: whole-file atomic writes, copies
// written unnamed (or under a hidden temporary name) and named only once complete, and moves
// that never replace. Each fails with false and errno set; the seams of files.h apply.
#pragma once

#include "os/files.h"

#include <string>

struct stat;

namespace files {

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

} // namespace files
