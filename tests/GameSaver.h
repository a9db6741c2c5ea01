// The game saving a file in place while the program works on it, on a thread of its own: each
// save is four writes of 100 KiB, every byte of it stamped with the save's number, so that a
// copy holding two numbers is torn and one holding a number below the last kept save lost it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

class GameSaver
{
public:
    enum class Way
    {
        HeldOpen,   // one descriptor, held for all its saves
        ByName,     // each save opens the file by its name and closes it
        OnceByName, // one save by name, at a random moment
    };

    static constexpr size_t kChunk = 100 * 1024;
    static constexpr size_t kChunks = 4;

    // The content of save `number`.
    static std::string Save(std::uint32_t number);
    // The number of the whole save `content` holds; nothing when it is torn or no save.
    static std::optional<std::uint32_t> WholeSave(const std::string &content);

    // Starts saving `path` (which holds a save) in `way`, pausing up to `longestPause`
    // between two saves.
    GameSaver(std::string path, Way way, std::chrono::microseconds longestPause);
    // Stops after the save under way.
    ~GameSaver() { Stop(); }
    GameSaver(const GameSaver &) = delete;
    GameSaver &operator=(const GameSaver &) = delete;

    // Returns once the first save has begun (at once for a single save).
    void WaitUntilSaving() const;
    void Stop();
    // The last save that reached the file while it had its name: the file kept must hold it
    // or a later one.
    std::uint32_t LastKeptSave() const { return FLastKept; }

private:
    void Run(std::stop_token stop, unsigned seed);
    bool SaveOnce(int fd, std::uint32_t number);

    const std::string FPath;
    const Way FWay;
    const std::chrono::microseconds FLongestPause;
    std::atomic<bool> FSaving = false;
    std::atomic<std::uint32_t> FLastKept = 0;
    std::jthread FThread;
};
