// The program killed (kill -9) at every step of a move, a backup and a settings write: each
// file stands whole under a visible name in at least one place, and once the next start has
// swept the folders, nothing of ours is left hidden.
#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/moves.h"
#include "os/own_files.h"
#include "os/sweep.h"
#include "os/trash.h"
#include "win/fileapi.h"
#include "win/profile.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

// A file counts as whole when it equals one of these texts, so one cut short, or mixed from two of
// them, matches none.
const std::string kReplay(200000, 'r');
const std::string kNewSave(150000, 'n');
const std::string kOldBackup = "old backup";
const std::string kOldSettings = "[Config]\r\nSr2Dir=/old\r\n";
const std::string kNewSettings = "[Config]\r\nSr2Dir=/new\r\n";

// Made afresh for each kill, so what one round leaves behind cannot help or spoil the next.
struct Folders
{
    TempDir source;
    TempDir target;
};

// One row of the table: how the folders are filled, what is then run under which faults, and what
// may and must be found in them after a kill.
struct Operation
{
    const char *name;
    files::FaultInjection faults;
    std::function<void(const Folders &)> prepare;
    std::function<void(const Folders &)> run;
    // Every name that may stand visibly in either folder, with each content it may hold.
    std::map<std::string, std::set<std::string>> allowed;
    // The names that must stand in at least one of them.
    std::set<std::string> required;
};

void PrintTo(const Operation &operation, std::ostream *os)
{
    *os << operation.name;
}

// The file has the same name in both folders, so one entry in the allowed names covers source and
// target, and it may stand in both at once.
void Move(const Folders &folders)
{
    MoveFileA(folders.source.File("a.sr2").c_str(), folders.target.File("a.sr2").c_str());
}

const char *const kBatch[] = {"a.sr2", "b.sr2", "c.sr2"};

// A kill may leave some of the three moved and others not. That is allowed, as each name has to
// stand in just one of the folders.
void MoveThree(const Folders &folders)
{
    files::MoveBatch batch;
    for (const char *name : kBatch)
        batch.Add(folders.source.File(name), folders.target.File(name));
    batch.Finish();
}

void Backup(const Folders &folders)
{
    // FALSE lets the copy replace an existing file; with TRUE the backup already there would make
    // it fail.
    CopyFileA(folders.target.File("SR2_SAVE.DAT").c_str(),
              folders.target.File("SR2_SAVE.DAT.BAK.MOKRN").c_str(), FALSE);
}

void WriteSettings(const Folders &folders)
{
    WritePrivateProfileStringA("Config", "Sr2Dir", "/new",
                               folders.target.File("mokeran.ini").c_str());
}

void PrepareReplay(const Folders &folders)
{
    folders.source.Write("a.sr2", kReplay);
}

void PrepareReplays(const Folders &folders)
{
    for (const char *name : kBatch)
        folders.source.Write(name, kReplay);
}

// With an old backup in place the copy has something to replace, so a kill can show whether the
// old one lasts until the new one is whole.
void PrepareSave(const Folders &folders)
{
    folders.target.Write("SR2_SAVE.DAT", kNewSave);
    folders.target.Write("SR2_SAVE.DAT.BAK.MOKRN", kOldBackup);
}

void PrepareSettings(const Folders &folders)
{
    folders.target.Write("mokeran.ini", kOldSettings);
}

const std::map<std::string, std::set<std::string>> kMoved = {{"a.sr2", {kReplay}}};
const std::map<std::string, std::set<std::string>> kBatchMoved = {
    {"a.sr2", {kReplay}}, {"b.sr2", {kReplay}}, {"c.sr2", {kReplay}}};
// The backup holds the old or the new content, depending on which side of the replacement the kill
// falls. The save is just read, so one content is allowed for it.
const std::map<std::string, std::set<std::string>> kBackedUp = {
    {"SR2_SAVE.DAT", {kNewSave}}, {"SR2_SAVE.DAT.BAK.MOKRN", {kOldBackup, kNewSave}}};
const std::map<std::string, std::set<std::string>> kWritten = {
    {"mokeran.ini", {kOldSettings, kNewSettings}}};

