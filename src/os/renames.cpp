#include "os/renames.h"

#include "os/files.h"
#include "os/own_files.h"
#include "os/paths.h"

#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr int kNameAttempts = 100;
constexpr int kKeptNames = 100;

// Each name below is relative to its folder's descriptor, or a whole path with AT_FDCWD: a
// folder renamed meanwhile keeps what is done in it.

int RenameAt2NoReplace(int fromFolder, const std::string &from, int toFolder, const std::string &to)
{
    if (Faults().failRenameNoReplace != 0) {
        errno = Faults().failRenameNoReplace;
        return -1;
    }
    return ::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE);
}

bool SameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool HardLinkAt(int fromFolder, const std::string &from, int toFolder, const std::string &to,
                int flags)
{
    if (Faults().noHardLinks)
        return Fail(EPERM);
    return ::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), flags) == 0;
}

bool RemoveNameAt(int folder, const std::string &name)
{
    const auto own = ParseOwnName(paths::NameOf(name));
    if (own && !own->original && Faults().failRemovingTemporary != 0)
        return Fail(Faults().failRemovingTemporary);
    return ::unlinkat(folder, name.c_str(), 0) == 0;
}

bool RenameNoReplaceAt(int fromFolder, const std::string &from, int toFolder, const std::string &to)
{
    if (RenameAt2NoReplace(fromFolder, from, toFolder, to) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // No such rename on this file system: a hard link cannot replace either.
    if (!HardLinkAt(fromFolder, from, toFolder, to, 0))
        return Fail(NoHardLinks(errno) ? EOPNOTSUPP : errno);
    Reached(Step::Named);
    if (!RemoveNameAt(fromFolder, from)) {
        const int error = errno;
        ::unlinkat(toFolder, to.c_str(), 0); // the second name just made: as it was
        return Fail(error);
    }
    return true;
}

// Renames `from` to a name of our own (hidden or kept) in the same folder, which no other
// program makes: where the file system has no no-replace rename at all, a rename checked just
// before.
bool RenameToOwnName(int folder, const std::string &from, const std::string &to)
{
    if (RenameNoReplaceAt(folder, from, folder, to))
        return true;
    if (errno != EOPNOTSUPP)
        return false;
    struct stat existing = {};
    if (::fstatat(folder, to.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return Fail(EEXIST);
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// Whether `a` and `b` are two names of one file (a set-aside cut short between its link and
// its unlink).
bool NamesOfOneFile(int folder, const std::string &a, const std::string &b)
{
    struct stat first = {}, second = {};
    return ::fstatat(folder, a.c_str(), &first, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstatat(folder, b.c_str(), &second, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameIdentity(first, second);
}

// PutBack within `folder`; `shownFolder` is its path, for the notices.
Standing PutBackAt(int folder, const std::string &shownFolder, const std::string &aside,
                   const std::string &name)
{
    const auto shown = [&](const std::string &inFolder) {
        return shownFolder.empty() ? inFolder : paths::Join(shownFolder, inFolder);
    };
    if (RenameNoReplaceAt(folder, aside, folder, name))
        return Standing::UnderItsName;
    const int error = errno;
    if (NamesOfOneFile(folder, aside, name) && RemoveNameAt(folder, aside))
        return Standing::UnderItsName;
    errno = error;
    if (error == EEXIST || error == EOPNOTSUPP) {
        for (int number = 1; number <= kKeptNames; ++number) {
            const std::string kept = KeptName(name, number);
            if (RenameToOwnName(folder, aside, kept)) {
                Notify({Notice::Kind::Kept, shown(name), shown(kept)});
                return Standing::UnderKeptName;
            }
            if (errno != EEXIST)
                break;
        }
    }
    Notify({Notice::Kind::Left, shown(aside), {}, errno});
    return Standing::Hidden;
}

} // namespace

bool NoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

bool HardLink(const std::string &from, const std::string &to, int flags)
{
    return HardLinkAt(AT_FDCWD, from, AT_FDCWD, to, flags);
}

bool RemoveName(const std::string &path)
{
    return RemoveNameAt(AT_FDCWD, path);
}

bool RenameNoReplace(const std::string &from, const std::string &to)
{
    return RenameNoReplaceAt(AT_FDCWD, from, AT_FDCWD, to);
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
    // The file is set aside, checked, and removed or put back within its folder as it is
    // opened here, wherever that folder is renamed to meanwhile.
    const std::string shownFolder = paths::FolderOf(path);
    const int folder = ::open(shownFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return errno == ENOENT ? Standing::Removed : Standing::UnderItsName;
    const auto closeFolder = qScopeGuard([&] {
        const int error = errno;
        ::close(folder);
        errno = error;
    });
    const std::string name(paths::NameOf(path));
    std::string aside;
    for (int attempt = 0;; ++attempt) {
        aside = AsideName(name);
        if (RenameToOwnName(folder, name, aside))
            break;
        if (errno == ENOENT)
            return Standing::Removed; // nothing stands under that name any more
        if (errno != EEXIST || attempt + 1 == kNameAttempts)
            return Standing::UnderItsName;
    }
    Reached(Step::SetAside);
    struct stat now = {};
    int error = EBUSY;
    if (::fstatat(folder, aside.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameContent(now, expected) && (!unwritten || unwritten())) {
        if (RemoveNameAt(folder, aside))
            return Standing::Removed; // unflushed: lost in a power cut, it only comes back
        error = errno;
    }
    const Standing standing = PutBackAt(folder, shownFolder, aside, name);
    errno = error;
    return standing;
}

Standing PutBack(const std::string &aside, const std::string &path)
{
    return PutBackAt(AT_FDCWD, {}, aside, path);
}

} // namespace files
