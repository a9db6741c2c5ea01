#include "os/moves.h"

#include "os/file_writes.h"
#include "os/files.h"
#include "os/own_files.h"
#include "os/paths.h"
#include "os/renames.h"

#include <QScopeGuard>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

enum class Attempt
{
    Moved,
    Failed,
    Changed // the source changed on the way; everything is as it was before the attempt
};

// Takes back the copy `placed` made at `to`; a notice tells when it has to stay. errno kept.
void TakeBack(const std::string &to, const struct stat &placed)
{
    const int error = errno;
    // A file put under the name meanwhile (EBUSY) is not ours: ours went when it came.
    if (RemoveIfSame(to, placed) == Standing::UnderItsName && errno != EBUSY)
        Notify({Notice::Kind::Left, to, {}, errno});
    errno = error;
}

// Once the copy `placed` stands at `to`: removes the source `from` if it is still in the state
// `start` in which its copy began, else takes the copy back.
Attempt RemoveSource(const std::string &from, const struct stat &start, const std::string &to,
                     const struct stat &placed)
{
    switch (RemoveIfSame(from, start)) {
    case Standing::Removed:
        return Attempt::Moved;
    case Standing::Hidden:
        return Attempt::Failed; // the copy stays visible until a sweep brings the source back
    case Standing::UnderKeptName:
        TakeBack(to, placed);
        return Attempt::Failed;
    case Standing::UnderItsName:
        break;
    }
    const bool changed = errno == EBUSY;
    TakeBack(to, placed);
    return changed ? Attempt::Changed : Attempt::Failed;
}

Attempt MoveRegularFile(const std::string &from, const std::string &to)
{
    const int source = OpenRegularFile(from);
    if (source < 0)
        return Attempt::Failed;
    const auto closeSource = qScopeGuard([&] { ::close(source); });
    if (LockExclusive(source) == Lock::InUse) // another copy of this program moves it
        return Attempt::Failed;
    struct stat start = {}, now = {}, placed = {};
    if (::fstat(source, &start) != 0)
        return Attempt::Failed;
    TempFile copy(paths::FolderOf(to));
    if (!copy.IsOpen() || !copy.CopyFrom(source, start) || ::fstat(source, &now) != 0 ||
        ::fstat(copy.Fd(), &placed) != 0)
        return Attempt::Failed;
    if (!Unchanged(start, now))
        return Attempt::Changed;
    if (!copy.Place(to, Placement::NoReplace))
        return Attempt::Failed;
    Reached(Step::Placed);
    if (::fstat(source, &now) != 0 || !Unchanged(start, now)) {
        TakeBack(to, placed);
        return Attempt::Changed;
    }
    return RemoveSource(from, start, to, placed);
}

Attempt MoveLink(const std::string &from, const struct stat &start, const std::string &to)
{
    std::string text(size_t(start.st_size) + 1, '\0');
    const ssize_t length = ::readlink(from.c_str(), text.data(), text.size());
    if (length < 0)
        return Attempt::Failed;
    text.resize(size_t(length));
    struct stat placed = {};
    if (::symlink(text.c_str(), to.c_str()) != 0 || ::lstat(to.c_str(), &placed) != 0)
        return Attempt::Failed;
    SyncFolder(paths::FolderOf(to));
    Reached(Step::Placed);
    return RemoveSource(from, start, to, placed);
}

} // namespace

bool MoveNoReplace(const std::string &from, const std::string &to)
{
    if (Faults().forceCopy)
        return MoveByCopy(from, to);
    return RenameNoReplace(from, to) || (errno == EXDEV && MoveByCopy(from, to));
}

bool MoveByCopy(const std::string &from, const std::string &to)
{
    for (int attempt = 0; attempt < kCopyAttempts; ++attempt) {
        struct stat source = {}, existing = {};
        if (::lstat(from.c_str(), &source) != 0)
            return false; // the source first: a missing one is what is reported
        if (::lstat(to.c_str(), &existing) == 0)
            return Fail(EEXIST); // spare the copy; placing it never replaces either
        const Attempt result =
            S_ISLNK(source.st_mode) ? MoveLink(from, source, to) : MoveRegularFile(from, to);
        if (result != Attempt::Changed)
            return result == Attempt::Moved;
    }
    return Fail(EBUSY);
}

} // namespace files
