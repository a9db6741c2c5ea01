/*
 * New content goes into a temporary file in the destination's folder and gets the target's name as
 * the last step, so a failure before that leaves the target as it was. WriteFileAtomically
 * resolves links first, lets MayReplace judge what stands there, and passes the status it filled
 * in on to Finish. CopyRegularFile instead sets a write watch and two fstat calls around its read,
 * and starts again with a new temporary file when either shows a change.
 */
#include "os/file_writes.h"

#include "os/files.h"
#include "os/paths.h"
#include "os/renames.h"
#include "os/write_watch.h"

#include <QScopeGuard>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

bool MayReplace(const std::string &path, struct stat &existing)
{
    existing = {};
    if (::stat(path.c_str(), &existing) != 0) {
        existing = {};
        return true;
    }
    if (!S_ISREG(existing.st_mode))
        return Fail(EISDIR);
    if (files::IsReadOnlyMode(existing.st_mode))
        return Fail(EACCES);
    return true;
}

std::string FollowLinks(const std::string &path)
{
    std::string current = path;
    // The bound ends a ring of links: with a -> b -> a, the path reached after 40 hops is returned
    // although it is still a link.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st = {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        // A link whose status gives size 0 gets a buffer of PATH_MAX bytes. readlink adds no
        // terminator, so its return value sets the length.
        std::string target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return current;
        target.resize(size_t(length));
        // Relative text counts from the link's own folder, not the working directory: /a/link
        // holding b/f leads to /a/b/f.
        current = target.starts_with('/') ? target : paths::Join(paths::FolderOf(current), target);
    }
    return current;
}

bool WriteFileAtomically(const std::string &path, const std::string &content)
{
    const std::string target = FollowLinks(path);
    struct stat st = {};
    if (!MayReplace(target, st))
        return false;

    TempFile temp(paths::FolderOf(target));
    // Mode 0 means that no file stood there, so there is no status to hand on.
    return temp.IsOpen() && temp.Write(content.data(), content.size()) &&
           temp.Finish(st.st_mode ? &st : nullptr) && temp.Place(target, Placement::Replace);
}

bool CopyRegularFile(const std::string &from, const std::string &to, Placement placement)
{
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        const int source = OpenRegularFile(from);
        if (source < 0)
            return false;
        // Declared before the watch, so that on every way out the watch is destroyed while its
        // descriptor is still open.
        const auto closeSource = qScopeGuard([&] { ::close(source); });
        WriteWatch watch;
        struct stat before = {}, after = {};
        if (!watch.Start(source, WriteWatch::HeldOpen::WaitForQuiet) ||
            ::fstat(source, &before) != 0)
            return false;
        TempFile copy(paths::FolderOf(to));
        if (!copy.IsOpen() || !copy.CopyFrom(source, before) || ::fstat(source, &after) != 0)
            return false;
        if (watch.Unwritten() && Unchanged(before, after)) {
            watch.Stop(); // a writer waits no longer than the copy
            return copy.Place(to, placement);
        }
    }
    return Fail(EBUSY);
}

} // namespace files
