// The few Windows base types that the operation stand-ins in win/ keep in their signatures.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LPCSTR = const char *;
using LPSTR = char *;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

using ULONG = unsigned long;
using HRESULT = long;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The longest path a buffer of the Windows calls takes, zero byte included: here the POSIX
// path limit, as folder paths on this platform can be that long.
constexpr std::size_t MAX_PATH = PATH_MAX;

// A window handle: opaque; the platform layer maps it to its own window objects.
struct HWND__;
using HWND = HWND__ *;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005L - 0x100000000L);
