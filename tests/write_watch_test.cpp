// The game writing a file while the program copies or moves it.
#include "GameSaver.h"
#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/moves.h"
#include "os/own_files.h"
#include "os/write_watch.h"
#include "win/fileapi.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A folder on another file system than the temporary folder's, where the machine has one.
std::optional<std::string> AnotherFileSystem()
{
    struct stat shm = {}, temporary = {};
    if (::stat("/dev/shm", &shm) != 0 || !S_ISDIR(shm.st_mode) ||
        ::stat(fs::temp_directory_path().c_str(), &temporary) != 0 ||
        shm.st_dev == temporary.st_dev)
        return std::nullopt;
    return "/dev/shm";
}

// A lease sees a writer that opens the file, and lets it in at once: the writer does not wait
// for the kernel's time limit (45 s), only for the signal.
TEST(WriteWatch, ALeaseSeesTheWriterThatOpensTheFileAndLetsItIn)
{
    const TempDir folder;
    const std::string replay = folder.Write("a.sr2", "run");
    const int fd = ::open(replay.c_str(), O_RDONLY | O_CLOEXEC);
    files::WriteWatch watch;
    ASSERT_TRUE(watch.Start(fd, files::WriteWatch::HeldOpen::Refuse));
    EXPECT_TRUE(watch.Unwritten());
    const auto opening = std::chrono::steady_clock::now();
    const int game = ::open(replay.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_LT(std::chrono::steady_clock::now() - opening, 10s);
    EXPECT_FALSE(watch.Unwritten());
    ::close(game);
    watch.Stop();
    ::close(fd);
}

struct Start
{
    const char *name;
    bool leases;
    bool heldOpen; // by the game, for writing
    files::WriteWatch::HeldOpen whenHeld;
    bool writtenAtEveryWait;
    bool started;
    bool waits; // for the file to be left alone
};

void PrintTo(const Start &start, std::ostream *os)
{
    *os << start.name;
}

class WatchStart : public testing::TestWithParam<Start>
{
};

// A file just written, whose quiet time is long: where a lease tells that no program writes it,
// it is watched at once; else it is waited for, until left alone for the quiet time, or given
// up (EBUSY) when written at every wait.
TEST_P(WatchStart, StartsAtOnceWaitsOrRefuses)
{
    const Start &c = GetParam();
    const TempDir folder;
    const std::string replay = folder.Write("a.sr2", "run");
    const int game = c.heldOpen ? ::open(replay.c_str(), O_WRONLY | O_CLOEXEC) : -1;
    const int fd = ::open(replay.c_str(), O_RDONLY | O_CLOEXEC);
    const ScopedValue<bool> noLeases(files::Faults().noLeases, !c.leases);
    const ScopedValue<long> quiet(files::Faults().quietMs, 10'000);
    std::chrono::nanoseconds waited{0};
    files::WriteWatch watch;
    errno = 0;
    const bool started = watch.Start(fd, c.whenHeld, [&](std::chrono::nanoseconds time) {
        waited += time;
        if (c.writtenAtEveryWait)
            TempDir::WriteFile(replay, "run" + std::to_string(waited.count()));
    });
    EXPECT_EQ(started, c.started);
    if (!started) {
        EXPECT_EQ(errno, EBUSY);
    }
    EXPECT_EQ(waited > 0s, c.waits);
    if (c.waits) {
        EXPECT_GE(waited, 10s); // left alone for the quiet time, or given up after a few
        EXPECT_LE(waited, 40s);
    }
    watch.Stop();
    ::close(fd);
    if (game >= 0)
        ::close(game);
}

using enum files::WriteWatch::HeldOpen;
INSTANTIATE_TEST_SUITE_P(
    Table, WatchStart,
    testing::Values(Start{"leased", true, false, Refuse, false, true, false},
                    Start{"held_open_refused", true, true, Refuse, false, false, false},
                    Start{"held_open_waited_for", true, true, WaitForQuiet, false, true, true},
                    Start{"held_open_and_written", true, true, WaitForQuiet, true, false, true},
                    Start{"no_leases_waited_for", false, false, Refuse, false, true, true},
                    Start{"no_leases_and_written", false, false, Refuse, true, false, true}),
    [](const auto &row) { return std::string(row.param.name); });

enum class Operation
{
    Move,   // one replay across file systems
    Batch,  // three replays across file systems, the one saved in the middle
    Backup, // the save copied to its backup, replacing it
};

struct Race
{
    const char *name;
    GameSaver::Way way;
    std::chrono::microseconds longestPause;
    Operation operation;
    bool leases = true; // else the file system takes none, as FUSE and network shares
};

void PrintTo(const Race &race, std::ostream *os)
{
    *os << race.name;
}

// What a run left, counted over all runs.
struct Tally
{
    int done = 0;    // moved, or copied
    int refused = 0; // reported as failed
    int torn = 0;    // a file named by the program that is no whole save
    int lost = 0;    // a save kept by the game found nowhere
    int falseSuccesses = 0;
    int movedInUse = 0; // moved while the game held it open
    int leftovers = 0;  // files of ours left in a folder
};

std::ostream &operator<<(std::ostream &os, const Tally &tally)
{
    return os << tally.done << " done, " << tally.refused << " refused, " << tally.torn << " torn, "
              << tally.lost << " lost, " << tally.falseSuccesses << " false successes, "
              << tally.movedInUse << " moved in use, " << tally.leftovers << " left over";
}

constexpr int kRuns = 200;
const std::string kOldBackup = "old backup";

class GameSavingMeanwhile : public testing::TestWithParam<Race>
{
protected:
    // One run: the game saves `b.sr2` (or the save) while the operation runs.
    void Run(Tally &tally)
    {
        const TempDir source(elsewhere.value_or(fs::temp_directory_path().string()));
        const TempDir target;
        const Race &race = GetParam();
        for (const char *name : {"a.sr2", "c.sr2"})
            source.Write(name, name);
        const std::string saved = source.Write("b.sr2", GameSaver::Save(1));
        source.Write("b.sr2.BAK.MOKRN", kOldBackup);
        const ScopedValue<bool> noLeases(files::Faults().noLeases, !race.leases);
        GameSaver saver(saved, race.way, race.longestPause);
        saver.WaitUntilSaving();
        const bool done = Operate(race.operation, source, target);
        saver.Stop();
        done ? ++tally.done : ++tally.refused;

        const std::string result = race.operation == Operation::Backup
                                       ? source.Read("b.sr2.BAK.MOKRN")
                                       : (done ? target : source).Read("b.sr2");
        const std::optional<std::uint32_t> whole = GameSaver::WholeSave(result);
        if (race.operation == Operation::Backup) {
            tally.torn += done && !whole;
            tally.falseSuccesses += !done && result != kOldBackup;
        } else {
            tally.torn += !whole;
            // Without a lease a game holding the replay open is not seen: a save it writes
            // between the last look at the source and its removal is lost, as with any file
            // manager there; what is named is still whole, and nothing is claimed falsely.
            const bool unseen = !race.leases && race.way == GameSaver::Way::HeldOpen;
            tally.lost += whole && *whole < saver.LastKeptSave() && !unseen;
            tally.movedInUse += done && race.leases && race.way == GameSaver::Way::HeldOpen;
            tally.falseSuccesses +=
                done == fs::exists(saved) || done != fs::exists(target.File("b.sr2"));
        }
        if (race.operation == Operation::Batch)
            tally.falseSuccesses +=
                target.Read("a.sr2") != "a.sr2" || target.Read("c.sr2") != "c.sr2";
        for (const TempDir *folder : {&source, &target})
            for (const std::string &name : folder->Names())
                tally.leftovers += files::ParseOwnName(name).has_value();
        files::TakeNotices();
    }

    static bool Operate(Operation operation, const TempDir &source, const TempDir &target)
    {
        switch (operation) {
        case Operation::Move:
            return files::MoveNoReplace(source.File("b.sr2"), target.File("b.sr2"));
        case Operation::Batch: {
            files::MoveBatch batch;
            for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
                batch.Add(source.File(name), target.File(name));
            return batch.Finish()[1].moved;
        }
        case Operation::Backup:
            return CopyFileA(source.File("b.sr2").c_str(), source.File("b.sr2.BAK.MOKRN").c_str(),
                             FALSE);
        }
        return false;
    }

    const std::optional<std::string> elsewhere = AnotherFileSystem();
    // Where the machine has a single file system, moves copy as across two.
    const ScopedValue<bool> acrossFileSystems{files::Faults().forceCopy, !elsewhere};
    // A save held open is backed up once left alone this long: shorter than a second, so
    // that hundreds of runs take seconds, longer than the clock's step that stamps files.
    const ScopedValue<long> quietTime{files::Faults().quietMs, 10};
};

// Hundreds of runs of each kind: nothing torn, nothing lost, no success that did not happen,
// nothing of ours left behind.
TEST_P(GameSavingMeanwhile, NothingTornNothingLostNothingFalse)
{
    Tally tally;
    for (int run = 0; run < kRuns; ++run)
        Run(tally);
    EXPECT_EQ(tally.torn, 0) << tally;
    EXPECT_EQ(tally.lost, 0) << tally;
    EXPECT_EQ(tally.falseSuccesses, 0) << tally;
    EXPECT_EQ(tally.movedInUse, 0) << tally;
    EXPECT_EQ(tally.leftovers, 0) << tally;
    RecordProperty("tally", testing::PrintToString(tally));
}

using enum GameSaver::Way;
INSTANTIATE_TEST_SUITE_P(
    Stress, GameSavingMeanwhile,
    testing::Values(
        Race{"move_held_open", HeldOpen, 0us, Operation::Move},
        Race{"move_held_open_with_pauses", HeldOpen, 3000us, Operation::Move},
        Race{"move_saved_by_name", ByName, 3000us, Operation::Move},
        Race{"move_one_save_by_name", OnceByName, 2000us, Operation::Move},
        Race{"batch_held_open", HeldOpen, 0us, Operation::Batch},
        Race{"batch_held_open_with_pauses", HeldOpen, 3000us, Operation::Batch},
        Race{"batch_saved_by_name", ByName, 3000us, Operation::Batch},
        Race{"batch_one_save_by_name", OnceByName, 2000us, Operation::Batch},
        Race{"backup_held_open", HeldOpen, 0us, Operation::Backup},
        Race{"backup_held_open_with_pauses", HeldOpen, 3000us, Operation::Backup},
        Race{"backup_saved_by_name", ByName, 3000us, Operation::Backup},
        Race{"backup_one_save_by_name", OnceByName, 2000us, Operation::Backup},
        Race{"backup_held_open_left_alone_at_times", HeldOpen, 40000us, Operation::Backup},
        Race{"move_without_leases_saved_by_name", ByName, 40000us, Operation::Move, false},
        Race{"move_without_leases_held_open", HeldOpen, 40000us, Operation::Move, false},
        Race{"batch_without_leases_one_save_by_name", OnceByName, 2000us, Operation::Batch, false},
        Race{"backup_without_leases_saved_by_name", ByName, 40000us, Operation::Backup, false}),
    [](const auto &row) { return std::string(row.param.name); });

} // namespace
