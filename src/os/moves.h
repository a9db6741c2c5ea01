// Moving files between folders, on POSIX, without ever replacing a file or losing one; the
// seams of files.h apply.
#pragma once

#include "os/own_files.h"
#include "os/write_watch.h"

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace files {

// Moves `from` to `to` only when nothing is at `to`, even against a race: a MoveBatch of one.
// Fails with false and errno set; its notices are given as usual.
bool MoveNoReplace(const std::string &from, const std::string &to);

// Moves made many at a time. A regular file that another program holds open for writing is
// not moved (EBUSY), as on Windows. Within one file system each move is a no-replace rename,
// done when it is added. Across file systems a regular file is copied (the source locked, and
// watched for writers, write_watch.h) and the copy waits: Finish makes the waiting copies
// durable with one flush of each file system (or one per file where that cannot be trusted),
// names them without replacing, flushes their folders, and only then removes each source
// while no write can have reached it since its copy. A source written on the way is kept, its
// copy taken back, and the whole made again, a few times at most (then EBUSY). A symbolic link is
// moved as itself when it is added: the same link made at `to`, the source link removed only while
// it is that link; the file it points to is never touched. On any failure the source is whole,
// under its name or, when a new file took that name meanwhile, under a kept name that a notice
// gives; nothing partial is left. A batch that keeps its sources copies: every regular file as a
// move across file systems copies it, the source left as it is; a link is refused (EINVAL).
class MoveBatch
{
public:
    enum class Sources
    {
        Removed, // moves
        Kept     // copies
    };

    struct Outcome
    {
        bool moved = false;          // moved, or copied
        int error = 0;               // why it failed
        std::vector<Notice> notices; // given while it was made
    };

    // Runs `work`, which may take long (a flush of the disk) and touches nothing but the disk:
    // at once by default; a window runs it beside its event loop.
    using LongWork = std::function<void(const std::function<void()> &work)>;

    explicit MoveBatch(LongWork runLong = {}, Sources sources = Sources::Removed);
    // Drops the copies still waiting: their sources stay where they are.
    ~MoveBatch();
    MoveBatch(const MoveBatch &) = delete;
    MoveBatch &operator=(const MoveBatch &) = delete;

    void Add(const std::string &from, const std::string &to);
    // Whether the waiting copies should be finished before another is added: so many hold
    // their files open, or so much data waits, that waiting longer gains nothing.
    bool Full() const;
    // Whether a move added since the last Finish has failed already.
    bool AnyFailed() const;
    // Completes the moves added since the last Finish: their outcomes, in the order added.
    std::vector<Outcome> Finish();

private:
    struct Move;

    void Start(Move &move);
    void WatchFileSystemOf(const std::string &folder);
    // Waits beside the window's events, as long work does.
    WriteWatch::Wait WaitBeside() const;
    void FlushAhead(const Move &move);
    void FinishWaiting();
    void FlushCopies(const std::vector<Move *> &moves);
    void Place(Move &move);
    void RemoveSource(Move &move);
    void Retry(Move &move);

    LongWork FRunLong;
    Sources FSources;
    std::vector<std::unique_ptr<Move>> FMoves;
    // The file systems that copies wait on, each with a descriptor opened before its first
    // copy was made.
    struct FileSystemWatch
    {
        int fd = -1;
        FileSystemWatch() = default;
        ~FileSystemWatch();
        FileSystemWatch(const FileSystemWatch &) = delete;
        FileSystemWatch &operator=(const FileSystemWatch &) = delete;
    };
    std::map<dev_t, FileSystemWatch> FFileSystems;
    // A flush of the copies' file system begun while more are written, so that the one that
    // names them has less left to do; and the bytes copied since it began.
    std::future<void> FFlushAhead;
    off_t FCopiedSince = 0;
};

} // namespace files