// Designated initialisers must follow the order in which the struct declares its fields, and
// fields left out keep their defaults. EINVAL is what Linux gives for a rename flag that the file
// system does not support.
const Operation kOperations[] = {
    {"move_across_file_systems", {.forceCopy = true}, PrepareReplay, Move, kMoved, {"a.sr2"}},
    {"move_across_file_systems_with_named_temporaries",
     {.forceCopy = true, .noUnnamedFiles = true},
     PrepareReplay,
     Move,
     kMoved,
     {"a.sr2"}},
    {"batch_of_moves_across_file_systems",
     {.forceCopy = true},
     PrepareReplays,
     MoveThree,
     kBatchMoved,
     {"a.sr2", "b.sr2", "c.sr2"}},
    {"move_onto_a_file_system_without_no_replace_renames",
     {.forceCopy = true, .noUnnamedFiles = true, .failRenameNoReplace = EINVAL},
     PrepareReplay,
     Move,
     kMoved,
     {"a.sr2"}},
    {"backup", {}, PrepareSave, Backup, kBackedUp, {"SR2_SAVE.DAT", "SR2_SAVE.DAT.BAK.MOKRN"}},
    {"backup_with_named_temporaries",
     {.noUnnamedFiles = true},
     PrepareSave,
     Backup,
     kBackedUp,
     {"SR2_SAVE.DAT", "SR2_SAVE.DAT.BAK.MOKRN"}},
    {"settings_write", {}, PrepareSettings, WriteSettings, kWritten, {"mokeran.ini"}},
};

// Counts the steps in a run that is left to finish, then repeats the operation once for each step
// and kills it there. This relies on the operation reaching the same steps each time it starts
// from the same files.
class KilledAtEveryStep : public testing::TestWithParam<Operation>
{
protected:
    // How many steps the operation reaches when nothing comes in.
    static int StepsOf(const Operation &operation)
    {
        const Folders folders;
        operation.prepare(folders);
        int steps = 0;
        files::FaultInjection faults = operation.faults;
        faults.atStep = [&](files::Step) { ++steps; };
        // Declared after the counter and so destroyed before it: the callback, which refers to the
        // counter, is out of the global faults by the time the counter goes.
        const ScopedValue guard(files::Faults(), faults);
        operation.run(folders);
        return steps;
    }

    // Every visible file whole and allowed, the required ones there; hidden ones of ours only
    // where `hiddenAllowed`.
    static void ExpectWholeFiles(const Operation &operation, const Folders &folders,
                                 bool hiddenAllowed, int step)
    {
        // Names from both folders are gathered into one set, so a required name may stand in
        // either of them.
        std::set<std::string> found;
        for (const TempDir *dir : {&folders.source, &folders.target}) {
            for (const std::string &name : dir->Names()) {
                if (name.starts_with(".")) {
                    // A hidden file passes only right after the kill, and only under a name that
                    // ParseOwnName accepts. After the sweep each hidden file is a failure.
                    EXPECT_TRUE(hiddenAllowed && files::ParseOwnName(name))
                        << name << " after step " << step;
                    continue;
                }
                found.insert(name);
                const auto allowed = operation.allowed.find(name);
                // The iterator is used on the next line, so an unknown name has to stop here. That
                // ends this helper but not the test, which goes on with the next check.
                ASSERT_NE(allowed, operation.allowed.end()) << name << " after step " << step;
                EXPECT_TRUE(allowed->second.count(dir->Read(name)))
                    << name << " is not whole after step " << step;
            }
        }
        for (const std::string &name : operation.required)
            EXPECT_TRUE(found.count(name)) << name << " is nowhere after step " << step;
    }
};

