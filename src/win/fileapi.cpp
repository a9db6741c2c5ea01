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

// Copies the regular file `from` to `to`; `copied` gets the status of the file copied.
BOOL CopyRegularFile(LPCSTR from, const std::string &to, files::Placement placement,
                     struct stat &copied)
{
    const int source = files::OpenRegularFile(from);
    if (source < 0)
        return FALSE;
    const bool done =
        ::fstat(source, &copied) == 0 && files::CopyOpenFile(source, copied, to, placement);
    const int error = errno;
    ::close(source);
    return done ? TRUE : Fail(error);
}

BOOL CopyThenRemove(LPCSTR from, LPCSTR to)
{
    struct stat existing = {};
    if (::lstat(to, &existing) == 0)
        return Fail(EEXIST); // spare the copy; placing it never replaces either

    struct stat copied = {};
    if (!CopyRegularFile(from, to, files::Placement::NoReplace, copied))
        return FALSE;
    if (files::Faults().beforeRemovingSource)
        files::Faults().beforeRemovingSource();

    // Another program may have put a new file under the source's name meanwhile: only the
    // file that was copied may go.
    struct stat now = {};
    const bool same =
        ::lstat(from, &now) == 0 && now.st_dev == copied.st_dev && now.st_ino == copied.st_ino;
    if (!same || ::unlink(from) != 0) {
        const int error = same ? errno : EBUSY;
        ::unlink(to); // the copy just made; the source stays where it was
        return Fail(error);
    }
    return TRUE;
}

} // namespace

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    const std::string target = files::FollowLinks(newFileName);
    struct stat existing = {};
    if (!files::MayReplace(target, existing))
        return FALSE;
    if (failIfExists && existing.st_mode != 0)
        return Fail(EEXIST);
    struct stat copied = {};
    return CopyRegularFile(existingFileName, target,
                           failIfExists ? files::Placement::NoReplace : files::Placement::Replace,
                           copied);
}

BOOL DeleteFileA(LPCSTR fileName)
{
    if (files::IsReadOnly(fileName))
        return Fail(EACCES);
    return ::unlink(fileName) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributesA(LPCSTR fileName)
{
    struct stat st = {};
    if (::stat(fileName, &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if ((st.st_mode & 0222) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool FileExists(const std::string &fileName)
{
    struct stat st = {};
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
