#include "win/fileapi.h"

#include "win/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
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

// Copies the regular file `from` to a temporary file in the folder of `to`.
std::optional<std::string> CopyBeside(LPCSTR from, LPCSTR to)
{
    const int source = files::OpenRegularFile(from);
    struct stat st = {};
    if (source < 0 || ::fstat(source, &st) != 0) {
        const int error = errno;
        if (source >= 0)
            ::close(source);
        errno = error;
        return std::nullopt;
    }
    auto temp = files::CopyToTemporary(source, st, files::FolderOf(to));
    const int error = errno;
    ::close(source);
    errno = error;
    return temp;
}

// Puts the temporary copy in place: linked (never replacing) or renamed over the target.
BOOL PlaceCopy(const std::string &temp, LPCSTR to, bool replace)
{
    const bool placed = replace ? ::rename(temp.c_str(), to) == 0 : ::link(temp.c_str(), to) == 0;
    const int error = errno;
    if (!replace || !placed)
        ::unlink(temp.c_str());
    if (!placed)
        return Fail(error);
    files::SyncFolder(files::FolderOf(to));
    return TRUE;
}

BOOL CopyThenRemove(LPCSTR from, LPCSTR to)
{
    struct stat existing = {};
    if (::lstat(to, &existing) == 0)
        return Fail(EEXIST); // spare the copy; the link below still guards against a race

    const auto temp = CopyBeside(from, to);
    if (!temp || !PlaceCopy(*temp, to, false))
        return FALSE;

    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to); // the copy we just made; the source stays where it was
        return Fail(error);
    }
    return TRUE;
}

} // namespace

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    struct stat target = {};
    if (!files::MayReplace(newFileName, target))
        return FALSE;
    if (failIfExists && target.st_mode != 0)
        return Fail(EEXIST);
    const auto temp = CopyBeside(existingFileName, newFileName);
    return temp ? PlaceCopy(*temp, newFileName, !failIfExists) : FALSE;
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
