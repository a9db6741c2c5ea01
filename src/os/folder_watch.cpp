#include "os/folder_watch.h"

#include <QSocketNotifier>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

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
    if (FWatch >= 0)
        ::inotify_rm_watch(FInotify, FWatch);
    FWatch = ::inotify_add_watch(FInotify, folder.c_str(), kNameEvents);
    return FWatch >= 0;
}

void TFolderWatch::ReadEvents()
{
    // Whatever the events say, the folder is read whole: they are only drained here.
    alignas(inotify_event) char buffer[16 * 1024];
    bool any = false;
    while (::read(FInotify, buffer, sizeof buffer) > 0)
        any = true;
    if (any)
        Q_EMIT Changed();
}
