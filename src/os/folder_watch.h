// Watches one folder for names added, removed or renamed there, and for the folder itself
// going (inotify). Changes inside files or of their attributes are not watched: asking for
// them (as Qt's file-system watcher does) makes the system walk every name of the folder when
// the watch is set, 7 ms for 100,000 replays, and they change no name. A folder that goes
// (removed, renamed, or a folder above it) is waited for: the nearest folder above it that
// stands is watched for new folders until it is back.
#pragma once

#include <QObject>
#include <memory>
#include <string>

class QSocketNotifier;

class TFolderWatch : public QObject
{
    Q_OBJECT
public:
    explicit TFolderWatch(QObject *parent = nullptr);
    ~TFolderWatch() override;

    // Watches `folder` instead of the one before; false where the system cannot watch it (no
    // inotify on that file system, the limit of watches reached).
    bool Watch(const std::string &folder);

Q_SIGNALS:
    // Some names changed, the folder went or came back; raised once for all the system told
    // at once.
    void Changed();

private:
    void ReadEvents();
    // Watches the folder, or the nearest folder above it while it is gone; true when the folder
    // itself is watched.
    bool WatchAgain();
    void Unwatch();

    std::string FFolder;
    int FInotify = -1;
    int FWatch = -1;     // on the folder
    int FWaitWatch = -1; // on the nearest folder above it, while it is gone
    std::unique_ptr<QSocketNotifier> FNotifier;
};
