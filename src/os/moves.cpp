#include "os/moves.h"

#include "os/file_writes.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/renames.h"
#include "os/write_watch.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

namespace files {
namespace {

// The data that may wait for one flush: more gains little, and fills the memory.
constexpr off_t kMostWaitingBytes = off_t(256) << 20;
// The data copied after which a flush is begun beside the copying.
constexpr off_t kFlushAheadBytes = off_t(8) << 20;
// The files a batch leaves to the rest of the program.
constexpr rlim_t kFilesLeft = 256;

// How many copies may wait, each holding two files open: the limit of open files is raised as
// far as the system lets it first (nothing of ours waits with select()).
size_t MostWaiting()
{
    static const size_t most = [] {
        struct rlimit limit = {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
            return size_t(64);
        if (limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1 << 16);
            ::setrlimit(RLIMIT_NOFILE, &limit);
            ::getrlimit(RLIMIT_NOFILE, &limit);
        }
        const rlim_t free =
            limit.rlim_cur > 2 * kFilesLeft ? limit.rlim_cur - kFilesLeft : kFilesLeft;
        return std::clamp<size_t>(size_t(free / 2), 16, 4096);
    }();
    return most;
}

enum class Attempt
{
    Moved,
    Failed,
    Changed, // the source changed on the way; everything is as it was before the attempt
    Waiting  // the copy is written, unflushed and unnamed
};

// Takes back the copy `placed` made at `to`; a notice tells when it has to stay. errno kept.
void TakeBack(const std::string &to, const struct stat &placed)
{
    const int error = errno;
    // A file put under the name meanwhile (EBUSY) is not ours: ours went when it came.
    if (RemoveIfSame(to, placed) == Standing::UnderItsName && errno != EBUSY)
        Notify({Notice::Kind::Left, to, {}, errno});
    errno = error;
}

// Whether another program holds the regular file `path` open for writing: such a file is not
// moved, as on Windows. A link is moved as itself, whatever its file is.
bool InUse(const std::string &path)
{
    struct stat st = {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false; // the move tells why it cannot be made, if it cannot
    const bool inUse = HeldOpenForWriting(fd);
    ::close(fd);
    return inUse;
}

// Once the copy `placed` stands at `to`: removes the source `from` if it is still in the state
// `start` in which its copy began and `unwritten` holds, else takes the copy back.
Attempt RemoveCopiedSource(const std::string &from, const struct stat &start, const std::string &to,
                           const struct stat &placed, const std::function<bool()> &unwritten = {})
{
    switch (RemoveIfSame(from, start, unwritten)) {
    case Standing::Removed:
        return Attempt::Moved;
    case Standing::Hidden:
        return Attempt::Failed; // the copy stays visible until a sweep brings the source back
    case Standing::UnderKeptName:
        TakeBack(to, placed);
        return Attempt::Failed;
    case Standing::UnderItsName:
        break;
    }
    const bool changed = errno == EBUSY;
    TakeBack(to, placed);
    return changed ? Attempt::Changed : Attempt::Failed;
}

Attempt MoveLink(const std::string &from, const struct stat &start, const std::string &to)
{
    std::string text(size_t(start.st_size) + 1, '\0');
    const ssize_t length = ::readlink(from.c_str(), text.data(), text.size());
    if (length < 0)
        return Attempt::Failed;
    text.resize(size_t(length));
    struct stat placed = {};
    if (::symlink(text.c_str(), to.c_str()) != 0 || ::lstat(to.c_str(), &placed) != 0)
        return Attempt::Failed;
    if (!SyncFolder(paths::FolderOf(to))) {
        TakeBack(to, placed);
        return Attempt::Failed;
    }
    Reached(Step::Placed);
    return RemoveCopiedSource(from, start, to, placed);
}

// One flush for all the file system holding `fd`; FUSE passes it to a daemon that may ignore
// it (ntfs-3g did), so there each file is flushed. A failure of the disk since `fd` was opened
// is told here once: to one caller of each open file.
bool SyncFileSystem(int fd)
{
    struct statfs system = {};
    if (::fstatfs(fd, &system) != 0 || system.f_type == FUSE_SUPER_MAGIC)
        return false;
    if (Faults().failSyncfs != 0)
        return Fail(Faults().failSyncfs);
    return ::syncfs(fd) == 0;
}

int OpenFolder(const std::string &folder)
{
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

struct MoveBatch::Move
{
    enum class State
    {
        Copied, // the copy waits for its flush
        Placed, // the copy stands under its name, the folder not yet flushed
        Done
    };

    Move(std::string origin, std::string destination)
        : from(std::move(origin))
        , to(std::move(destination))
    {
    }
    ~Move() { Drop(); }

    // Closes the source and drops the copy; errno kept.
    void Drop()
    {
        const int error = errno;
        copy.reset();
        watch.Stop();
        if (source >= 0)
            ::close(source);
        source = -1;
        errno = error;
    }

    void Conclude(Attempt attempt)
    {
        outcome.moved = attempt == Attempt::Moved;
        outcome.error = outcome.moved ? 0 : errno;
        Drop();
        state = State::Done;
        for (Notice &notice : TakeNotices())
            outcome.notices.push_back(std::move(notice));
    }

    // Copies the regular file into a new file beside the destination, unflushed; one that
    // another program holds open for writing is not copied (EBUSY).
    Attempt Copy(const WriteWatch::Wait &wait)
    {
        source = OpenRegularFile(from);
        if (source < 0)
            return Attempt::Failed;
        if (LockExclusive(source) == Lock::InUse) // another copy of this program moves it
            return Attempt::Failed;
        if (!watch.Start(source, WriteWatch::HeldOpen::Refuse, wait) ||
            ::fstat(source, &start) != 0)
            return Attempt::Failed;
        copy = std::make_unique<TempFile>(paths::FolderOf(to));
        if (!copy->IsOpen() || !copy->CopyFrom(source, start, Flush::Later) ||
            ::fstat(copy->Fd(), &copied) != 0)
            return Attempt::Failed;
        if (!SourceUnchanged())
            return Attempt::Changed;
        state = State::Copied;
        return Attempt::Waiting;
    }

    // Whether no write can have reached the source since its copy began.
    bool SourceUnchanged() const
    {
        struct stat now = {};
        return watch.Unwritten() && ::fstat(source, &now) == 0 && Unchanged(start, now);
    }

    const std::string from;
    const std::string to;
    State state = State::Done;
    int attempts = 0;
    Outcome outcome;
    int source = -1; // open and locked while the copy waits
    WriteWatch watch;
    struct stat start = {};
    struct stat copied = {};
    std::unique_ptr<TempFile> copy;
};

MoveBatch::MoveBatch(LongWork runLong, Sources sources)
    : FRunLong(std::move(runLong))
    , FSources(sources)
{
    if (!FRunLong)
        FRunLong = [](const std::function<void()> &work) { work(); };
}

MoveBatch::~MoveBatch()
{
    if (FFlushAhead.valid())
        FFlushAhead.wait();
}

MoveBatch::FileSystemWatch::~FileSystemWatch()
{
    if (fd >= 0)
        ::close(fd);
}

// Before the first copy onto a file system: a descriptor of its own, whose flush then tells of
// every failure of that disk while the copies wait.
void MoveBatch::WatchFileSystemOf(const std::string &folder)
{
    const int fd = OpenFolder(folder);
    struct stat st = {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || FFileSystems.count(st.st_dev)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    FFileSystems[st.st_dev].fd = fd;
}

void MoveBatch::Add(const std::string &from, const std::string &to)
{
    Move &move = *FMoves.emplace_back(std::make_unique<Move>(from, to));
    if (!Faults().forceCopy && FSources == Sources::Removed) {
        if (InUse(from)) {
            Fail(EBUSY);
            return move.Conclude(Attempt::Failed);
        }
        if (RenameNoReplace(from, to))
            return move.Conclude(Attempt::Moved);
        if (errno != EXDEV)
            return move.Conclude(Attempt::Failed);
    }
    Start(move);
}

// Another attempt at a copying move, unless it has had its attempts (EBUSY).
void MoveBatch::Start(Move &move)
{
    while (move.attempts < kCopyAttempts) {
        ++move.attempts;
        struct stat source = {}, existing = {};
        if (::lstat(move.from.c_str(), &source) != 0)
            return move.Conclude(Attempt::Failed); // the source first: a missing one is reported
        if (::lstat(move.to.c_str(), &existing) == 0) {
            Fail(EEXIST); // spare the copy; placing it never replaces either
            return move.Conclude(Attempt::Failed);
        }
        if (S_ISLNK(source.st_mode) && FSources == Sources::Kept) {
            Fail(EINVAL);
            return move.Conclude(Attempt::Failed);
        }
        if (!S_ISLNK(source.st_mode))
            WatchFileSystemOf(paths::FolderOf(move.to));
        const Attempt result = S_ISLNK(source.st_mode) ? MoveLink(move.from, source, move.to)
                                                       : move.Copy(WaitBeside());
        if (result == Attempt::Waiting)
            return FlushAhead(move);
        if (result != Attempt::Changed)
            return move.Conclude(result);
        move.Drop();
    }
    Fail(EBUSY);
    move.Conclude(Attempt::Failed);
}

// Begins a flush of what has been copied so far, on a thread of its own, when enough has been
// and none is under way. Only a speed-up: the copies are still flushed before they are named,
// and it flushes through a descriptor of its own, so that a failure it meets is still told to
// that flush.
void MoveBatch::FlushAhead(const Move &move)
{
    FCopiedSince += move.start.st_size;
    if (FCopiedSince < kFlushAheadBytes ||
        (FFlushAhead.valid() &&
         FFlushAhead.wait_for(std::chrono::seconds(0)) != std::future_status::ready))
        return;
    const int fd = OpenFolder(paths::FolderOf(move.to));
    if (fd < 0)
        return;
    FCopiedSince = 0;
    FFlushAhead = std::async(std::launch::async, [fd] {
        ::syncfs(fd);
        ::close(fd);
    });
}

WriteWatch::Wait MoveBatch::WaitBeside() const
{
    return [this](std::chrono::nanoseconds time) {
        FRunLong([time] { std::this_thread::sleep_for(time); });
    };
}

void MoveBatch::Retry(Move &move)
{
    move.Drop();
    move.state = Move::State::Done;
    Start(move);
}

bool MoveBatch::Full() const
{
    size_t waiting = 0;
    off_t bytes = 0;
    for (const auto &move : FMoves) {
        if (move->state == Move::State::Copied) {
            ++waiting;
            bytes += move->start.st_size;
        }
    }
    return waiting >= MostWaiting() || bytes >= kMostWaitingBytes;
}

bool MoveBatch::AnyFailed() const
{
    return std::any_of(FMoves.begin(), FMoves.end(), [](const auto &move) {
        return move->state == Move::State::Done && !move->outcome.moved;
    });
}

std::vector<MoveBatch::Outcome> MoveBatch::Finish()
{
    const auto waiting = [this] {
        return std::any_of(FMoves.begin(), FMoves.end(),
                           [](const auto &move) { return move->state == Move::State::Copied; });
    };
    while (waiting())
        FinishWaiting(); // again for the copies made anew of sources that changed meanwhile
    std::vector<Outcome> outcomes;
    outcomes.reserve(FMoves.size());
    for (const auto &move : FMoves)
        outcomes.push_back(std::move(move->outcome));
    FMoves.clear();
    return outcomes;
}

void MoveBatch::FinishWaiting()
{
    std::vector<Move *> copied;
    for (const auto &move : FMoves) {
        if (move->state == Move::State::Copied)
            copied.push_back(move.get());
    }
    FlushCopies(copied);
    FCopiedSince = 0;
    FFileSystems.clear();
    std::set<std::string> folders;
    for (Move *move : copied) {
        Place(*move);
        if (move->state == Move::State::Placed)
            folders.insert(paths::FolderOf(move->to));
    }
    // Every folder flushed before any source is removed: a power cut leaves each replay in
    // one of them at least.
    std::map<std::string, int> unflushed; // the folders whose flush failed, and why
    FRunLong([&] {
        for (const std::string &folder : folders) {
            if (!SyncFolder(folder))
                unflushed[folder] = errno;
        }
    });
    for (Move *move : copied) {
        if (move->state != Move::State::Placed)
            continue;
        if (const auto failed = unflushed.find(paths::FolderOf(move->to));
            failed != unflushed.end()) {
            Fail(failed->second);
            TakeBack(move->to, move->copied);
            move->Conclude(Attempt::Failed);
            continue;
        }
        if (FSources == Sources::Removed) {
            RemoveSource(*move);
            continue;
        }
        Reached(Step::Placed);
        move->Conclude(Attempt::Moved); // a copy is done once its folder is flushed
    }
}

// Makes the copies durable before any of them is named.
void MoveBatch::FlushCopies(const std::vector<Move *> &moves)
{
    std::map<dev_t, std::vector<int>> byFileSystem; // indexes into `moves`
    for (size_t i = 0; i < moves.size(); ++i)
        byFileSystem[moves[i]->copied.st_dev].push_back(int(i));
    std::vector<int> errors(moves.size());
    FRunLong([&] {
        if (FFlushAhead.valid())
            FFlushAhead.wait();
        for (const auto &[device, together] : byFileSystem) {
            const auto watch = FFileSystems.find(device);
            if (together.size() > 1 && watch != FFileSystems.end() &&
                SyncFileSystem(watch->second.fd))
                continue;
            for (const int i : together) {
                if (!SyncFile(moves[size_t(i)]->copy->Fd()))
                    errors[size_t(i)] = errno;
            }
        }
    });
    for (size_t i = 0; i < moves.size(); ++i) {
        if (errors[i] != 0) {
            Fail(errors[i]);
            moves[i]->Conclude(Attempt::Failed);
        } else {
            Reached(Step::Written);
        }
    }
}

void MoveBatch::Place(Move &move)
{
    if (move.state != Move::State::Copied)
        return;
    if (!move.SourceUnchanged())
        return Retry(move);
    if (!move.copy->Place(move.to, Placement::NoReplace, Flush::Later))
        return move.Conclude(Attempt::Failed);
    move.state = Move::State::Placed;
}

void MoveBatch::RemoveSource(Move &move)
{
    Reached(Step::Placed);
    Attempt result = Attempt::Changed;
    if (!move.SourceUnchanged())
        TakeBack(move.to, move.copied);
    else
        result = RemoveCopiedSource(move.from, move.start, move.to, move.copied,
                                    [&move] { return move.watch.Unwritten(); });
    if (result == Attempt::Changed)
        return Retry(move);
    move.Conclude(result);
}

bool MoveNoReplace(const std::string &from, const std::string &to)
{
    MoveBatch batch;
    batch.Add(from, to);
    MoveBatch::Outcome outcome = std::move(batch.Finish().front());
    for (Notice &notice : outcome.notices)
        Notify(std::move(notice));
    if (!outcome.moved)
        errno = outcome.error;
    return outcome.moved;
}

} // namespace files
