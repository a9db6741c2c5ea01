/*
 * Creates a locked file, fills it and gives it its final name as the last step. The constructor
 * opens and locks it, Write or CopyFrom adds the bytes, Finish sets owner and mode and flushes,
 * and Place names it; CopyFrom calls Finish itself. FNamed records whether a hidden name in FPath
 * is still to be cleared, which the destructor does for a file never placed.
 */
#include "os/temp_file.h"

#include "os/files.h"
#include "os/own_files.h"
#include "os/paths.h"
#include "os/renames.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

constexpr int kNameAttempts = 100;

mode_t NewFileMode()
{
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0666
    // & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool UnnamedUnsupported(int error)
{
    // A kernel that does not know O_TMPFILE sees a folder opened for writing and answers EISDIR.
    // The seams are asked too because with them no open was tried and errno says nothing.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT ||
           Faults().noHardLinks || Faults().noUnnamedFiles;
}

// FAT and other file systems without Unix permission bits refuse to set them.
bool KeepsNoModes(int error)
{
    return error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

int OpenNew(const std::string &path, int flags)
{
    if (Faults().failCreate != 0) {
        errno = Faults().failCreate;
        return -1;
    }
    return ::open(path.c_str(), flags | O_CLOEXEC, 0600);
}

} // namespace

TempFile::TempFile(const std::string &folder)
{
    Create(folder);
    if (FFd < 0)
        return;
    if (LockExclusive(FFd) == Lock::InUse) { // a sweep took it for a crash's: it will go
        ::close(FFd);
        FFd = -1;
        // Clearing FNamed leaves the removal to the lock's holder; the destructor then does
        // nothing, and IsOpen is false.
        FNamed = false;
        return;
    }
    Reached(Step::Created);
}

TempFile::~TempFile()
{
    const int error = errno;
    if (FFd >= 0)
        ::close(FFd);
    if (FNamed && !RemoveName(FPath))
        Notify({Notice::Kind::Left, FPath, {}, errno});
    errno = error;
}

void TempFile::Create(const std::string &folder)
{
    if (!Faults().noHardLinks && !Faults().noUnnamedFiles)
        FFd = OpenNew(folder, O_TMPFILE | O_WRONLY);
    if (FFd >= 0 || !UnnamedUnsupported(errno))
        return;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        FPath = paths::Join(folder, TemporaryName());
        FFd = OpenNew(FPath, O_WRONLY | O_CREAT | O_EXCL);
        FNamed = FFd >= 0; // a failed open made no file: nothing of that name is ours
        if (FFd >= 0 || errno != EEXIST)
            return;
    }
}

bool TempFile::Write(const char *data, size_t size)
{
    while (size > 0) {
        size_t chunk = size;
        const long limit = Faults().failAfterBytes;
        // With a limit of 10, 6 bytes written and 8 to go, this round writes 4 and the next fails
        // with ENOSPC. A negative limit turns the seam off.
        if (limit >= 0 && FWritten + chunk > size_t(limit)) {
            chunk = size_t(limit) > FWritten ? size_t(limit) - FWritten : 0;
            if (chunk == 0)
                return Fail(ENOSPC);
        }
        const ssize_t n = ::write(FFd, data, chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that takes nothing sets no errno and would repeat forever, so it becomes EIO.
        if (n <= 0)
            return n == 0 ? Fail(EIO) : false;
        data += n;
        size -= size_t(n);
        FWritten += size_t(n);
    }
    return true;
}

bool TempFile::CopyFrom(int sourceFd, const struct stat &source, Flush flush)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(sourceFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !Write(buffer, size_t(n))))
            return false;
        if (n == 0)
            break;
    }
    // Set after the last write, which would otherwise move the modification time again.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return ::futimens(FFd, times) == 0 && Finish(&source, flush);
}

bool TempFile::Finish(const struct stat *like, Flush flush)
{
    const mode_t mode = like ? (like->st_mode & 07777) : NewFileMode();
    // Root's copy keeps the owner of what it copies; where the file system keeps no owners
    // (FAT), it stays root's.
    if (like && ::geteuid() == 0) {
        // Done before the mode is set, since a change of owner can clear the set-user-ID and
        // set-group-ID bits.
        [[maybe_unused]] const int owned = ::fchown(FFd, like->st_uid, like->st_gid);
    }
    int modeError = Faults().failChmod;
    if (modeError == 0 && ::fchmod(FFd, mode) != 0)
        modeError = errno;
    if (modeError != 0 && !KeepsNoModes(modeError))
        return Fail(modeError);
    if (flush == Flush::Later)
        return true;
    if (!SyncFile(FFd))
        return false;
    Reached(Step::Written);
    return true;
}

bool TempFile::Place(const std::string &target, Placement placement, Flush folder)
{
    const bool replace = placement == Placement::Replace;
    bool placed = false;
    // If the rename fails after NameHidden succeeded, FNamed stays true and the destructor removes
    // the hidden name.
    if (replace)
        placed = (FNamed || NameHidden(paths::FolderOf(target))) && RenameOver(target);
    else if (FNamed)
        placed = RenameNoReplace(FPath, target);
    else
        placed = HardLink(FdPath(), target, AT_SYMLINK_FOLLOW);
    if (!placed)
        return false;
    // Cleared before the folder is flushed: FPath no longer names the file, even when that flush
    // fails.
    FNamed = false;
    return folder == Flush::Later || SyncFolder(paths::FolderOf(target));
}

std::string TempFile::FdPath() const
{
    // Linking through this path with AT_SYMLINK_FOLLOW reaches the open file itself, which is how
    // an unnamed file gets a name.
    return "/proc/self/fd/" + std::to_string(FFd);
}

// A replacing rename needs a name to rename from: a hidden one, given at the last moment.
bool TempFile::NameHidden(const std::string &folder)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string path = paths::Join(folder, TemporaryName());
        if (HardLink(FdPath(), path, AT_SYMLINK_FOLLOW)) {
            FPath = std::move(path);
            FNamed = true;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool TempFile::RenameOver(const std::string &target)
{
    Reached(Step::Named);
    return ::rename(FPath.c_str(), target.c_str()) == 0;
}

} // namespace files
