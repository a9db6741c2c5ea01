// Paths and names as the file system gives them: raw bytes, a folder and a name joined with
// one "/", a folder without a trailing "/" but the root. The rules the program applies to them
// in one place: joining, splitting, ASCII case, C buffers and display text.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace paths {

// `name` in `folder`, joined with one "/" (the root "/" takes none more).
std::string Join(std::string_view folder, std::string_view name);

// `path` without the "/" that may end it (the root keeps its own).
std::string WithoutTrailingSlash(std::string path);

// The folder part of a path ("." for a bare name, "/" for the root).
std::string FolderOf(std::string_view path);

// The last component of a path: what follows its last "/"; the root "/" is its own name.
std::string_view NameOf(std::string_view path);

// ASCII letters in lower case, every other byte as it is: names compare this way, as on
// Windows, and bytes beyond ASCII (UTF-8 or code page 932) are never touched.
constexpr char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether `a` and `b` are the same without regard to ASCII case.
bool SameFolded(std::string_view a, std::string_view b);

// Copies `text` into the C buffer `buffer` of `size` bytes: up to its first zero byte, at most
// `size` - 1 bytes, then a zero byte. Returns the number of bytes copied, without the zero;
// a buffer of size 0 takes nothing.
size_t CopyToBuffer(std::string_view text, char *buffer, size_t size);

// Bytes of a file name or path as display text (UTF-8, broken sequences replaced).
QString DisplayText(std::string_view bytes);

} // namespace paths
