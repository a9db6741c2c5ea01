#include "os/folder_watch.h"

#include "os/paths.h"

#include <QSocketNotifier>
#include <cerrno>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A folder above the one that went: a folder made or moved in there may be it, or on its way.
constexpr uint32_t kWaitEvents =
    IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;

} // namespace

TFolderWatch::TFolderWatch(QObject *parent)
    : QObject(parent)
{
}

TFolderWatch::~TFolderWatch()
{
    FNotifier.reset();
    if (FInotify >= 0)
        ::close(FInotify);
}

bool TFolderWatch::Watch(const std::string &folder)
{
    if (FInotify < 0) {
        FInotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (FInotify < 0)
            return false;
        FNotifier = std::make_unique<QSocketNotifier>(FInotify, QSocketNotifier::Read);
        connect(FNotifier.get(), &QSocketNotifier::activated, this, &TFolderWatch::ReadEvents);
    }
    FFolder = folder;
    return WatchAgain() || FWaitWatch >= 0;
}

void TFolderWatch::Unwatch()
{
    for (int *watch : {&FWatch, &FWaitWatch}) {
        if (*watch >= 0)
            ::inotify_rm_watch(FInotify, *watch);
        *watch = -1;
    }
}

bool TFolderWatch::WatchAgain()
{
    // A folder on the way made between a failed look and the watch above it is told by no
    // event: it is looked for again, once per level at most.
    for (size_t level = 0; level <= FFolder.size(); ++level) {
        Unwatch();
        FWatch = ::inotify_add_watch(FInotify, FFolder.c_str(), kNameEvents);
        if (FWatch >= 0)
            return true;
        std::string below = FFolder;
        while (errno == ENOENT || errno == ENOTDIR) {
            std::string above = paths::FolderOf(below);
            if (above == below)
                break;
            FWaitWatch = ::inotify_add_watch(FInotify, above.c_str(), kWaitEvents);
            if (FWaitWatch >= 0)
                break;
            below = std::move(above);
        }
        struct stat madeMeanwhile = {};
        if (FWaitWatch < 0 || ::stat(below.c_str(), &madeMeanwhile) != 0)
            return false;
    }
    return false;
}

void TFolderWatch::ReadEvents()
{
    alignas(inotify_event) char buffer[16 * 1024];
    bool changed = false, gone = false, lookAgain = false;
    for (ssize_t length; (length = ::read(FInotify, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->wd == FWatch) {
                changed = true;
                gone |= (event->mask & kGone) != 0;
            } else if (event->wd == FWaitWatch) {
                lookAgain = true;
            }
        }
    }
    // The folder itself is read whole after a change: the names are not looked at here.
    if (gone || lookAgain)
        changed |= WatchAgain() && lookAgain;
    if (changed)
        Q_EMIT Changed();
}
