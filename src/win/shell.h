// Stand-in for ShellExecuteA with the verb "open": hands a document or address to the
// desktop's handler for it (QDesktopServices). Other verbs are not supported.
#pragma once

#include "win/types.h"

constexpr int SW_SHOWNORMAL = 1;

// Returns a value above 32 on success, as the Windows call does; 2 (file not found) when the
// desktop has no handler or the verb is not "open".
std::intptr_t ShellExecuteA(void *window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                            LPCSTR directory, int showCommand);
