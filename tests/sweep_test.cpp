/*
 * Checks the clean-up of files that a crashed run left in a folder: which names count as the
 * program's own, what SweepFolder does with each, and that it leaves alone what a running copy
 * still uses. The hook files::Faults().atStep lets a test act in the middle of an operation, so
 * races play out the same way every time. Notices gather outside the fixture, and TakeNotices
 * fetches them.
 */
#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/own_files.h"
#include "os/sweep.h"
#include "win/fileapi.h"
#include "win/profile.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct NameCase
{
    const char *name;
    bool ours;
    // Compared only when the name is ours; "(none)" stands for a temporary that carries no
    // original name.
    const char *original; // of a file moved aside
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class OwnName : public testing::TestWithParam<NameCase>
{
};

TEST_P(OwnName, IsOursOnlyInTheExactPattern)
{
    const NameCase &c = GetParam();
    const auto own = files::ParseOwnName(c.name);
    ASSERT_EQ(own.has_value(), c.ours) << c.name;
    if (own) {
        EXPECT_EQ(own->original.value_or("(none)"), c.original) << c.name;
    }
}

// After ".mokeran-" come exactly six letters or digits, then nothing, or a dot and the original
// name. That name may start with a dot, as ".hidden" does, but may not be empty or "..", which is
// what the two refused names ending in dots would give.
INSTANTIATE_TEST_SUITE_P(
    Table, OwnName,
    testing::Values(NameCase{".mokeran-aZ09xy", true, "(none)"},
                    NameCase{".mokeran-aZ09xy.a.sr2", true, "a.sr2"},
                    NameCase{".mokeran-aZ09xy..hidden", true, ".hidden"},
                    NameCase{".mokeran-aZ09x", false, ""}, NameCase{".mokeran-aZ09xyz", false, ""},
                    NameCase{".mokeran-aZ-9xy", false, ""}, NameCase{".mokeran-aZ09xy.", false, ""},
                    NameCase{".mokeran-aZ09xy...", false, ""},
                    NameCase{"mokeran-aZ09xy", false, ""}, NameCase{".Mokeran-aZ09xy", false, ""}));

class Sweep : public testing::Test
{
protected:
    // Runs even after a failed ASSERT, so that notices left by one test do not turn up in the
    // next.
    ~Sweep() override { files::TakeNotices(); }

    TempDir dir;
};

TEST_F(Sweep, RemovesTemporariesAndPutsSetAsideFilesBack)
{
    // Of the three files of ours, the one without an original name is removed, a.sr2 gets its free
    // name back, and b.sr2, whose name is taken by now, is kept under a new one. Only the last is
    // worth a notice.
    dir.Write(".mokeran-abc123", "half a copy");
    dir.Write(".mokeran-abc124.a.sr2", "a replay set aside");
    dir.Write(".mokeran-abc125.b.sr2", "another set aside");
    dir.Write("b.sr2", "a new b");
    files::SweepFolder(dir.Path());
    EXPECT_THAT(dir.Names(), ElementsAre("a.sr2", "b.sr2", "b.sr2.mokeran-kept"));
    EXPECT_EQ(dir.Read("a.sr2"), "a replay set aside");
    EXPECT_EQ(dir.Read("b.sr2"), "a new b");
    EXPECT_EQ(dir.Read("b.sr2.mokeran-kept"), "another set aside");
    const std::vector<files::Notice> notices = files::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, files::Notice::Kind::Kept);
    EXPECT_EQ(notices[0].path, dir.File("b.sr2"));
    EXPECT_EQ(notices[0].keptAs, dir.File("b.sr2.mokeran-kept"));
}

TEST_F(Sweep, TouchesNothingButUnlockedRegularFilesOfOurs)
{
    const std::string inUse = dir.Write(".mokeran-inuse1", "being written");
    // The lock belongs to this open descriptor. The sweep opens the file for itself, so the lock
    // holds it off even within one process, until the close below.
    const int writer = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    dir.Write(".mokeran-abc", "not our pattern");
    dir.Write(".mokeran-abc123~", "not our pattern either");
    dir.Write("mokeran-abc123", "visible");
    // The folder, the link and the FIFO have names in the exact pattern, so only their type can
    // save them. The link leads to a regular file, which a check that follows links would take for
    // one of ours.
    fs::create_directory(dir.File(".mokeran-folder"));
    fs::create_symlink(dir.File("mokeran-abc123"), dir.File(".mokeran-link12"));
    ASSERT_EQ(::mkfifo(dir.File(".mokeran-fifo12").c_str(), 0600), 0);

    files::SweepFolder(dir.Path());
    ::close(writer);
    EXPECT_THAT(dir.Names(), ElementsAre(".mokeran-abc", ".mokeran-abc123~", ".mokeran-fifo12",
                                         ".mokeran-folder", ".mokeran-inuse1", ".mokeran-link12",
                                         "mokeran-abc123"));
    EXPECT_THAT(files::TakeNotices(), IsEmpty());
}

