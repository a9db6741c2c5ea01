#include "os/trash.h"

#include "os/file_writes.h"
#include "os/files.h"
#include "os/own_files.h"
#include "os/paths.h"
#include "os/renames.h"
#include "os/sweep.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

// Names tried for one file before the trash counts as unusable.
constexpr int kMostNumberedNames = 1000;

struct TTrash
{
    std::string folder;
    std::string topFolder; // empty for the home trash, whose paths are written whole
};

// `folder` made when missing, readable by the user alone; refused when it is anything but a
// real folder (a file, or a link that could lead anywhere).
bool OwnFolder(const std::string &folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st = {};
    if (::lstat(folder.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) || Fail(ENOTDIR);
}

bool TrashFolders(const std::string &trash)
{
    return OwnFolder(trash) && OwnFolder(trash + "/files") && OwnFolder(trash + "/info");
}

// The device of `path`'s nearest folder that exists.
std::optional<dev_t> DeviceOf(std::string path)
{
    struct stat st = {};
    while (::stat(path.c_str(), &st) != 0) {
        if (path == "/" || path.empty())
            return std::nullopt;
        path = paths::FolderOf(path);
    }
    return st.st_dev;
}

std::optional<TTrash> TrashFor(const std::string &path)
{
    struct stat file = {};
    if (::lstat(path.c_str(), &file) != 0)
        return std::nullopt;
    const std::string home =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .toStdString() +
        "/Trash";
    const std::string &topFolder = Faults().trashTopFolder;
    if (topFolder.empty() && DeviceOf(home) == file.st_dev) {
        if (MakeFolders(paths::FolderOf(home)) && TrashFolders(home))
            return TTrash{home, {}};
        return std::nullopt;
    }
    const std::string top = topFolder.empty() ? TopFolderOf(path) : topFolder;
    const std::string uid = std::to_string(::getuid());
    // A shared trash counts only as a real folder with the sticky bit, so that no other user
    // can take our files out of it.
    struct stat shared = {};
    if (::lstat((top + "/.Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) && TrashFolders(top + "/.Trash/" + uid))
        return TTrash{top + "/.Trash/" + uid, top};
    if (TrashFolders(top + "/.Trash-" + uid))
        return TTrash{top + "/.Trash-" + uid, top};
    return std::nullopt;
}

// The .trashinfo text: the path percent-encoded (relative to the volume's top in its own
// trash), the local time of deletion.
std::string TrashInfo(const TTrash &trash, const std::string &path)
{
    const std::string &top = trash.topFolder;
    const std::string shown = top.empty() ? path : path.substr(top == "/" ? 1 : top.size() + 1);
    return "[Trash Info]\nPath=" +
           QUrl::toPercentEncoding(QByteArray::fromStdString(shown), "/").toStdString() +
           "\nDeletionDate=" +
           QDateTime::currentDateTime()
               .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
               .toStdString() +
           "\n";
}

constexpr std::string_view kInfoSuffix = ".trashinfo";

// Writes `text` to the new file at `fd` and flushes it.
bool WriteInfo(int fd, const std::string &text)
{
    return ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && SyncFile(fd);
}

// A name reserved in the trash for one file: its info written under a hidden name of ours
// that names the info it reserves, locked, then linked to that name without replacing one (or
// written there again where there are no links). The hidden name goes last, so that a sweep
// can tell a reservation left by a crash from one of another program at work.
class TReservation
{
public:
    TReservation(const TTrash &trash, const std::string &trashName, const std::string &text)
        : FReserved(paths::Join(trash.folder + "/info", trashName + std::string(kInfoSuffix)))
    {
        for (int attempt = 0; attempt < kMostNumberedNames && FHiddenFd < 0; ++attempt) {
            FHidden = paths::Join(trash.folder + "/info", AsideName(paths::NameOf(FReserved)));
            FHiddenFd = ::open(FHidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (FHiddenFd < 0 && errno != EEXIST)
                return;
        }
        if (FHiddenFd < 0 || LockExclusive(FHiddenFd) == Lock::InUse || !WriteInfo(FHiddenFd, text))
            return;
        if (HardLink(FHidden, FReserved)) {
            FMade = true;
        } else if (NoHardLinks(errno)) {
            const int fd = ::open(FReserved.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            FMade = fd >= 0 && WriteInfo(fd, text);
            if (fd >= 0 && !FMade)
                Forget(FReserved);
            if (fd >= 0)
                ::close(fd);
        }
    }
    // Gives the reserved name up unless kept; errno kept.
    ~TReservation()
    {
        const int error = errno;
        if (FMade && !FKept)
            ::unlink(FReserved.c_str());
        if (FHiddenFd >= 0) {
            ::unlink(FHidden.c_str());
            ::close(FHiddenFd);
        }
        errno = error;
    }
    TReservation(const TReservation &) = delete;
    TReservation &operator=(const TReservation &) = delete;

    // Whether the name is ours; EEXIST when it is another's.
    bool IsMade() const { return FMade; }
    // The file is in the trash: its info stays.
    void Keep() { FKept = true; }

private:
    static void Forget(const std::string &path)
    {
        const int error = errno;
        ::unlink(path.c_str());
        errno = error;
    }

    const std::string FReserved;
    std::string FHidden;
    int FHiddenFd = -1;
    bool FMade = false;
    bool FKept = false;
};

// Puts the file `path` at `target` in the trash's files folder, never replacing one there.
bool Place(const std::string &path, const std::string &target, TrashWay way)
{
    if (way == TrashWay::Move)
        return RenameNoReplace(path, target);
    return HardLink(path, target) ||
           (errno != EEXIST && CopyRegularFile(path, target, Placement::NoReplace));
}

// Takes the file back out of the trash, where it was placed without being made durable. False
// when it has to stay there (its info then stays too).
bool TakeOut(const std::string &path, const std::string &target, TrashWay way)
{
    return way == TrashWay::Move ? RenameNoReplace(target, path) : ::unlink(target.c_str()) == 0;
}

// Whether the info `reserved` is the one the hidden info at `hiddenFd` reserved: a second name
// of it, or where there are no links, a copy of it.
bool ReservedBy(int hiddenFd, const struct stat &hidden, const std::string &reserved)
{
    struct stat st = {};
    if (::lstat(reserved.c_str(), &st) != 0)
        return false;
    if (SameIdentity(st, hidden))
        return true;
    constexpr size_t kLongestInfo = 65536;
    std::string text(kLongestInfo, '\0');
    const ssize_t length = ::pread(hiddenFd, text.data(), text.size(), 0);
    text.resize(size_t(std::max<ssize_t>(length, 0)));
    return hidden.st_nlink == 1 && length > 0 && ReadRegularFile(reserved, kLongestInfo) == text;
}

// Clears what a crash left in the trash's info folder: the hidden infos of ours, and the info
// each reserved, unless its file made it into the trash. Never one of a program at work, which
// holds its lock.
void SweepInfo(const TTrash &trash)
{
    const std::string info = trash.folder + "/info";
    std::vector<std::string> left;
    {
        const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(info.c_str()), &::closedir);
        if (!dir)
            return;
        while (const dirent *entry = ::readdir(dir.get())) {
            if (entry->d_name[0] == '.' && ParseOwnName(entry->d_name))
                left.emplace_back(entry->d_name);
        }
    }
    for (const std::string &name : left) {
        const std::string hidden = paths::Join(info, name);
        const int fd = ::open(hidden.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st = {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockExclusive(fd) == Lock::Held) {
            Reached(Step::Locked);
            const std::optional<std::string_view> reserved = ParseOwnName(name)->original;
            if (reserved && reserved->ends_with(kInfoSuffix)) {
                const std::string reservedPath = paths::Join(info, *reserved);
                const std::string file =
                    paths::Join(trash.folder + "/files",
                                reserved->substr(0, reserved->size() - kInfoSuffix.size()));
                struct stat placed = {};
                if (::lstat(file.c_str(), &placed) != 0 && ReservedBy(fd, st, reservedPath))
                    ::unlink(reservedPath.c_str());
            }
            ::unlink(hidden.c_str());
        }
        ::close(fd);
    }
}

// Sweeps each trash once in a run, before it first takes a file: its infos, and the copies a
// crash left half made in its files.
void SweepOnce(const TTrash &trash)
{
    static std::mutex mutex;
    static std::set<std::string> swept;
    const std::lock_guard lock(mutex);
    if (!swept.insert(trash.folder).second)
        return;
    SweepInfo(trash);
    SweepFolder(trash.folder + "/files");
}

} // namespace

std::string TopFolderOf(const std::string &path)
{
    struct stat st = {};
    if (::stat(path.c_str(), &st) != 0)
        return "/";
    std::string top = path;
    for (std::string above = paths::FolderOf(top); top != "/"; above = paths::FolderOf(top)) {
        struct stat up = {};
        if (::stat(above.c_str(), &up) != 0 || up.st_dev != st.st_dev)
            break;
        top = above;
    }
    return top;
}

bool PutInTrash(const std::string &path, TrashWay way)
{
    const std::optional<TTrash> trash = TrashFor(path);
    if (!trash)
        return false;
    SweepOnce(*trash);
    const std::string info = TrashInfo(*trash, path);
    const std::string name(paths::NameOf(path));
    for (int number = 1; number <= kMostNumberedNames; ++number) {
        const std::string trashName = number == 1 ? name : name + "." + std::to_string(number);
        const std::string target = paths::Join(trash->folder + "/files", trashName);
        TReservation reservation(*trash, trashName, info);
        struct stat taken = {};
        if (!reservation.IsMade() && errno != EEXIST)
            return false;
        if (!reservation.IsMade() || ::lstat(target.c_str(), &taken) == 0)
            continue; // the name is another's, or a file of the trash without its info has it
        // The info on the disk before the file is put in the trash.
        if (!SyncFolder(trash->folder + "/info"))
            return false;
        if (!Place(path, target, way)) {
            if (errno == EEXIST)
                continue; // taken meanwhile
            return false;
        }
        // In the trash for good before the file's own place is taken; else back as it was.
        if (!SyncFolder(trash->folder + "/files")) {
            const int error = errno;
            if (!TakeOut(path, target, way))
                reservation.Keep(); // stays in the trash, with its info
            return Fail(error);
        }
        reservation.Keep();
        Reached(Step::Trashed);
        return true;
    }
    return Fail(EEXIST);
}

} // namespace files
