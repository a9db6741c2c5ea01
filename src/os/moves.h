// Moving a file between folders, on POSIX, without ever replacing a file or losing one. Each
// fails with false and errno set; the seams of files.h apply.
#pragma once

#include <string>

namespace files {

// Moves `from` to `to` only when nothing is at `to`, even against a race: within one file
// system a no-replace rename, across file systems MoveByCopy.
bool MoveNoReplace(const std::string &from, const std::string &to);

// Moves `from` to `to` across file systems. A regular file is copied (the source locked while
// it is), the copy placed without replacing, and the source removed only while it is still the
// file copied, unchanged: a source that changed on the way is kept, the copy taken back, and
// the whole made again, a few times at most (then EBUSY). A symbolic link is moved as itself:
// the same link made at `to`, the source link removed only while it is that link; the file it
// points to is never touched. On any failure the source is whole, under its name or, when a
// new file took that name meanwhile, under a kept name that a notice gives.
bool MoveByCopy(const std::string &from, const std::string &to);

} // namespace files
