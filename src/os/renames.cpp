#include "os/renames.h"

#include "os/files.h"
#include "os/own_files.h"
#include "os/paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr int kNameAttempts = 100;
constexpr int kKeptNames = 100;

int RenameAt2NoReplace(const std::string &from, const std::string &to)
{
    if (Faults().noRenameNoReplace) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Renames `from` to a name of our own (hidden or kept), which no other program makes: where
// the file system has no no-replace rename at all, a rename checked just before.
bool RenameToOwnName(const std::string &from, const std::string &to)
{
    if (RenameNoReplace(from, to))
        return true;
    if (errno != EOPNOTSUPP)
        return false;
    struct stat existing = {};
    if (::lstat(to.c_str(), &existing) == 0)
        return Fail(EEXIST);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

bool NoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

bool HardLink(const std::string &from, const std::string &to, int flags)
{
    if (Faults().noHardLinks)
        return Fail(EPERM);
    return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
}

bool RemoveName(const std::string &path)
{
    const auto own = ParseOwnName(paths::NameOf(path));
    if (own && !own->original && Faults().failRemovingTemporary != 0)
        return Fail(Faults().failRemovingTemporary);
    return ::unlink(path.c_str()) == 0;
}

bool RenameNoReplace(const std::string &from, const std::string &to)
{
    if (RenameAt2NoReplace(from, to) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // No such rename on this file system: a hard link cannot replace either.
    if (!HardLink(from, to))
        return Fail(NoHardLinks(errno) ? EOPNOTSUPP : errno);
    Reached(Step::Named);
    if (!RemoveName(from)) {
        const int error = errno;
        ::unlink(to.c_str()); // the second name just made: as it was
        return Fail(error);
    }
    return true;
}

bool SameIdentity(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool SameContent(const struct stat &a, const struct stat &b)
{
    return SameIdentity(a, b) && a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim);
}

bool Unchanged(const struct stat &a, const struct stat &b)
{
    return SameContent(a, b) && SameTime(a.st_ctim, b.st_ctim);
}

Standing RemoveIfSame(const std::string &path, const struct stat &expected,
                      const std::function<bool()> &unwritten)
{
    const std::string folder = paths::FolderOf(path);
    std::string aside;
    for (int attempt = 0;; ++attempt) {
        aside = paths::Join(folder, AsideName(paths::NameOf(path)));
        if (RenameToOwnName(path, aside))
            break;
        if (errno == ENOENT)
            return Standing::Removed; // nothing stands under that name any more
        if (errno != EEXIST || attempt + 1 == kNameAttempts)
            return Standing::UnderItsName;
    }
    Reached(Step::SetAside);
    struct stat now = {};
    int error = EBUSY;
    if (::lstat(aside.c_str(), &now) == 0 && SameContent(now, expected) &&
        (!unwritten || unwritten())) {
        if (RemoveName(aside))
            return Standing::Removed; // unflushed: lost in a power cut, it only comes back
        error = errno;
    }
    const Standing standing = PutBack(aside, path);
    errno = error;
    return standing;
}

// Whether `a` and `b` are two names of one file (a set-aside cut short between its link and
// its unlink).
bool NamesOfOneFile(const std::string &a, const std::string &b)
{
    struct stat first = {}, second = {};
    return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 &&
           SameIdentity(first, second);
}

Standing PutBack(const std::string &aside, const std::string &path)
{
    if (RenameNoReplace(aside, path))
        return Standing::UnderItsName;
    const int error = errno;
    if (NamesOfOneFile(aside, path) && RemoveName(aside))
        return Standing::UnderItsName;
    errno = error;
    if (error == EEXIST || error == EOPNOTSUPP) {
        for (int number = 1; number <= kKeptNames; ++number) {
            const std::string kept = KeptName(path, number);
            if (RenameToOwnName(aside, kept)) {
                Notify({Notice::Kind::Kept, path, kept});
                return Standing::UnderKeptName;
            }
            if (errno != EEXIST)
                break;
        }
    }
    Notify({Notice::Kind::Left, aside, {}, errno});
    return Standing::Hidden;
}

} // namespace files