// Between taking a temporary's lock and removing it, another file takes its name: that file
// is not the one locked and stays.
TEST_F(Sweep, NeverRemovesAFileThatTookTheNameAfterTheLock)
{
    const std::string name = dir.Write(".mokeran-abc123", "left by a crash");
    // The rename replaces the name in one step while the sweep holds the lock on the old file, so
    // a removal by name alone would delete the wrong one.
    const ScopedValue faults(files::Faults(), {.atStep = [&](files::Step step) {
                                 if (step == files::Step::Locked)
                                     fs::rename(dir.Write("other", "other"), name);
                             }});
    files::SweepFolder(dir.Path());
    EXPECT_THAT(dir.Names(), ElementsAre(".mokeran-abc123"));
    EXPECT_EQ(dir.Read(".mokeran-abc123"), "other");
}

struct AtWork
{
    const char *name;
    files::FaultInjection faults;
    // The moment within run at which the other copy's sweep takes place.
    files::Step step;
    bool sweepSource; // else the target's folder
    std::function<bool(const std::string &from, const std::string &to)> run;
};

void PrintTo(const AtWork &c, std::ostream *os)
{
    *os << c.name;
}

class SweepWhileAtWork : public Sweep, public testing::WithParamInterface<AtWork>
{
};

// Another copy of the program sweeps the folder in the middle of a write or a move: the files
// of ours at work are locked, and it leaves them be.
TEST_P(SweepWhileAtWork, LeavesTheFilesOfOursAtWorkBe)
{
    const AtWork &c = GetParam();
    TempDir source;
    const std::string from = source.Write("a.sr2", "[Config]\r\nSr2Dir=/new\r\n");
    const std::string to = dir.File("a.sr2");
    dir.Write("a.sr2", "[Config]\r\nSr2Dir=/old\r\n");
    // The target is cleared for the move, since MoveFileA refuses a name that is taken.
    if (c.sweepSource)
        fs::remove(to);
    files::FaultInjection faults = c.faults;
    faults.atStep = [&](files::Step step) {
        if (step == c.step)
            files::SweepFolder(c.sweepSource ? source.Path() : dir.Path());
    };
    {
        const ScopedValue guard(files::Faults(), faults);
        EXPECT_TRUE(c.run(from, to));
    }
    // One text fits all three operations: a copy and a move bring it from the source, and the
    // settings write changes the old value to the same one.
    EXPECT_EQ(dir.Read("a.sr2"), "[Config]\r\nSr2Dir=/new\r\n");
    EXPECT_THAT(dir.Names(), ElementsAre("a.sr2"));
    EXPECT_THAT(source.Names(),
                c.sweepSource ? std::vector<std::string>{} : std::vector<std::string>{"a.sr2"});
}

bool Copy(const std::string &from, const std::string &to)
{
    return CopyFileA(from.c_str(), to.c_str(), FALSE);
}

bool Move(const std::string &from, const std::string &to)
{
    return MoveFileA(from.c_str(), to.c_str());
}

bool WriteSettings(const std::string &, const std::string &to)
{
    return WritePrivateProfileStringA("Config", "Sr2Dir", "/new", to.c_str());
}

// The faults steer the work onto the paths where a sweep could do harm: the copy is written under
// a name that the sweep can find, and the move copies although both folders may share a file
// system.
INSTANTIATE_TEST_SUITE_P(
    Table, SweepWhileAtWork,
    testing::Values(
        AtWork{"copy_being_written", {.noUnnamedFiles = true}, files::Step::Written, false, Copy},
        AtWork{
            "settings_file_about_to_take_its_name", {}, files::Step::Named, false, WriteSettings},
        AtWork{"moved_replay_set_aside", {.forceCopy = true}, files::Step::SetAside, true, Move}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(Sweep, FolderThatCannotBeReadIsLeftAlone)
{
    files::SweepFolder(dir.File("gone"));
    EXPECT_THAT(files::TakeNotices(), IsEmpty());
}

} // namespace
