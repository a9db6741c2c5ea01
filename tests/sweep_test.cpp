#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/own_files.h"
#include "os/sweep.h"

#include <fcntl.h>
#include <filesystem>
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
    ~Sweep() override { files::TakeNotices(); }

    TempDir dir;
};

TEST_F(Sweep, RemovesTemporariesAndPutsSetAsideFilesBack)
{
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
    const int writer = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    dir.Write(".mokeran-abc", "not our pattern");
    dir.Write(".mokeran-abc123~", "not our pattern either");
    dir.Write("mokeran-abc123", "visible");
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
    const ScopedValue faults(files::Faults(), {.atStep = [&](files::Step step) {
                                 if (step == files::Step::Locked)
                                     fs::rename(dir.Write("other", "other"), name);
                             }});
    files::SweepFolder(dir.Path());
    EXPECT_THAT(dir.Names(), ElementsAre(".mokeran-abc123"));
    EXPECT_EQ(dir.Read(".mokeran-abc123"), "other");
}

TEST_F(Sweep, FolderThatCannotBeReadIsLeftAlone)
{
    files::SweepFolder(dir.File("gone"));
    EXPECT_THAT(files::TakeNotices(), IsEmpty());
}

} // namespace
