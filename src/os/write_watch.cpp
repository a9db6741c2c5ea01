#include "os/write_watch.h"

#include "os/files.h"
#include "os/renames.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <thread>
#include <time.h>

namespace files {
namespace {

using namespace std::chrono_literals;

// The most time waited for a file to be left alone, in quiet times.
constexpr int kQuietTimesWaited = 3;

enum class Lease
{
    Taken,
    HeldOpen,   // another program has the file open for writing
    Unavailable // no lease on this file system, or not ours to take
};

// File systems whose files may be written by programs the kernel here does not see: another
// machine, or a daemon below FUSE.
bool LeasesSeeEveryWriter(int fd)
{
    struct statfs system = {};
    if (::fstatfs(fd, &system) != 0)
        return false;
    switch (system.f_type) {
    case FUSE_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

// A writer opening a leased file waits until the lease is given back: it is given back as soon
// as the kernel tells, and Unwritten() then sees it gone.
void GiveBackLease(int, siginfo_t *info, void *)
{
    const int error = errno;
    ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
    errno = error;
}

// The signal that tells of a broken lease, handled; 0 when it cannot be.
int LeaseSignal()
{
    static const int signal = [] {
        const int chosen = SIGRTMIN + 1;
        struct sigaction action = {};
        action.sa_sigaction = GiveBackLease;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(chosen, &action, nullptr) == 0 ? chosen : 0;
    }();
    return signal;
}

Lease TakeLease(int fd)
{
    if (Faults().noLeases || !LeasesSeeEveryWriter(fd))
        return Lease::Unavailable;
    // The signal first: the default one of a broken lease (SIGIO) would end the program.
    const int signal = LeaseSignal();
    if (signal == 0 || ::fcntl(fd, F_SETSIG, signal) != 0)
        return Lease::Unavailable;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return Lease::Taken;
    return errno == EAGAIN ? Lease::HeldOpen : Lease::Unavailable;
}

std::chrono::nanoseconds QuietTime()
{
    return Faults().quietMs >= 0 ? std::chrono::milliseconds(Faults().quietMs) : kQuietTime;
}

// The clock that the kernel stamps files with.
std::chrono::nanoseconds Now()
{
    timespec now = {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds Since(const timespec &time)
{
    return Now() - std::chrono::seconds(time.tv_sec) - std::chrono::nanoseconds(time.tv_nsec);
}

// Returns once the file at `fd` has not changed for the quiet time: by its change time, or,
// when that lies ahead of this machine's clock, as watched from here.
bool WaitForQuiet(int fd, const WriteWatch::Wait &wait)
{
    const std::chrono::nanoseconds quiet = QuietTime();
    struct stat seen = {};
    if (::fstat(fd, &seen) != 0)
        return false;
    std::chrono::nanoseconds watched{0}, waited{0};
    for (;;) {
        const std::chrono::nanoseconds alone = std::max(Since(seen.st_ctim), watched);
        if (alone >= quiet)
            return true;
        if (waited >= kQuietTimesWaited * quiet)
            return Fail(EBUSY);
        const std::chrono::nanoseconds step = std::clamp(quiet - alone, 1ms + 0ns, quiet);
        wait(step);
        waited += step;
        struct stat now = {};
        if (::fstat(fd, &now) != 0)
            return false;
        watched = Unchanged(seen, now) ? watched + step : 0ns;
        seen = now;
    }
}

} // namespace

bool WriteWatch::Start(int fd, HeldOpen heldOpen, const Wait &wait)
{
    Stop();
    switch (TakeLease(fd)) {
    case Lease::Taken:
        FLeased = fd;
        return true;
    case Lease::HeldOpen:
        if (heldOpen == HeldOpen::Refuse)
            return Fail(EBUSY);
        break;
    case Lease::Unavailable:
        break;
    }
    return WaitForQuiet(
        fd, wait ? wait : [](std::chrono::nanoseconds time) { std::this_thread::sleep_for(time); });
}

bool WriteWatch::Unwritten() const
{
    return FLeased < 0 || ::fcntl(FLeased, F_GETLEASE) == F_RDLCK;
}

void WriteWatch::Stop()
{
    if (FLeased < 0)
        return;
    const int error = errno;
    ::fcntl(FLeased, F_SETLEASE, F_UNLCK);
    FLeased = -1;
    errno = error;
}

bool HeldOpenForWriting(int fd)
{
    const int error = errno;
    const Lease lease = TakeLease(fd);
    if (lease == Lease::Taken)
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    errno = error;
    return lease == Lease::HeldOpen;
}

} // namespace files
