// A folder's path as the user types or pastes it: "~" for the home folder, a file:// URL
// copied from a file manager, doubled slashes and "..", a name shown with replacement marks
// because it is not UTF-8.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QUrl;

namespace paths {

// The path, as bytes, of a file:// URL of this computer (percent-decoded: any bytes but NUL);
// nothing for a URL of another kind (sftp://, say) or of another computer (errno EXDEV), or
// one holding a NUL (EINVAL).
std::optional<std::string> LocalPathOf(const QUrl &url);

// The path, as bytes, that `text` names: "~" and "~/..." are in `home`, a file:// URL of this
// computer is its path, and a relative path is taken from `base`. Nothing, errno set, as for
// LocalPathOf, and for a text holding a NUL (EINVAL).
std::optional<std::string> FromTyped(const QString &text, const std::string &home,
                                     const std::string &base);

} // namespace paths

namespace files {

// The real path of the folder `path` names (absolute; "..", links and doubled slashes
// resolved). A name not found with its bytes matches a single name of its folder that is
// displayed alike, so that a name not in UTF-8 can be typed as it is shown. Nothing, errno
// set, when it cannot be found (ENOENT), names no folder (ENOTDIR) or cannot be read.
std::optional<std::string> RealFolder(const std::string &path);

} // namespace files
