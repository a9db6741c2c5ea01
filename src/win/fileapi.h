// Stand-ins for the Windows file operations, with the Windows semantics the program relies on.
// MoveFileA never replaces an existing file, even against a race; within one file system it
// renames, across file systems it copies to a hidden temporary file in the destination
// folder, links that into place and then removes the source. On any failure the source is
// intact and nothing partial is left in the destination. Sets errno on failure.
#pragma once

#include "win/types.h"

BOOL MoveFileA(LPCSTR existingFileName, LPCSTR newFileName);
