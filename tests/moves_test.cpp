#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/moves.h"
#include "os/own_files.h"
#include "os/sweep.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Faults = ScopedValue<files::FaultInjection>;

constexpr int kEveryTime = 1000;

// A replay moved from one folder to another as across file systems (copied, then the source
// removed), with another program coming in at a chosen step.
class CopyingMove : public testing::Test
{
public:
    // A newer run under the source's name: written into the same file, as most programs save,
    // longer each time so that no two states look alike.
    void RewriteInPlace() { source.Write("a.sr2", "newer run" + std::string(++rewrites, '!')); }

    // The source's permissions changed, its content not: only its change time tells.
    void ChangeMode() { fs::permissions(from, fs::perms::group_write, fs::perm_options::add); }

    // A newer run renamed over the source's name, as careful programs save.
    void RenameOver()
    {
        fs::rename(source.Write("a.sr2.new", "newer run" + std::string(++rewrites, '!')), from);
    }

protected:
    ~CopyingMove() override { files::TakeNotices(); }

    // The move, with `action` run the first `times` times `step` is reached.
    bool MoveWith(files::Step step, const std::function<void()> &action, int times = 1,
                  files::FaultInjection faults = {.forceCopy = true})
    {
        int reached = 0;
        faults.atStep = [&](files::Step now) {
            placings += now == files::Step::Placed;
            if (now == step && reached++ < times)
                action();
        };
        const Faults guard(files::Faults(), faults);
        return files::MoveNoReplace(from, to);
    }

    // The one file of ours hidden in the source's folder (the source, moved aside).
    std::string SetAsideSource() const
    {
        for (const std::string &name : source.Names())
            if (name.starts_with(".mokeran-"))
                return source.File(name);
        ADD_FAILURE() << "nothing set aside";
        return {};
    }

    TempDir source;
    TempDir target;
    const std::string from = source.Write("a.sr2", "old run");
    const std::string to = target.File("a.sr2");
    int rewrites = 0;
    int placings = 0; // how often a copy stood under the destination's name
};

struct Race
{
    const char *name;
    files::Step step;
    void (CopyingMove::*change)();
    int times;
    bool moves; // else it fails with EBUSY, the source kept with its last state
    int placings;
};

void PrintTo(const Race &race, std::ostream *os)
{
    *os << race.name;
}

class RaceDuringAMove : public CopyingMove, public testing::WithParamInterface<Race>
{
};

