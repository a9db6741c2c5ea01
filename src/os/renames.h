// Renames that never replace a file, and removals that never take a file other than the one
// meant: the file is first moved aside to a hidden name in its own folder (so that a file put
// under its name meanwhile is never touched), checked there, and only then removed.
#pragma once

#include <functional>
#include <string>

struct stat;

namespace files {

// Whether a failed link means that the file system has no hard links (FAT, exFAT).
bool NoHardLinks(int error);

// Makes `to` a second name of `from`; never replaces. Honours the seam of a file system
// without hard links.
bool HardLink(const std::string &from, const std::string &to, int flags = 0);

// Removes the name `path`; the seam of a temporary that cannot be removed applies.
bool RemoveName(const std::string &path);

// Renames `from` to `to` only when nothing is at `to`, even against a race: a no-replace
// rename, or a hard link and an unlink where the file system has no such rename. EXDEV when
// the two lie on different file systems; EOPNOTSUPP where the file system has neither.
bool RenameNoReplace(const std::string &from, const std::string &to);

// Whether two statuses are of one file (device and inode), of the same size and modification
// time, and also of the same change time.
bool SameIdentity(const struct stat &a, const struct stat &b);
bool SameContent(const struct stat &a, const struct stat &b);
bool Unchanged(const struct stat &a, const struct stat &b);

// Where a file stands after an attempt to remove it or to put it back.
enum class Standing
{
    Removed,       // gone (or it was gone already)
    UnderItsName,  // where it was
    UnderKeptName, // visible, under the kept name that a notice gives
    Hidden         // only under a hidden name of ours, as a notice says; a sweep puts it back
};

// Removes `path` only while it stands for the file `expected` describes (identity, size and
// modification time) and, once it is set aside where no program finds it by its name,
// `unwritten` (when given) still holds. Otherwise (EBUSY), or when the removal fails (errno
// kept), the file is put back (see PutBack).
Standing RemoveIfSame(const std::string &path, const struct stat &expected,
                      const std::function<bool()> &unwritten = {});

// Puts the file moved aside at `aside` back under `path` without replacing; when a new file has
// taken that name, under a kept name. A notice tells of a kept file and of one left hidden.
Standing PutBack(const std::string &aside, const std::string &path);

} // namespace files
