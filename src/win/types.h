// The few Windows base types that the operation stand-ins in win/ keep in their signatures.
#pragma once

#include <cstddef>
#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LPCSTR = const char *;
using LPSTR = char *;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
