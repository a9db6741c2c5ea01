#include "win/fileapi.h"

#include "win/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

BOOL Fail(int error)
{
    errno = error;
    return FALSE;
}

// For file systems without a no-replace rename: a hard link cannot replace either.
BOOL LinkThenUnlink(LPCSTR from, LPCSTR to)
{
    if (::link(from, to) != 0)
        return FALSE;
    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to);
        return Fail(error);
    }
    return TRUE;
}

BOOL CopyThenRemove(LPCSTR from, LPCSTR to)
{
    struct stat existing = {};
    if (::lstat(to, &existing) == 0)
        return Fail(EEXIST); // spare the copy; the link below still guards against a race

    const int source = ::open(from, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source < 0)
        return FALSE;
    struct stat st = {};
    if (::fstat(source, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(source);
        return Fail(EINVAL);
    }
    const auto temp = files::CopyToTemporary(source, st, files::FolderOf(to));
    const int copyError = errno;
    ::close(source);
    if (!temp)
        return Fail(copyError);

    const bool linked = ::link(temp->c_str(), to) == 0;
    const int linkError = errno;
    ::unlink(temp->c_str());
    if (!linked)
        return Fail(linkError);
    files::SyncFolder(files::FolderOf(to));

    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to); // the copy we just made; the source stays where it was
        return Fail(error);
    }
    return TRUE;
}

} // namespace

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName)
{
    if (!files::Faults().forceCopy) {
        if (::renameat2(AT_FDCWD, existingFileName, AT_FDCWD, newFileName, RENAME_NOREPLACE) == 0)
            return TRUE;
        if (errno == EINVAL || errno == ENOSYS)
            return LinkThenUnlink(existingFileName, newFileName);
        if (errno != EXDEV)
            return FALSE;
    }
    return CopyThenRemove(existingFileName, newFileName);
}
