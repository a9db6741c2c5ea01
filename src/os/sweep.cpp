/*
 * Collects the names in a folder that parse as this program's own, then opens, locks and checks
 * each one before acting on it. A name that carries an original goes to PutBack; a name without
 * one is removed. A file that cannot be opened or locked is passed over and the loop goes on.
 */
#include "os/sweep.h"

#include "os/files.h"
#include "os/own_files.h"
#include "os/paths.h"
#include "os/renames.h"

#include <QScopeGuard>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {
namespace {

// The names of ours in `folder`, read before any is acted on.
std::vector<std::string> OwnNamesIn(const std::string &folder)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        if (entry->d_name[0] == '.' && ParseOwnName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    return names;
}

void Sweep(const std::string &folder, const std::string &name)
{
    const std::string path = paths::Join(folder, name);
    // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a FIFO from stalling the
    // sweep before the regular-file check.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    const auto closeFile = qScopeGuard([&] { ::close(fd); });
    struct stat locked = {}, named = {};
    if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode) || LockExclusive(fd) != Lock::Held)
        return;
    Reached(Step::Locked);
    // The lock belongs to the opened file, not to its name, so the name is looked up again once
    // the lock is held.
    if (::lstat(path.c_str(), &named) != 0 || !SameIdentity(locked, named))
        return; // not the file locked: another has taken the name
    // Dereferenced unchecked: OwnNamesIn lets through only names that parse.
    const std::optional<std::string_view> original = ParseOwnName(name)->original;
    if (!original) {
        if (!RemoveName(path))
            Notify({Notice::Kind::Left, path, {}, errno});
        return;
    }
    PutBack(path, paths::Join(folder, *original));
}

} // namespace

void SweepFolder(const std::string &folder)
{
    for (const std::string &name : OwnNamesIn(folder))
        Sweep(folder, name);
}

} // namespace files
