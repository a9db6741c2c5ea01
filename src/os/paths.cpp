/*
 * Splits, joins and compares paths as plain bytes without asking the file system, and converts
 * them for fixed buffers and for display.
 */
#include "os/paths.h"

#include <algorithm>
#include <cstring>

namespace paths {

std::string Join(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (!path.ends_with('/'))
        path += '/';
    return path += name;
}

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.pop_back();
    return path;
}

std::string FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    // "song" gives ".", "/song" gives "/", and "/music/song" gives "/music".
    if (slash == std::string_view::npos)
        return ".";
    return std::string(slash == 0 ? "/" : path.substr(0, slash));
}

std::string_view NameOf(std::string_view path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name; a path such as "music/"
    // gives an empty one.
    return path == "/" ? path : path.substr(path.rfind('/') + 1);
}

bool SameFolded(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

size_t CopyToBuffer(std::string_view text, char *buffer, size_t size)
{
    if (size == 0)
        return 0;
    // Stops at the first NUL or where one byte is left for the terminator, which the returned
    // length leaves out.
    const size_t length = std::min(text.substr(0, text.find('\0')).size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return length;
}

QString DisplayText(std::string_view bytes)
{
    // Invalid UTF-8 becomes replacement characters, so the result may not lead back to the file's
    // name.
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

} // namespace paths
