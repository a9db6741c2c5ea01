// Stand-in for GetModuleFileNameA: the running executable's real path, as /proc/self/exe
// gives it. Tests point it at a path of their own with OverrideModuleFileName.
#pragma once

#include "win/types.h"

#include <string>

// Copies the executable's path into `buffer` (at most `size` - 1 bytes and a zero byte) and
// returns the number of bytes copied. The module handle is ignored: there is one module.
DWORD GetModuleFileNameA(void *module, LPSTR buffer, DWORD size);

// Makes GetModuleFileNameA report `path`; an empty path restores the real one.
void OverrideModuleFileName(std::string path);
