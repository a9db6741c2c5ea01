// Knowing that no other program writes a file while this one copies it, and until it removes
// it. Where the kernel sees every writer of the file system, a read lease: refused while any
// process has the file open for writing, and broken (then given back at once, so the writer
// waits no longer) when one opens it. Elsewhere (FUSE, network shares, a file not ours to
// lease), the file left alone for a quiet time before the copy, and the caller's checks of its
// status after: a write under way when the copy began has set its change time already.
#pragma once

#include <chrono>
#include <functional>

namespace files {

// The time a file must have been left alone before it is copied without a lease: longer than
// any one write of a game takes.
constexpr std::chrono::milliseconds kQuietTime{1000};

class WriteWatch
{
public:
    // What to do with a file that another program holds open for writing.
    enum class HeldOpen
    {
        Refuse,      // fail (EBUSY): Windows moves no file in use
        WaitForQuiet // copy it once its writer has left it alone for the quiet time
    };
    // Waits the time given (another thread may go on meanwhile).
    using Wait = std::function<void(std::chrono::nanoseconds)>;

    WriteWatch() = default;
    ~WriteWatch() { Stop(); }
    WriteWatch(const WriteWatch &) = delete;
    WriteWatch &operator=(const WriteWatch &) = delete;

    // Watches the regular file open for reading at `fd` from now on, until Stop (which comes
    // before `fd` is closed). False, errno EBUSY, when another program has it open for writing
    // and `heldOpen` refuses that, or when it is not left alone for the quiet time within a
    // few of them; `wait` waits meanwhile (this thread sleeps by default).
    bool Start(int fd, HeldOpen heldOpen, const Wait &wait = {});
    // Whether no other program has opened the file for writing since Start, as far as a lease
    // tells; without one, the caller's checks of the file's status are the proof.
    bool Unwritten() const;
    void Stop();

private:
    int FLeased = -1; // the descriptor holding the lease
};

// Whether another program has the regular file open at `fd` open for writing, as far as the
// kernel tells (false where it cannot). Errno kept.
bool HeldOpenForWriting(int fd);

} // namespace files
