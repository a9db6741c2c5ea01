#include "os/trash.h"

#include "os/file_writes.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/renames.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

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

// Writes the info file under a name that neither the info nor the files folder holds yet (the
// info file made first, without replacing, keeps the name for us). The name, or nothing.
std::optional<std::string> ReserveName(const TTrash &trash, const std::string &path)
{
    const std::string name(paths::NameOf(path));
    const std::string info = TrashInfo(trash, path);
    for (int number = 1; number <= kMostNumberedNames; ++number) {
        const std::string trashName = number == 1 ? name : name + "." + std::to_string(number);
        const std::string infoPath = paths::Join(trash.folder + "/info", trashName + ".trashinfo");
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return std::nullopt;
        struct stat taken = {};
        // On the disk, its folder's entry too, before the file is put in the trash.
        const bool written = ::write(fd, info.data(), info.size()) == ssize_t(info.size()) &&
                             SyncFile(fd) && SyncFolder(trash.folder + "/info");
        const int error = errno;
        ::close(fd);
        if (written && ::lstat((trash.folder + "/files/" + trashName).c_str(), &taken) != 0)
            return trashName;
        ::unlink(infoPath.c_str());
        if (!written) {
            errno = error;
            return std::nullopt;
        }
    }
    errno = EEXIST;
    return std::nullopt;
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
    const std::optional<std::string> name = ReserveName(*trash, path);
    if (!name)
        return false;
    const std::string target = trash->folder + "/files/" + *name;
    const bool placed = way == TrashWay::Move
                            ? ::rename(path.c_str(), target.c_str()) == 0
                            : ::link(path.c_str(), target.c_str()) == 0 ||
                                  CopyRegularFile(path, target, Placement::NoReplace);
    const auto forgetName = [&] {
        const int error = errno;
        ::unlink((trash->folder + "/info/" + *name + ".trashinfo").c_str());
        return Fail(error);
    };
    if (!placed)
        return forgetName();
    // In the trash for good before the file's own place is taken; else back as it was.
    if (!SyncFolder(trash->folder + "/files")) {
        const int error = errno;
        if (way == TrashWay::Move ? !RenameNoReplace(target, path) : ::unlink(target.c_str()) != 0)
            return Fail(error); // stays in the trash, with its info
        errno = error;
        return forgetName();
    }
    Reached(Step::Trashed);
    return true;
}

} // namespace files
