/*
 * Lists folders, reads regular files and replaces files by way of temporary ones. New content
 * passes through a TempFile in a fixed order: write, Finish, rename or hand-over to the caller,
 * then Keep; leaving the scope before Keep deletes it. MayReplace runs before the writing and
 * hands back the target's stat, which Finish uses for the mode and owner. Faults() holds one
 * process-wide setting that TempFile::Write consults on every pass, so it affects both atomic
 * writes and copies.
 */
#include "win/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// Keeps errno across the clean-up calls of a failure path.
bool Fail(int error)
{
    errno = error;
    return false;
}

// Works out the mode open() would give a new file, because mkstemp creates its file for the owner
// alone. With a umask of 022 the result is 0644.
mode_t NewFileMode()
{
    // The mask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A temporary file being written; removed unless Commit succeeds.
class TempFile
{
public:
    // `pattern` ends with XXXXXX.
    explicit TempFile(std::string pattern)
        : FPath(std::move(pattern))
        , FFd(::mkstemp(FPath.data()))
    {
    }
    // Runs on success too: by then Finish has set FFd to -1 and Keep has set FKept, so neither
    // step applies.
    ~TempFile()
    {
        if (FFd >= 0)
            ::close(FFd);
        if (!FKept)
            ::unlink(FPath.c_str());
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }
    const std::string &Path() const { return FPath; }

    // Loops because write may take fewer bytes than asked. A failAfterBytes of zero or more
    // imitates a full disk across all calls on this file: with a limit of 10, 8 bytes written and
    // 5 to go, 2 more are written and the next pass fails with ENOSPC.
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
            // A negative result keeps the errno of write; a zero result sets none, so EIO is
            // supplied.
            if (n <= 0)
                return n == 0 ? Fail(EIO) : false;
            data += n;
            size -= size_t(n);
            FWritten += size_t(n);
        }
        return true;
    }

    // Gives the file its permission bits (and owner, when root rewrites another user's
    // file), flushes and closes it. The caller then renames or links it into place.
    bool Finish(const struct stat *like)
    {
        const mode_t mode = like ? (like->st_mode & 07777) : NewFileMode();
        // The owner is changed before the mode, as a change of owner can clear the set-user-ID and
        // set-group-ID bits that fchmod then restores.
        if (like && ::geteuid() == 0)
            (void)::fchown(FFd, like->st_uid, like->st_gid);
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // an incomplete file.
        if (::fchmod(FFd, mode) != 0 || ::fsync(FFd) != 0)
            return false;
        const int fd = FFd;
        // Cleared before closing so that the destructor does not close the same number again, even
        // when close reports an error.
        FFd = -1;
        return ::close(fd) == 0;
    }

    // The file now stands under another name, or is to be kept under this one.
    void Keep() { FKept = true; }

private:
    // Must stay declared before FFd: members are initialised in this order, and mkstemp writes the
    // actual name over the X's in this string.
    std::string FPath;
    int FFd;
    size_t FWritten = 0;
    bool FKept = false;
};

unsigned char Lower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// Orders by bytes with only A-Z folded, so "a" < "B" < "c". The bytes are compared unsigned, which
// puts non-ASCII UTF-8 names after ASCII ones.
bool LessIgnoringCase(const std::string &a, const std::string &b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = Lower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b; // names that differ only in case keep a stable order
}

// With HiddenEntries::Keep, dot names are listed too, but "." and ".." stay out in either case.
bool IsListed(std::string_view name, HiddenEntries hidden)
{
    if (!name.starts_with('.'))
        return true;
    return hidden == HiddenEntries::Keep && name != "." && name != "..";
}

// Trusts d_type where it settles the matter, which saves a stat per entry. Links and unknown types
// are resolved with fstatat, so a link to a folder counts as a folder and a dangling link as
// neither kind.
bool IsOfKind(int folderFd, const dirent &entry, EntryKind kind)
{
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

} // namespace

