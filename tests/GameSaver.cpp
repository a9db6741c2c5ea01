/*
 * Overwrites a file with numbered saves from a background thread and records the last one that
 * must survive. The constructor reads the number already in the file and starts Run, which hands
 * rising numbers to SaveOnce. A stop request, a failed write or the loss of the file's name ends
 * the repeated saving. FSaving and FLastKept are atomic because other threads may read them
 * meanwhile.
 */
#include "GameSaver.h"

#include "TempDir.h"

#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

std::string GameSaver::Save(std::uint32_t number)
{
    std::string content(kChunk * kChunks, '\0');
    for (size_t at = 0; at < content.size(); at += sizeof number)
        std::memcpy(content.data() + at, &number, sizeof number);
    return content;
}

std::optional<std::uint32_t> GameSaver::WholeSave(const std::string &content)
{
    std::uint32_t number = 0;
    if (content.size() != kChunk * kChunks)
        return std::nullopt;
    // The first number is taken for the whole: chunks numbered 7, 7, 8, 8 read as 7, differ from
    // Save(7) and give nothing.
    std::memcpy(&number, content.data(), sizeof number);
    return content == Save(number) ? std::optional(number) : std::nullopt;
}

GameSaver::GameSaver(std::string path, Way way, std::chrono::microseconds longestPause)
    : FPath(std::move(path))
    , FWay(way)
    , FLongestPause(longestPause)
{
    const std::optional<std::uint32_t> first = WholeSave(TempDir::ReadFile(FPath));
    // Set before the thread starts, since Run counts on from it; a file without a whole save
    // counts from 0.
    FLastKept = first.value_or(0);
    FThread = std::jthread(
        [this, seed = std::random_device{}()](std::stop_token stop) { Run(stop, seed); });
}

void GameSaver::WaitUntilSaving() const
{
    if (FWay == Way::OnceByName)
        return;
    while (!FSaving)
        std::this_thread::yield();
}

void GameSaver::Stop()
{
    if (FThread.joinable()) {
        FThread.request_stop();
        FThread.join();
    }
}

// Writes save `number` through `fd`; false once the file has lost its name (the program took
// it away). A save one of whose writes reached the file while it still had its name must be
// kept: the file named afterwards holds it or a later one.
bool GameSaver::SaveOnce(int fd, std::uint32_t number)
{
    const std::string content = Save(number);
    bool reached = false, named = false;
    for (size_t chunk = 0; chunk < kChunks; ++chunk) {
        if (::pwrite(fd, content.data() + chunk * kChunk, kChunk, off_t(chunk * kChunk)) !=
            ssize_t(kChunk))
            return false;
        FSaving = true;
        struct stat st = {};
        // Looked at after the write, so a name found here means the write came in time. A rename
        // leaves the link count above 0.
        named = ::fstat(fd, &st) == 0 && st.st_nlink > 0;
        reached = reached || named;
    }
    // If the file is removed after the second chunk, reached is true and named false: the save
    // counts as kept, yet the saving ends.
    if (reached)
        FLastKept = number;
    return named;
}

void GameSaver::Run(std::stop_token stop, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> pause(0, FLongestPause.count());
    const auto rest = [&] {
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    };
    std::uint32_t number = FLastKept;
    if (FWay == Way::HeldOpen) {
        // Neither O_CREAT nor O_TRUNC: a missing file is not made again, and the old content is
        // overwritten in place.
        const int fd = ::open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
        while (fd >= 0 && !stop.stop_requested() && SaveOnce(fd, ++number))
            rest();
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // The stop request is looked at after a save, so even an early Stop lets the first save be
    // tried.
    do {
        if (FWay == Way::OnceByName)
            rest();
        const int fd = ::open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return; // moved away: the game has nothing left to save into
        const bool named = SaveOnce(fd, ++number);
        ::close(fd);
        if (!named || FWay == Way::OnceByName)
            return;
        rest();
    } while (!stop.stop_requested());
}
