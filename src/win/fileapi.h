// Stand-ins for the Windows file operations, with the Windows semantics the program relies on.
// Knowingly differs: copies are written to an unnamed file in the target's folder (a hidden
// temporary one where the file system cannot) and named only once complete, so that a crash
// or a full disk never leaves half a file; a source that another program writes meanwhile is
// read again or the call fails (EBUSY). A file with no write permission bit is read-only, for
// root too. Each sets errno on failure; what the user must be told beyond that (a file kept
// under another name, one left behind) goes to the notices of os/own_files.h.
#pragma once

#include "win/types.h"

// Moves a file; never replaces an existing one, even against a race. Within one file system
// a rename; across file systems a copy put in place without replacing, then the source
// removed only while it is unchanged since its copy began (a symbolic link is moved as
// itself). On any failure the source is whole and nothing partial is left in the destination.
BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);

// Copies a regular file with its modification time and permission bits. With
// `failIfExists` FALSE an existing target is replaced, unless it is read-only; a failed copy
// leaves the target as it was. A missing source fails with ENOENT whatever the target is. A target
// that is a symbolic link is followed (dangling too): the file it points to is written, as Windows
// does.
BOOL CopyFileA(LPCSTR existingFileName, LPCSTR newFileName, BOOL failIfExists);

// Deletes a file; a read-only file or a folder is refused.
BOOL DeleteFileA(LPCSTR fileName);

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The attribute word of a file or folder: directory, read-only (no write permission bit) or
// normal; INVALID_FILE_ATTRIBUTES when there is nothing at `fileName`.
DWORD GetFileAttributesA(LPCSTR fileName);