std::optional<std::vector<std::string>>
ListFolder(const std::string &folder, EntryKind kind, HiddenEntries hidden,
           const std::function<bool(std::string_view name)> &accept)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return std::nullopt;
    const int fd = ::dirfd(dir.get());
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error; only errno tells them apart, so it is
    // cleared before each call, also after the checks in the loop, which may have set it.
    errno = 0;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        // IsOfKind comes last because it may need a system call; names that are already rejected
        // never reach it.
        if (IsListed(name, hidden) && accept(name) && IsOfKind(fd, *entry, kind))
            names.emplace_back(name);
        errno = 0;
    }
    if (errno != 0)
        return std::nullopt;
    std::sort(names.begin(), names.end(), LessIgnoringCase);
    return names;
}

FaultInjection &Faults()
{
    static FaultInjection faults;
    return faults;
}

std::string JoinPath(const std::string &folder, const std::string &name)
{
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// "/a/b" gives "/a", "/a" gives "/", and "a" gives ".", so the result can always be opened as a
// folder name.
std::string FolderOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates each prefix in turn: "/a/b" makes "/a", then "/a/b". The search starts at index 1 so
// that a leading slash does not yield an empty first part.
bool MakeFolders(const std::string &folder)
{
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // EEXIST also arises when a plain file has the name, so the final path is checked to be a
    // folder.
    struct stat st = {};
    if (::stat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) || Fail(ENOTDIR);
}

std::string HomeFolder()
{
    // An empty HOME counts as unset, and the account database is asked instead.
    if (const char *home = std::getenv("HOME"); home && *home)
        return home;
    const passwd *account = ::getpwuid(::getuid());
    return account && account->pw_dir ? account->pw_dir : "/";
}

void SyncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The type is checked on the open descriptor, not on the path beforehand, so the file checked is
// the file read. The caller must close the returned descriptor.
int OpenRegularFile(const std::string &path)
{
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

std::optional<std::string> ReadRegularFile(const std::string &path)
{
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may overwrite errno, so the read error is saved around it.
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

bool IsReadOnly(const std::string &path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

// On success `existing` is either the target's stat or all zero when stat found nothing; callers
// test st_mode to tell the two apart. It follows links.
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

bool WriteFileAtomically(const std::string &path, const std::string &content)
{
    std::string target = path;
    char resolved[PATH_MAX];
    // Renaming over a link would replace the link itself, so the real path is used. realpath fails
    // for a file that does not exist yet, and the given path then stands.
    if (::realpath(path.c_str(), resolved))
        target = resolved;

    struct stat st = {};
    if (!MayReplace(target, st))
        return false;

    // Placed beside the target because rename cannot cross file systems.
    TempFile temp(target + ".XXXXXX");
    if (!temp.IsOpen() || !temp.Write(content.data(), content.size()) ||
        !temp.Finish(st.st_mode ? &st : nullptr) ||
        ::rename(temp.Path().c_str(), target.c_str()) != 0)
        return false;
    temp.Keep();
    // Flushing the folder makes the rename itself durable; a failure here does not change the
    // result.
    SyncFolder(FolderOf(target));
    return true;
}

// Reads from the descriptor's current offset to the end. On success the file is left under the
// returned name, and the caller must rename or remove it.
std::optional<std::string> CopyToTemporary(int sourceFd, const struct stat &source,
                                           const std::string &folder)
{
    TempFile temp(folder + "/.mokeran-XXXXXX");
    if (!temp.IsOpen())
        return std::nullopt;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(sourceFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !temp.Write(buffer, size_t(n))))
            return std::nullopt;
        if (n == 0)
            break;
    }
    // Set after the last write, which would change the modification time, and before Finish closes
    // the descriptor.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (::futimens(temp.Fd(), times) != 0 || !temp.Finish(&source))
        return std::nullopt;
    temp.Keep();
    return temp.Path();
}

} // namespace files
