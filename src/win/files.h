// File helpers under the Windows file-operation stand-ins, on POSIX.
// Knowingly differs from Windows: a file with no write permission bit counts as read-only for
// every user, root included, as a file with the read-only attribute does on Windows.
#pragma once

#include <optional>
#include <string>

namespace files {

// The whole content of a regular file; nothing for a missing file, a folder, a FIFO or a
// device (opened without blocking, so a FIFO never hangs the caller). Sets errno on failure.
std::optional<std::string> ReadRegularFile(const std::string &path);

// True when `path` exists and none of its permission bits allows writing.
bool IsReadOnly(const std::string &path);

// Replaces the file at `path` with `content` all at once: a temporary file beside it is
// written, flushed and renamed over it, keeping an existing file's permission bits. A crash
// leaves either the old file or the new one. Fails (false, errno set) on a read-only or
// non-regular target; a symbolic link is followed and its target replaced.
bool WriteFileAtomically(const std::string &path, const std::string &content);

} // namespace files
