/*
 * Turns typed text into the real path of a folder in two stages. FromTyped and LocalPathOf work on
 * the text alone and give a path as bytes. RealFolder asks the file system, first for the whole
 * path and, only when that is not found, name by name with a match on what is displayed. A failure
 * is an empty result with its reason in errno, which decides whether the second attempt is made.
 */
#include "os/typed_path.h"

#include "os/files.h"
#include "os/paths.h"

#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

namespace paths {

std::optional<std::string> LocalPathOf(const QUrl &url)
{
    const QString host = url.host();
    if (url.scheme() != QStringLiteral("file") ||
        !(host.isEmpty() || host == QStringLiteral("localhost"))) {
        errno = EXDEV;
        return std::nullopt;
    }
    // Decoded to bytes and not to a QString, so that a name not in UTF-8 survives: "%FF" becomes
    // the single byte 0xFF.
    std::string path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
    if (path.find('\0') != std::string::npos) { // no path holds one: it would end there
        errno = EINVAL;
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> FromTyped(const QString &text, const std::string &home,
                                     const std::string &base)
{
    const std::string typed = text.toStdString();
    if (typed.find('\0') != std::string::npos) {
        errno = EINVAL;
        return std::nullopt;
    }
    // A path, even one holding "://" (a folder may be named "a:"), else perhaps a URL.
    if (!typed.starts_with('/') && !typed.starts_with('~') && text.contains(QStringLiteral("://")))
        return LocalPathOf(QUrl(text, QUrl::TolerantMode));
    // The bound of 2 skips "~/" but stays inside a lone "~", where substr(2) would throw: "~"
    // leaves "", "~/a" leaves "a". A text like "~bob" is a plain name, joined to `base`.
    if (typed == "~" || typed.starts_with("~/"))
        return Join(home, typed.substr(std::min<size_t>(typed.size(), 2)));
    return typed.starts_with('/') ? typed : Join(base, typed);
}

} // namespace paths

namespace files {

namespace {

std::optional<std::string> RealPath(const std::string &path)
{
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real)
        return std::nullopt;
    return std::string(real.get());
}

// The one subfolder of `folder` displayed as `name` is; nothing, errno ENOENT, when there is
// none or more than one.
std::optional<std::string> FolderShownAs(const std::string &folder, std::string_view name)
{
    const QString shown = paths::DisplayText(name);
    std::optional<std::string> found;
    const NameList names = ListSubfolders(folder, HiddenEntries::Keep);
    for (const std::string_view candidate : names) {
        if (paths::DisplayText(candidate) != shown)
            continue;
        if (found) {
            found.reset();
            break;
        }
        found = paths::Join(folder, candidate);
    }
    if (!found)
        errno = ENOENT;
    return found;
}

// `path` walked from the root one name at a time, each resolved before the next is looked at.
std::optional<std::string> WalkedByShownNames(const std::string &path)
{
    std::string walked = "/";
    size_t start = 0;
    while (start < path.size()) {
        // The last name has no slash after it: npos is cut to the size, and `start` then passes
        // the end and stops the loop.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name = std::string_view(path).substr(start, slash - start);
        start = slash + 1;
        if (name.empty() || name == ".")
            continue;
        // ".." is resolved here too, from a folder already free of links, so "link/.." leads to
        // the parent of the link's target. Only ENOENT tries the displayed names; a folder that
        // may not be searched ends the walk with its own errno.
        std::optional<std::string> next = RealPath(paths::Join(walked, name));
        if (!next && errno == ENOENT)
            next = FolderShownAs(walked, name);
        if (!next)
            return std::nullopt;
        walked = *next;
    }
    return walked;
}

} // namespace

std::optional<std::string> RealFolder(const std::string &path)
{
    std::optional<std::string> real = RealPath(path);
    if (!real && errno == ENOENT)
        real = WalkedByShownNames(path);
    if (!real)
        return std::nullopt;
    struct stat st = {};
    if (::stat(real->c_str(), &st) != 0)
        return std::nullopt;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return std::nullopt;
    }
    return real;
}

} // namespace files
