/*
 * These helpers wrap single POSIX calls and report failure through errno, which is saved wherever
 * a close comes between the failing call and the return. Opening for reading avoids blocking first
 * and checks the type afterwards, on the descriptor itself, so the file checked is the file read.
 * Listings filter the entries by name before they spend a status call on the type. The lock and
 * flush helpers ask the shared Faults() object first, so a test can make them fail without a
 * special disk.
 */
#include "os/files.h"

#include "os/own_files.h"
#include "os/paths.h"

#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace files {
namespace {

bool IsListed(std::string_view name, HiddenEntries hidden)
{
    if (!name.starts_with('.'))
        return true;
    return hidden == HiddenEntries::Keep && name != "." && name != "..";
}

bool IsOfKind(int folderFd, const dirent &entry, EntryKind kind)
{
    // The type readdir gives settles most entries without a system call. Only a link, or a file
    // system that reports no type, needs the status below, which follows links; a dangling link
    // fails there and is of neither kind.
    const unsigned char wanted = kind == EntryKind::File ? DT_REG : DT_DIR;
    if (entry.d_type == wanted)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st = {};
    if (::fstatat(folderFd, entry.d_name, &st, 0) != 0)
        return false;
    return kind == EntryKind::File ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode);
}

// Takes the lock without waiting, as the seam of a file system without locks lets it.
int TryFlock(int fd)
{
    if (Faults().failFlock != 0) {
        errno = Faults().failFlock;
        return -1;
    }
    return ::flock(fd, LOCK_EX | LOCK_NB);
}

} // namespace

std::optional<NameList> ListFolder(const std::string &folder, EntryKind kind, HiddenEntries hidden,
                                   const std::function<bool(std::string_view name)> &accept,
                                   bool *ownFiles)
{
    if (ownFiles)
        *ownFiles = false;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return std::nullopt;
    const int fd = ::dirfd(dir.get());
    NameList::Builder names;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // has to be 0 before each call.
    errno = 0;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // Looked at before the filters, so that own files are noticed even when hidden entries are
        // skipped or `accept` would refuse them.
        if (ownFiles && name.starts_with('.') && ParseOwnName(name))
            *ownFiles = true;
        // The kind comes last because it may cost a status call, which a name already refused is
        // spared.
        if (IsListed(name, hidden) && accept(name) && IsOfKind(fd, *entry, kind))
            names.Add(name);
        // `accept` or the status call may have left an errno behind, which would make the normal
        // end of the folder look like a failed read.
        errno = 0;
    }
    if (errno != 0)
        return std::nullopt;
    return std::move(names).Build();
}

NameList ListSubfolders(const std::string &folder, HiddenEntries hidden)
{
    // A failed listing and an empty folder look the same to the caller here; ListFolder keeps them
    // apart.
    return ListFolder(folder, EntryKind::Folder, hidden, [](std::string_view) { return true; })
        .value_or(NameList());
}

bool Fail(int error)
{
    errno = error;
    return false;
}

FaultInjection &Faults()
{
    // One object for the whole process: a seam stays set for later calls until it is reset.
    static FaultInjection faults;
    return faults;
}

void Reached(Step step)
{
    if (Faults().atStep)
        Faults().atStep(step);
}

std::optional<std::string> FindIgnoringCase(const std::string &folder, std::string_view name)
{
    const std::string exact = paths::Join(folder, name);
    struct stat st = {};
    // lstat, so that a dangling link under the exact name counts as standing there too. A hit here
    // also spares reading the folder.
    if (::lstat(exact.c_str(), &st) == 0)
        return std::string(name);
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view candidate = entry->d_name;
        // Taking the lowest match makes the answer independent of the order readdir gives: of
        // A.rec and A.REC, asked for as a.rec, the result is A.REC, since R sorts before r.
        if (paths::SameFolded(candidate, name) && (!found || candidate < *found))
            found = std::string(candidate);
    }
    return found;
}

int FolderWriteError(const std::string &folder)
{
    struct stat st = {};
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    struct statvfs volume = {};
    // If statvfs itself fails, the answer is left to the access check.
    if (::statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY))
        return EROFS;
    // Changing a folder's entries takes search permission as well as write permission.
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool MakeFolders(const std::string &folder)
{
    // Starts at 1 to pass over a leading slash: /a/b makes /a, then /a/b. At the last part `slash`
    // is npos, so substr yields the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        // EEXIST is accepted whatever stands there. A file in the middle makes the next mkdir
        // fail, and one at the end is caught by the check after the loop.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st = {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) || Fail(ENOTDIR);
}

Lock LockExclusive(int fd)
{
    int locked = 0;
    do
        locked = TryFlock(fd);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
        return Lock::Held;
    // A lock held elsewhere is reported as EBUSY, the errno that other busy files give. Whatever
    // else flock fails with counts as NotSupported, with errno left as it was.
    if (errno == EWOULDBLOCK) {
        errno = EBUSY;
        return Lock::InUse;
    }
    return Lock::NotSupported;
}

std::string HomeFolder()
{
    // An empty HOME counts as not set. With no account entry either, the root folder is the last
    // resort.
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    const passwd *account = ::getpwuid(::getuid());
    return account && account->pw_dir ? account->pw_dir : "/";
}

bool SyncFile(int fd)
{
    if (Faults().failFsync != 0)
        return Fail(Faults().failFsync);
    return ::fsync(fd) == 0;
}

bool SyncFolder(const std::string &folder)
{
    if (Faults().failFolderSync != 0)
        return Fail(Faults().failFolderSync);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // errno is read before close, which may change it. It matters only when `synced` is false.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    if (!synced)
        return Fail(error);
    Reached(Step::FolderFlushed);
    return true;
}

int OpenRegularFile(const std::string &path)
{
    // O_NONBLOCK keeps a FIFO without a writer from holding up the open, and O_NOCTTY keeps a
    // terminal from becoming the controlling one; both are turned away by the type check below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadRegularFile(const std::string &path, size_t limit)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    struct stat st = {};
    // The size is only a hint for the reservation: the loop reads to the end or the limit, so a
    // file that grows or shrinks meanwhile is still read correctly.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        content.reserve(std::min(size_t(st.st_size), limit)); // no doubling while it is read
    char buffer[65536];
    while (content.size() < limit) {
        // Never asks for more than is left: with a limit of 100000 and full reads, the first asks
        // for 65536 bytes and the second for 34464.
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - content.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (n == 0)
            break;
        content.append(buffer, size_t(n));
    }
    ::close(fd);
    return content;
}

std::optional<FileHead> ReadFileHead(int folderFd, const std::string &name, size_t limit)
{
    const int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Runs on every return below, so the errno of a failed call outlives the close.
    const auto closeFile = qScopeGuard([&] {
        const int error = errno;
        ::close(fd);
        errno = error;
    });
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return std::nullopt;
    }
    // The buffer is made `limit` bytes long and cut to what was read. The time drops what is below
    // a millisecond: 5 s and 250900000 ns give 5250.
    FileHead head{std::string(limit, '\0'), st.st_size,
                  std::int64_t(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000};
    ssize_t n = -1;
    do
        n = ::pread(fd, head.bytes.data(), limit, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return std::nullopt;
    head.bytes.resize(size_t(n));
    return head;
}

bool IsReadOnly(const std::string &path)
{
    struct stat st = {};
    // A path whose status cannot be read gives false, so false does not prove that the file can be
    // written.
    return ::stat(path.c_str(), &st) == 0 && IsReadOnlyMode(st.st_mode);
}

} // namespace files