TEST_P(KilledAtEveryStep, LeavesEachFileWholeAndTheNextStartClearsWhatIsHidden)
{
    const Operation &operation = GetParam();
    const int steps = StepsOf(operation);
    // With no steps counted the loop would not run, and the test would pass without a single kill.
    ASSERT_GT(steps, 2);
    for (int killedAt = 0; killedAt < steps; ++killedAt) {
        const Folders folders;
        operation.prepare(folders);
        // The block runs in a child process, so its change to the global faults ends with it and
        // needs no guard, while its files stay for the parent to check. SIGKILL cannot be caught
        // and runs no destructors, so the child does not remove the folders. The exit is reached
        // only if the kill never came, and then the expectation fails.
        EXPECT_EXIT(
            {
                files::FaultInjection faults = operation.faults;
                int reached = 0;
                faults.atStep = [&](files::Step) {
                    // Steps are numbered from 0: with five counted, the kills fall at 0 to 4. The
                    // comparison uses the number before the increase.
                    if (reached++ == killedAt)
                        std::raise(SIGKILL);
                };
                files::Faults() = faults;
                operation.run(folders);
                std::exit(0);
            },
            testing::KilledBySignal(SIGKILL), "");
        // Judged before the sweep, because the files must be whole already as the kill left them
        // and not through any later repair.
        ExpectWholeFiles(operation, folders, true, killedAt);

        files::SweepFolder(folders.source.Path()); // as the next start does
        files::SweepFolder(folders.target.Path());
        ExpectWholeFiles(operation, folders, false, killedAt);
        // The sweeps must also have left no notice behind.
        EXPECT_TRUE(files::TakeNotices().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KilledAtEveryStep, testing::ValuesIn(kOperations),
                         [](const auto &row) { return std::string(row.param.name); });

// A restore of the save killed at any step, from the trash's link to the copy taking the save's
// place: the save it replaces is in the trash or still in place, never neither.
TEST(KilledDuringARestore, LeavesTheReplacedSaveInTheTrashOrInPlace)
{
    const auto restore = [](const TempDir &game) {
        // The trash comes first and leaves the original in place. In the other order the copy
        // would replace the save before the trash had it.
        files::PutInTrash(game.File("SR2_SAVE.DAT"), files::TrashWay::KeepOriginal);
        CopyFileA(game.File("SR2_SAVE.DAT.BAK.MOKRN").c_str(), game.File("SR2_SAVE.DAT").c_str(),
                  FALSE);
    };
    const auto prepare = [](const TempDir &game) {
        game.Write("SR2_SAVE.DAT", kNewSave);
        game.Write("SR2_SAVE.DAT.BAK.MOKRN", kOldBackup);
    };
    int steps = 0;
    {
        // The inner block takes the counting callback out again and removes its folders before the
        // kills begin.
        const TempDir home, game;
        // The home trash lies under this variable's folder, so the test stays out of the user's
        // own. The guard is declared after the folder, so the variable is put back before the
        // folder is removed.
        const ScopedEnvironment dataHome("XDG_DATA_HOME", home.Path());
        prepare(game);
        // The type is spelt out because a lambda is not itself a std::function, and the two
        // arguments would otherwise give different types for T.
        const ScopedValue<std::function<void(files::Step)>> counting(files::Faults().atStep,
                                                                     [&](files::Step) { ++steps; });
        restore(game);
    }
    ASSERT_GT(steps, 2);
    for (int killedAt = 0; killedAt < steps; ++killedAt) {
        const TempDir home, game;
        const ScopedEnvironment dataHome("XDG_DATA_HOME", home.Path());
        prepare(game);
        EXPECT_EXIT(
            {
                int reached = 0;
                files::Faults().atStep = [&](files::Step) {
                    if (reached++ == killedAt)
                        std::raise(SIGKILL);
                };
                restore(game);
                std::exit(0);
            },
            testing::KilledBySignal(SIGKILL), "");
        // A missing save reads as an empty string, which equals neither content and so fails the
        // check below.
        const std::string save = game.Read("SR2_SAVE.DAT");
        const std::string trashed = home.Path() + "/Trash/files/SR2_SAVE.DAT";
        // Until the copy lands, the new save is still in place and the first half holds.
        // Afterwards the old backup stands there, and that is accepted only if the trash has the
        // replaced save whole.
        EXPECT_TRUE(save == kNewSave ||
                    (save == kOldBackup && TempDir::ReadFile(trashed) == kNewSave))
            << "killed at step " << killedAt;
    }
}

struct Trashing
{
    const char *name;
    files::TrashWay way;
    files::FaultInjection faults;
};

void PrintTo(const Trashing &trashing, std::ostream *os)
{
    *os << trashing.name;
}

class KilledWhileTrashing : public testing::TestWithParam<Trashing>
{
protected:
    // Trashes the save of `game` into the trash of `home`, counting the steps; the program is
    // killed at the step `killedAt`, if any.
    static int Trash(const TempDir &home, const TempDir &game, int killedAt = -1)
    {
        const ScopedEnvironment dataHome("XDG_DATA_HOME", home.Path());
        int reached = 0;
        files::FaultInjection faults = GetParam().faults;
        faults.atStep = [&](files::Step) {
            // With the default of -1 no step matches, as the count starts at 0, so the run goes to
            // its end and returns the full number of steps.
            if (reached++ == killedAt)
                std::raise(SIGKILL);
        };
        // Puts the former faults back on return, so the second use of the trash in the parent runs
        // without those of this row.
        const ScopedValue guard(files::Faults(), faults);
        files::PutInTrash(game.File("SR2_SAVE.DAT"), GetParam().way);
        return reached;
    }
};

// Killed at any step of putting the save in the trash, the next run finds the save in its place
// or in the trash with its info, never neither, and no info of a file that is not there: the
// next use of that trash clears what the kill left.
TEST_P(KilledWhileTrashing, LeavesNoInfoWithoutItsFileOnceTheNextRunUsesTheTrash)
{
    int steps = 0;
    {
        const TempDir home, game;
        game.Write("SR2_SAVE.DAT", kNewSave);
        steps = Trash(home, game);
    }
    ASSERT_GT(steps, 2);
    for (int killedAt = 0; killedAt < steps; ++killedAt) {
        // The third folder holds the file for the second use of the trash, apart from the folder
        // in which the save is judged.
        const TempDir home, game, other;
        game.Write("SR2_SAVE.DAT", kNewSave);
        EXPECT_EXIT(
            {
                Trash(home, game, killedAt);
                std::exit(0);
            },
            testing::KilledBySignal(SIGKILL), "");
        {
            const ScopedEnvironment dataHome("XDG_DATA_HOME", home.Path());
            // This second use has to clear what the kill left. The file has another name than the
            // save, so its entry in the trash cannot be taken for the save's.
            ASSERT_TRUE(files::PutInTrash(other.Write("SR2.CFG", "cfg"), GetParam().way));
        }
        const std::string trash = home.Path() + "/Trash";
        // The trash is new in each round, so the save can be looked for under its plain name, with
        // no number added to avoid a clash.
        const bool trashed = fs::exists(trash + "/files/SR2_SAVE.DAT");
        // When the trash does not have the save, it must still be in its place with its full
        // content.
        EXPECT_TRUE(trashed || game.Read("SR2_SAVE.DAT") == kNewSave) << "killed at " << killedAt;
        if (trashed) {
            EXPECT_EQ(TempDir::ReadFile(trash + "/files/SR2_SAVE.DAT"), kNewSave);
        }
        std::set<std::string> infos, files;
        for (const std::string &name : TempDir::NamesIn(trash + "/info"))
            infos.insert(name);
        // Each file is entered under the name its info must have: SR2.CFG calls for
        // SR2.CFG.trashinfo. Comparing the sets then finds an info without its file as well as a
        // file without its info.
        for (const std::string &name : TempDir::NamesIn(trash + "/files"))
            files.insert(name + ".trashinfo");
        EXPECT_EQ(infos, files) << "killed at " << killedAt;
    }
}

// The last row refuses hard links, so that keeping the original has to work by a copy, with steps
// of its own to be killed at.
INSTANTIATE_TEST_SUITE_P(Table, KilledWhileTrashing,
                         testing::Values(Trashing{"moved", files::TrashWay::Move, {}},
                                         Trashing{
                                             "kept_by_a_link", files::TrashWay::KeepOriginal, {}},
                                         Trashing{"kept_by_a_copy_without_hard_links",
                                                  files::TrashWay::KeepOriginal,
                                                  {.noHardLinks = true}}),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
