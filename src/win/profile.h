// Stand-ins for the Windows profile functions over a settings file in the INI format.
// Knowingly differs from Windows: the file is rewritten all at once (temporary file, then
// rename) on every write, and a value holding a line break is refused instead of splitting
// the entry, since POSIX folder names may hold one. As on Windows, a file that starts with a
// UTF-16 byte-order mark is read and written in UTF-16 (either byte order, mark kept); one
// that is not well-formed UTF-16 reads as empty and is never written (EILSEQ).
#pragma once

#include "win/types.h"

// Copies the value of `keyName` in section `appName` of `fileName`, or `defaultValue` when
// there is none, into `buffer`: at most `size` - 1 bytes and a closing zero byte. Returns the
// number of bytes copied, without the zero. A missing or unreadable file gives the default.
DWORD GetPrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR defaultValue, LPSTR buffer,
                               DWORD size, LPCSTR fileName);

// Sets `keyName` in section `appName` of `fileName` to `value`, creating the file, the
// section or the key as needed. Returns FALSE, with errno set, when the file cannot be
// written (read-only, not a regular file, folder not writable) or the value holds a line break.
BOOL WritePrivateProfileStringA(LPCSTR appName, LPCSTR keyName, LPCSTR value, LPCSTR fileName);
