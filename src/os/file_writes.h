// Writing files so that no half file is ever left, on POSIX: whole-file atomic writes and
// copies, written into a temporary file (temp_file.h) and named only once complete. Each fails
// with false and errno set; the seams of files.h apply.
#pragma once

#include "os/temp_file.h"

#include <string>

struct stat;

namespace files {

// How often a copy is made again when its source changed while it was read (another program
// writing it) before the copy fails with EBUSY.
constexpr int kCopyAttempts = 3;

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

// Copies the regular file `from` to `to`, with its permission bits and modification time,
// flushed before it takes its name. The copy is always one whole state of the source: another
// program writing it meanwhile is seen (write_watch.h), and a source held open for writing is
// copied once its writer has left it alone for the quiet time; one that changes while it is
// read is read again, a few times at most (then EBUSY). Anything but a regular file is refused
// (EINVAL).
bool CopyRegularFile(const std::string &from, const std::string &to, Placement placement);

} // namespace files
