/*
 * Maps Windows file calls onto POSIX ones and onto the files:: helpers, turning each outcome into
 * the BOOL or attribute word that a Windows caller expects. Copying runs its checks in a fixed
 * order, source, then target, then failIfExists, so the first obstacle decides the error.
 */
#include "win/fileapi.h"

#include "os/file_writes.h"
#include "os/files.h"
#include "os/moves.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName)
{
    return files::MoveNoReplace(existingFileName, newFileName) ? TRUE : FALSE;
}

BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists)
{
    // The source first, as Windows opens it first: a missing source is a missing file,
    // whatever stands at the target.
    struct stat source = {};
    if (::stat(existingFileName, &source) != 0)
        return FALSE;
    const std::string target = files::FollowLinks(newFileName);
    struct stat existing = {};
    if (!files::MayReplace(target, existing))
        return FALSE;
    // A mode of 0 means nothing stands at the target, since the mode of a real file carries type
    // bits.
    if (failIfExists && existing.st_mode != 0)
        return files::Fail(EEXIST);
    return files::CopyRegularFile(existingFileName, target,
                                  failIfExists ? files::Placement::NoReplace
                                               : files::Placement::Replace);
}

BOOL DeleteFileA(LPCSTR fileName)
{
    // unlink asks for write permission on the folder, not on the file, so it would delete a
    // read-only file.
    if (files::IsReadOnly(fileName))
        return files::Fail(EACCES);
    return ::unlink(fileName) == 0 ? TRUE : FALSE;
}

DWORD GetFileAttributesA(LPCSTR fileName)
{
    struct stat st = {};
    if (::stat(fileName, &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
    if (files::IsReadOnlyMode(st.st_mode))
        attributes |= FILE_ATTRIBUTE_READONLY;
    // NORMAL is reported only alone: a read-only folder gives 0x10 | 0x01 = 0x11, a plain writable
    // file 0x80.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
