#include "os/file_writes.h"

#include "os/paths.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

mode_t NewFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether a failed link means that the file system has no hard links (FAT, exFAT).
bool NoHardLinks(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

int Link(const char *from, const char *to, int flags = 0)
{
    if (Faults().noHardLinks) {
        errno = EPERM;
        return -1;
    }
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, flags);
}

// A new file being written in a folder. Unnamed (O_TMPFILE) where the file system has that,
// so that a crash leaves nothing behind; otherwise under a hidden temporary name, removed
// unless the file is placed. It gets its real name only once complete.
class TempFile
{
public:
    explicit TempFile(const std::string &folder)
    {
        if (!Faults().noHardLinks && !Faults().noUnnamedFiles)
            FFd = Create(
                [&] { return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600); });
        if (FFd >= 0 || !UnnamedUnsupported(errno))
            return;
        FPath = paths::Join(folder, ".mokeran-XXXXXX");
        FFd = Create([&] { return ::mkstemp(FPath.data()); });
        FNamed = FFd >= 0; // a failed mkstemp made no file: nothing of that name is ours
    }
    ~TempFile()
    {
        const int error = errno;
        if (FFd >= 0)
            ::close(FFd);
        if (FNamed)
            ::unlink(FPath.c_str());
        errno = error;
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }

    bool Write(const char *data, size_t size)
    {
        while (size > 0) {
            size_t chunk = size;
            const long limit = Faults().failAfterBytes;
            if (limit >= 0 && FWritten + chunk > size_t(limit)) {
                chunk = size_t(limit) > FWritten ? size_t(limit) - FWritten : 0;
                if (chunk == 0)
                    return Fail(ENOSPC);
            }
            const ssize_t n = ::write(FFd, data, chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n == 0 ? Fail(EIO) : false;
            data += n;
            size -= size_t(n);
            FWritten += size_t(n);
        }
        return true;
    }

    // Gives the file its permission bits (and owner, when root rewrites another user's
    // file) and flushes it.
    bool Finish(const struct stat *like)
    {
        const mode_t mode = like ? (like->st_mode & 07777) : NewFileMode();
        if (like && ::geteuid() == 0)
            (void)::fchown(FFd, like->st_uid, like->st_gid);
        return ::fchmod(FFd, mode) == 0 && ::fsync(FFd) == 0;
    }

    // Gives the finished file the name `target`: never over an existing file, or, with
    // `replace`, over it in one step.
    bool Place(const std::string &target, bool replace)
    {
        if (!FNamed && !(replace ? NameHidden(paths::FolderOf(target)) : LinkUnnamed(target)))
            return false;
        if (FNamed && !(replace ? RenameOver(target) : LinkNamed(target)))
            return false;
        SyncFolder(paths::FolderOf(target));
        return true;
    }

private:
    template <class Make> static int Create(Make make)
    {
        if (Faults().failCreate == 0)
            return make();
        errno = Faults().failCreate;
        return -1;
    }

    static bool UnnamedUnsupported(int error)
    {
        return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT ||
               Faults().noHardLinks || Faults().noUnnamedFiles;
    }

    std::string FdPath() const { return "/proc/self/fd/" + std::to_string(FFd); }

    bool LinkUnnamed(const std::string &target)
    {
        return Link(FdPath().c_str(), target.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    // A replacing rename needs a name to rename from: a hidden one, given at the last moment.
    bool NameHidden(const std::string &folder)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string path = paths::Join(folder, ".mokeran-" + RandomSuffix());
            if (Link(FdPath().c_str(), path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                FPath = std::move(path);
                FNamed = true;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }

    bool RenameOver(const std::string &target)
    {
        if (::rename(FPath.c_str(), target.c_str()) != 0)
            return false;
        FNamed = false;
        return true;
    }

    // The temporary name stays until the file stands under its own; a failure to remove it
    // undoes the placing, so that no full copy is left under a hidden name after success.
    bool LinkNamed(const std::string &target)
    {
        if (Link(FPath.c_str(), target.c_str()) != 0) {
            if (!NoHardLinks(errno))
                return false;
            const int linkError = errno;
            if (::renameat2(AT_FDCWD, FPath.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) !=
                0)
                return Fail(errno == EINVAL || errno == ENOSYS ? linkError : errno);
            FNamed = false;
            return true;
        }
        if (::unlink(FPath.c_str()) != 0) {
            const int error = errno;
            ::unlink(target.c_str());
            return Fail(error);
        }
        FNamed = false;
        return true;
    }

    static std::string RandomSuffix()
    {
        static std::mt19937 generator{std::random_device{}()};
        static constexpr char kLetters[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
        std::string suffix(6, ' ');
        for (char &c : suffix)
            c = kLetters[pick(generator)];
        return suffix;
    }

    std::string FPath; // the hidden name, while the file has one
    int FFd = -1;
    size_t FWritten = 0;
    bool FNamed = false;
};

} // namespace

bool MayReplace(const std::string &path, struct stat &existing)
{
    existing = {};
    if (::stat(path.c_str(), &existing) != 0) {
        existing = {};
        return true;
    }
    if (!S_ISREG(existing.st_mode))
        return Fail(EISDIR);
    if ((existing.st_mode & 0222) == 0)
        return Fail(EACCES);
    return true;
}

std::string FollowLinks(const std::string &path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st = {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        std::string target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length < 0)
            return current;
        target.resize(size_t(length));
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
    return temp.IsOpen() && temp.Write(content.data(), content.size()) &&
           temp.Finish(st.st_mode ? &st : nullptr) && temp.Place(target, true);
}

bool CopyOpenFile(int sourceFd, const struct stat &source, const std::string &target,
                  Placement placement)
{
    TempFile temp(paths::FolderOf(target));
    if (!temp.IsOpen())
        return false;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(sourceFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !temp.Write(buffer, size_t(n))))
            return false;
        if (n == 0)
            break;
    }
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return ::futimens(temp.Fd(), times) == 0 && temp.Finish(&source) &&
           temp.Place(target, placement == Placement::Replace);
}

bool RenameNoReplace(const std::string &from, const std::string &to)
{
    if (Faults().forceCopy)
        return Fail(EXDEV);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // No such rename on this file system: a hard link cannot replace either.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return Fail(error);
    }
    return true;
}

bool CopyRegularFile(const std::string &from, const std::string &to, Placement placement,
                     struct stat &copied)
{
    const int source = OpenRegularFile(from);
    if (source < 0)
        return false;
    const bool done = ::fstat(source, &copied) == 0 && CopyOpenFile(source, copied, to, placement);
    const int error = errno;
    ::close(source);
    return done || Fail(error);
}

bool MoveByCopy(const std::string &from, const std::string &to)
{
    struct stat existing = {};
    if (::lstat(to.c_str(), &existing) == 0)
        return Fail(EEXIST); // spare the copy; placing it never replaces either

    struct stat copied = {};
    if (!CopyRegularFile(from, to, Placement::NoReplace, copied))
        return false;
    if (Faults().beforeRemovingSource)
        Faults().beforeRemovingSource();

    // Another program may have put a new file under the source's name meanwhile: only the
    // file that was copied may go.
    struct stat now = {};
    const bool same = ::lstat(from.c_str(), &now) == 0 && now.st_dev == copied.st_dev &&
                      now.st_ino == copied.st_ino;
    if (!same || ::unlink(from.c_str()) != 0) {
        const int error = same ? errno : EBUSY;
        ::unlink(to.c_str()); // the copy just made; the source stays where it was
        return Fail(error);
    }
    return true;
}

} // namespace files