// A source that changes once is copied again and moved in its new state; one that keeps
// changing stays. Either way nothing is lost and nothing of ours is left, and a copy seen to
// be stale before it is placed never stands in the destination.
TEST_P(RaceDuringAMove, MovesTheLastStateOrKeepsTheSource)
{
    const Race &race = GetParam();
    errno = 0;
    const bool moved = MoveWith(
        race.step, [&] { (this->*race.change)(); }, race.times);
    const std::string last = rewrites == 0 ? "old run" : "newer run" + std::string(rewrites, '!');
    EXPECT_EQ(moved, race.moves);
    EXPECT_EQ(placings, race.placings);
    if (race.moves) {
        EXPECT_EQ(target.Read("a.sr2"), last);
        EXPECT_THAT(source.Names(), IsEmpty());
    } else {
        EXPECT_EQ(errno, EBUSY);
        EXPECT_EQ(source.Read("a.sr2"), last);
        EXPECT_THAT(source.Names(), ElementsAre("a.sr2"));
        EXPECT_THAT(target.Names(), IsEmpty());
    }
    EXPECT_THAT(files::TakeNotices(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, RaceDuringAMove,
    testing::Values(Race{"rewritten_in_place_while_copied", files::Step::Written,
                         &CopyingMove::RewriteInPlace, 1, true, 1},
                    Race{"rewritten_in_place_once_the_copy_stands", files::Step::Placed,
                         &CopyingMove::RewriteInPlace, 1, true, 2},
                    Race{"renamed_over_once_the_copy_stands", files::Step::Placed,
                         &CopyingMove::RenameOver, 1, true, 2},
                    Race{"rewritten_in_place_at_every_copy", files::Step::Written,
                         &CopyingMove::RewriteInPlace, kEveryTime, false, 0},
                    Race{"renamed_over_at_every_copy", files::Step::Placed,
                         &CopyingMove::RenameOver, kEveryTime, false, 3},
                    Race{"permissions_changed_once_the_copy_stands", files::Step::Placed,
                         &CopyingMove::ChangeMode, 1, true, 2}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(CopyingMove, NewFileUnderTheSourceNameWhileTheSourceIsSetAsideIsNeverTouched)
{
    EXPECT_TRUE(MoveWith(files::Step::SetAside, [&] { source.Write("a.sr2", "the game's new"); }));
    EXPECT_EQ(source.Read("a.sr2"), "the game's new");
    EXPECT_EQ(target.Read("a.sr2"), "old run");
    EXPECT_THAT(source.Names(), ElementsAre("a.sr2"));
}

TEST_F(CopyingMove, ChangedSourceWhoseNameWasTakenIsKeptVisiblyAndTheCopyTakenBack)
{
    errno = 0;
    EXPECT_FALSE(MoveWith(files::Step::SetAside, [&] {
        TempDir::WriteFile(SetAsideSource(), "rewritten while set aside");
        source.Write("a.sr2", "the game's new");
    }));
    EXPECT_EQ(errno, EBUSY);
    EXPECT_THAT(source.Names(), ElementsAre("a.sr2", "a.sr2.mokeran-kept"));
    EXPECT_EQ(source.Read("a.sr2"), "the game's new");
    EXPECT_EQ(source.Read("a.sr2.mokeran-kept"), "rewritten while set aside");
    EXPECT_THAT(target.Names(), IsEmpty());
    const std::vector<files::Notice> notices = files::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, files::Notice::Kind::Kept);
    EXPECT_EQ(notices[0].path, from);
    EXPECT_EQ(notices[0].keptAs, from + ".mokeran-kept");
}

// A program that opened the source just before it was set aside writes it there, in place,
// within the clock's step (its size and times as they were): the write is seen all the same,
// and the source is moved in its new state, never removed with it.
TEST_F(CopyingMove, AWriteWhileTheSourceIsSetAsideIsSeenThoughItsTimesStayTheSame)
{
    EXPECT_TRUE(MoveWith(files::Step::SetAside, [&] {
        const std::string aside = SetAsideSource();
        struct stat before = {};
        ::stat(aside.c_str(), &before);
        const int game = ::open(aside.c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_EQ(::pwrite(game, "new run", 7, 0), 7);
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        ::futimens(game, times);
        ::close(game);
    }));
    EXPECT_EQ(target.Read("a.sr2"), "new run");
    EXPECT_THAT(source.Names(), IsEmpty());
}

// A replay that another program holds open for writing is not moved, within one file system or
// across two, as Windows moves no file in use; the game's later saves still reach it.
TEST_F(CopyingMove, AReplayHeldOpenForWritingIsNotMoved)
{
    const int game = ::open(from.c_str(), O_WRONLY | O_CLOEXEC);
    for (const bool acrossFileSystems : {false, true}) {
        errno = 0;
        EXPECT_FALSE(MoveWith(files::Step::Placed, [] {}, 1, {.forceCopy = acrossFileSystems}));
        EXPECT_EQ(errno, EBUSY);
    }
    ASSERT_EQ(::pwrite(game, "new run", 7, 0), 7);
    ::close(game);
    EXPECT_EQ(source.Read("a.sr2"), "new run");
    EXPECT_THAT(target.Names(), IsEmpty());
    EXPECT_TRUE(files::MoveNoReplace(from, to)); // once the game has let it go
}

// The source's folder is renamed while the source is set aside in it: the move ends in that
// folder wherever it now is. An unchanged source is removed there; a changed one is put back
// under its name there, visible; nothing of ours stays hidden.
TEST_F(CopyingMove, SourceFolderRenamedWhileTheSourceIsSetAsideKeepsNothingHidden)
{
    const std::string renamed = source.Path() + "-renamed";
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        source.Write("a.sr2", "old run");
        fs::remove(to);
        const bool moved = MoveWith(files::Step::SetAside, [&] {
            const std::string aside = fs::path(SetAsideSource()).filename().string();
            fs::rename(source.Path(), renamed);
            if (changed)
                TempDir::WriteFile(renamed + "/" + aside, "rewritten while set aside");
        });
        const std::vector<std::string> left = TempDir::NamesIn(renamed);
        fs::rename(renamed, source.Path());
        EXPECT_EQ(moved, !changed);
        if (changed) {
            EXPECT_THAT(left, ElementsAre("a.sr2"));
            EXPECT_EQ(source.Read("a.sr2"), "rewritten while set aside");
            EXPECT_THAT(target.Names(), IsEmpty());
        } else {
            EXPECT_THAT(left, IsEmpty());
            EXPECT_EQ(target.Read("a.sr2"), "old run");
        }
        EXPECT_THAT(files::TakeNotices(), IsEmpty());
    }
}

// Where no lease tells of writers, a source rewritten in place while set aside, its size the
// same and its time later, is seen by its time: moved in its new state, never removed with it.
TEST_F(CopyingMove, WithoutLeasesASameSizeRewriteWhileSetAsideIsSeenByItsTime)
{
    files::FaultInjection faults{.forceCopy = true, .noLeases = true, .quietMs = 0};
    EXPECT_TRUE(MoveWith(
        files::Step::SetAside,
        [&] {
            const std::string aside = SetAsideSource();
            TempDir::WriteFile(aside, "new run");
            fs::last_write_time(aside, fs::last_write_time(aside) + std::chrono::seconds(1));
        },
        1, faults));
    EXPECT_EQ(target.Read("a.sr2"), "new run");
    EXPECT_THAT(source.Names(), IsEmpty());
}

// A file system that keeps no locks moves as any other.
TEST_F(CopyingMove, WithoutLocksMovesAsAnyOther)
{
    EXPECT_TRUE(MoveWith(files::Step::Placed, [] {}, 1, {.forceCopy = true, .failFlock = ENOLCK}));
    EXPECT_EQ(target.Read("a.sr2"), "old run");
    EXPECT_THAT(source.Names(), IsEmpty());
}

TEST_F(CopyingMove, SourceLockedByAnotherMoveIsInUse)
{
    const int other = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    errno = 0;
    EXPECT_FALSE(MoveWith(files::Step::Placed, [] {}));
    EXPECT_EQ(errno, EBUSY);
    ::close(other);
    EXPECT_EQ(source.Read("a.sr2"), "old run");
    EXPECT_THAT(target.Names(), IsEmpty());
}

// Faults of a kind of file system, or of a disk, with a name for a table's row.
struct NamedFaults
{
    const char *name;
    files::FaultInjection faults;
};

void PrintTo(const NamedFaults &faults, std::ostream *os)
{
    *os << faults.name;
}

class PlacingAMove : public CopyingMove, public testing::WithParamInterface<NamedFaults>
{
};

// Between the check that the destination's name is free and the placing of the copy, another
// program takes the name: the copy never replaces its file.
TEST_P(PlacingAMove, NeverReplacesAFileThatTookTheNameMeanwhile)
{
    errno = 0;
    EXPECT_FALSE(MoveWith(
        files::Step::Written, [&] { target.Write("a.sr2", "theirs"); }, 1, GetParam().faults));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(target.Read("a.sr2"), "theirs");
    EXPECT_EQ(source.Read("a.sr2"), "old run");
    EXPECT_THAT(target.Names(), ElementsAre("a.sr2"));
    EXPECT_THAT(source.Names(), ElementsAre("a.sr2"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlacingAMove,
    testing::Values(
        NamedFaults{"unnamed_files", {.forceCopy = true}},
        NamedFaults{"named_temporaries", {.forceCopy = true, .noUnnamedFiles = true}},
        NamedFaults{"no_hard_links", {.forceCopy = true, .noHardLinks = true}},
        NamedFaults{"no_no_replace_rename",
                    {.forceCopy = true, .noUnnamedFiles = true, .failRenameNoReplace = EINVAL}}),
    [](const auto &row) { return std::string(row.param.name); });

class WithoutTheNoReplaceFlag : public testing::TestWithParam<int>
{
};

// Where renameat2 knows no RENAME_NOREPLACE, the file system (EINVAL) or the kernel (ENOSYS), a
// hard link still never replaces.
TEST_P(WithoutTheNoReplaceFlag, ALinkStillNeverReplaces)
{
    const int unknown = GetParam();
    TempDir dir;
    const std::string mine = dir.Write("a.sr2", "mine");
    dir.Write("b.sr2", "theirs");
    {
        const Faults faults(files::Faults(), {.failRenameNoReplace = unknown});
        errno = 0;
        EXPECT_FALSE(files::MoveNoReplace(mine, dir.File("b.sr2")));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_TRUE(files::MoveNoReplace(mine, dir.File("c.sr2")));
    }
    {
        const Faults faults(files::Faults(), {.noHardLinks = true, .failRenameNoReplace = unknown});
        errno = 0;
        EXPECT_FALSE(files::MoveNoReplace(dir.File("c.sr2"), dir.File("d.sr2")));
        EXPECT_EQ(errno, EOPNOTSUPP); // no way to place a file without replacing
    }
    EXPECT_THAT(dir.Names(), ElementsAre("b.sr2", "c.sr2"));
    EXPECT_EQ(dir.Read("b.sr2"), "theirs");
    EXPECT_EQ(dir.Read("c.sr2"), "mine");
}

INSTANTIATE_TEST_SUITE_P(Table, WithoutTheNoReplaceFlag, testing::Values(EINVAL, ENOSYS),
                         [](const auto &row) { return row.param == EINVAL ? "EINVAL" : "ENOSYS"; });

struct StuckTemporary
{
    const char *name;
    files::FaultInjection faults;
    bool nameTaken;
    int error;
};

void PrintTo(const StuckTemporary &c, std::ostream *os)
{
    *os << c.name;
}

class TemporaryThatCannotBeRemoved : public CopyingMove,
                                     public testing::WithParamInterface<StuckTemporary>
{
};

// The move fails as a whole; the temporary that stays is told of, and the next sweep takes it.
TEST_P(TemporaryThatCannotBeRemoved, IsToldOfAndSweptLater)
{
    const StuckTemporary &c = GetParam();
    errno = 0;
    EXPECT_FALSE(MoveWith(
        files::Step::Written,
        [&] {
            if (c.nameTaken)
                target.Write("a.sr2", "theirs");
        },
        1, c.faults));
    EXPECT_EQ(errno, c.error);
    EXPECT_EQ(source.Read("a.sr2"), "old run");
    EXPECT_EQ(fs::exists(to), c.nameTaken);
    const std::vector<files::Notice> notices = files::TakeNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, files::Notice::Kind::Left);
    EXPECT_EQ(notices[0].error, EIO);
    EXPECT_TRUE(fs::path(notices[0].path).filename().string().starts_with(".mokeran-"));
    EXPECT_TRUE(fs::exists(notices[0].path));

    files::SweepFolder(target.Path());
    EXPECT_FALSE(fs::exists(notices[0].path));
    EXPECT_EQ(target.Names().size(), c.nameTaken ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, TemporaryThatCannotBeRemoved,
                         testing::Values(StuckTemporary{"after_its_second_name_was_made",
                                                        {.forceCopy = true,
                                                         .noUnnamedFiles = true,
                                                         .failRenameNoReplace = EINVAL,
                                                         .failRemovingTemporary = EIO},
                                                        false,
                                                        EIO},
                                         StuckTemporary{"after_a_failed_placing",
                                                        {.forceCopy = true,
                                                         .noUnnamedFiles = true,
                                                         .failRemovingTemporary = EIO},
                                                        true,
                                                        EEXIST}),
                         [](const auto &row) { return std::string(row.param.name); });

// A replay that is a symbolic link moves as the link itself, its text unchanged; the file it
// points to is never touched.
TEST_F(CopyingMove, SymbolicLinkMovesAsItself)
{
    TempDir saves;
    const std::string run = saves.Write("run.sr2", "the run");
    fs::remove(from);
    fs::create_symlink(run, from);
    fs::create_symlink("../elsewhere/b.sr2", source.File("b.sr2"));
    const Faults faults(files::Faults(), {.forceCopy = true});

    EXPECT_TRUE(files::MoveNoReplace(from, to));
    EXPECT_TRUE(files::MoveNoReplace(source.File("b.sr2"), target.File("b.sr2")));
    EXPECT_THAT(source.Names(), IsEmpty());
    EXPECT_EQ(fs::read_symlink(to), run);
    EXPECT_EQ(fs::read_symlink(target.File("b.sr2")), "../elsewhere/b.sr2");
    EXPECT_EQ(saves.Read("run.sr2"), "the run");

    fs::create_symlink(run, from);
    errno = 0;
    EXPECT_FALSE(files::MoveNoReplace(from, to)); // never onto a name that is taken
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(fs::is_symlink(from));
}

// Three replays moved across file systems in one batch, with the order of the steps watched.
class CopyingBatch : public testing::Test
{
protected:
    CopyingBatch()
    {
        for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
            source.Write(name, std::string("run ") + name);
    }
    ~CopyingBatch() override { files::TakeNotices(); }

    std::vector<files::MoveBatch::Outcome> MoveAll(files::FaultInjection faults = {})
    {
        faults.forceCopy = true;
        faults.atStep = [&](files::Step step) { steps.push_back(step); };
        const Faults guard(files::Faults(), faults);
        files::MoveBatch batch;
        for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
            batch.Add(source.File(name), target.File(name));
        return batch.Finish();
    }

    TempDir source;
    TempDir target;
    std::vector<files::Step> steps;
};

// Every copy is flushed before the first is named, and every copy is named (its folder
// flushed) before the first source is removed; a failing flush of the whole file system falls
// back to a flush of each copy.
TEST_F(CopyingBatch, NamesNoCopyBeforeAllAreFlushedAndRemovesNoSourceBeforeAllAreNamed)
{
    for (const int syncfsError : {0, EIO}) {
        steps.clear();
        const auto outcomes = MoveAll({.failSyncfs = syncfsError});
        ASSERT_EQ(outcomes.size(), 3u);
        for (const auto &outcome : outcomes)
            EXPECT_TRUE(outcome.moved) << syncfsError;
        using enum files::Step;
        EXPECT_THAT(steps,
                    ElementsAre(Created, Created, Created, Written, Written, Written, FolderFlushed,
                                Placed, SetAside, Placed, SetAside, Placed, SetAside));
        EXPECT_THAT(source.Names(), IsEmpty());
        EXPECT_THAT(target.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
        EXPECT_EQ(target.Read("b.sr2"), "run b.sr2");
        for (const char *name : {"a.sr2", "b.sr2", "c.sr2"})
            fs::rename(target.File(name), source.File(name));
    }
}

class FlushThatFails : public CopyingBatch, public testing::WithParamInterface<NamedFaults>
{
};

// A flush that fails, of the copies or of the folder that names them, fails every move it
// concerns: no source is removed, no copy stays.
TEST_P(FlushThatFails, FailsTheMovesAndKeepsTheirSources)
{
    const auto outcomes = MoveAll(GetParam().faults);
    ASSERT_EQ(outcomes.size(), 3u);
    for (const auto &outcome : outcomes) {
        EXPECT_FALSE(outcome.moved);
        EXPECT_EQ(outcome.error, EIO);
    }
    EXPECT_THAT(source.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
    EXPECT_EQ(source.Read("b.sr2"), "run b.sr2");
    EXPECT_THAT(target.Names(), IsEmpty());
    EXPECT_THAT(files::TakeNotices(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, FlushThatFails,
                         testing::Values(NamedFaults{"of_the_copies",
                                                     {.failSyncfs = EIO, .failFsync = EIO}},
                                         NamedFaults{"of_their_folder", {.failFolderSync = EIO}}),
                         [](const auto &row) { return std::string(row.param.name); });

// A failure among the moves of a batch is told in its place and takes nothing from the others;
// a source rewritten while its copy waited is copied again and moved in its new state.
TEST_F(CopyingBatch, TellsEachOutcomeInOrderAndMovesWhatChangedWhileWaitingInItsNewState)
{
    target.Write("b.sr2", "another run");
    files::MoveBatch batch;
    const Faults guard(files::Faults(), {.forceCopy = true});
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2"}) {
        batch.Add(source.File(name), target.File(name));
        EXPECT_EQ(batch.AnyFailed(), name != std::string("a.sr2")) << name;
    }
    source.Write("c.sr2", "newer run c");
    const auto outcomes = batch.Finish();
    ASSERT_EQ(outcomes.size(), 3u);
    EXPECT_TRUE(outcomes[0].moved);
    EXPECT_FALSE(outcomes[1].moved);
    EXPECT_EQ(outcomes[1].error, EEXIST);
    EXPECT_TRUE(outcomes[2].moved);
    EXPECT_EQ(target.Read("c.sr2"), "newer run c");
    EXPECT_EQ(target.Read("b.sr2"), "another run");
    EXPECT_THAT(source.Names(), ElementsAre("b.sr2"));
    EXPECT_FALSE(batch.AnyFailed()); // a new batch
}

// A batch given up before it is finished leaves every source where it was, nothing of its
// copies behind, and no source locked.
TEST_F(CopyingBatch, GivenUpLeavesTheSourcesAndNoCopy)
{
    for (const bool named : {false, true}) {
        {
            const Faults guard(files::Faults(), {.forceCopy = true, .noUnnamedFiles = named});
            files::MoveBatch batch;
            for (const char *name : {"a.sr2", "b.sr2"})
                batch.Add(source.File(name), target.File(name));
        }
        EXPECT_THAT(source.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
        EXPECT_THAT(target.Names(), IsEmpty()) << named;
    }
    const int fd = ::open(source.File("a.sr2").c_str(), O_RDONLY);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// A batch that keeps its sources copies them within one file system too, all flushed before the
// first is named, never over a file and never a link; a source rewritten while its copy waited
// is copied in its new state.
TEST_F(CopyingBatch, KeepingTheSourcesCopiesRegularFilesWithoutReplacing)
{
    target.Write("b.sr2", "another run");
    fs::create_symlink(source.File("a.sr2"), source.File("link.sr2"));
    const Faults guard(files::Faults(),
                       {.atStep = [&](files::Step step) { steps.push_back(step); }});
    files::MoveBatch batch({}, files::MoveBatch::Sources::Kept);
    for (const char *name : {"a.sr2", "b.sr2", "c.sr2", "link.sr2"})
        batch.Add(source.File(name), target.File(name));
    source.Write("c.sr2", "newer run c");
    const auto outcomes = batch.Finish();

    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_TRUE(outcomes[0].moved);
    EXPECT_EQ(outcomes[1].error, EEXIST);
    EXPECT_TRUE(outcomes[2].moved);
    EXPECT_EQ(outcomes[3].error, EINVAL);
    EXPECT_THAT(source.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2", "link.sr2"));
    EXPECT_THAT(target.Names(), ElementsAre("a.sr2", "b.sr2", "c.sr2"));
    EXPECT_EQ(target.Read("a.sr2"), "run a.sr2");
    EXPECT_EQ(target.Read("b.sr2"), "another run");
    EXPECT_EQ(target.Read("c.sr2"), "newer run c");
    using enum files::Step;
    EXPECT_THAT(steps, ElementsAre(Created, Created, Written, Written, Created, FolderFlushed,
                                   Placed, Written, FolderFlushed, Placed));
}

} // namespace
