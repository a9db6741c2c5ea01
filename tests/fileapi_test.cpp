/*
 * Runs the Windows-style calls CopyFileA, MoveFileA, DeleteFileA and WritePrivateProfileStringA on
 * real files in temporary folders and checks what they leave behind, above all when they fail.
 * Faults are injected through the shared value files::Faults(), which a Faults object sets for the
 * length of a scope, so the order of scopes and checks matters. Two tables drive much of it: one
 * crosses each writing operation with each fault, the other pairs a call with what already stands
 * at the target's name. Causes of failure are read from errno, and counting folder entries shows
 * up stray temporary files.
 */
#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/own_files.h"
#include "win/fileapi.h"
#include "win/profile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Faults = ScopedValue<files::FaultInjection>;

// Both folders are temporary and usually share a file system, so tests that need the copying path
// ask for it with forceCopy.
class MoveFile : public testing::Test
{
protected:
    static bool Move(const std::string &from, const std::string &to)
    {
        // BOOL is an integer type in which any nonzero value means success, hence the comparison
        // with FALSE.
        return MoveFileA(from.c_str(), to.c_str()) != FALSE;
    }

    // directory_iterator skips only "." and "..", so a leftover temporary file with a hidden name
    // is counted too.
    static size_t EntriesIn(const std::string &folder)
    {
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    // A replay moved onto a name the target folder already holds stays, and so does the other.
    void ExpectRefusedOntoAnotherFile() const
    {
        // Uses a name of its own, so it can follow a successful move of a.sr2, and it runs under
        // whatever faults the caller has set. It leaves one more file, b.sr2, in each folder,
        // which later entry counts must allow for.
        const std::string other = source.Write("b.sr2", "mine");
        target.Write("b.sr2", "theirs");
        EXPECT_FALSE(Move(other, target.File("b.sr2")));
        EXPECT_EQ(source.Read("b.sr2"), "mine");
        EXPECT_EQ(target.Read("b.sr2"), "theirs");
    }

    TempDir source;
    TempDir target;
};

TEST_F(MoveFile, MovesWithinOneFileSystem)
{
    // The name's first byte cannot begin a UTF-8 character, so this move works only if names are
    // passed on byte for byte.
    const std::string from = source.Write("\x83\x65.sr2", "replay");
    EXPECT_TRUE(Move(from, target.File("\x83\x65.sr2")));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(target.Read("\x83\x65.sr2"), "replay");
}

TEST_F(MoveFile, NeverReplacesAndFailuresChangeNothing)
{
    // Four moves must fail in turn: onto a taken name, onto itself, from a missing source and into
    // a missing folder. The contents are compared once after all four, so damage done by any of
    // them shows.
    const std::string from = source.Write("a.sr2", "mine");
    target.Write("a.sr2", "theirs");
    EXPECT_FALSE(Move(from, target.File("a.sr2")));
    EXPECT_FALSE(Move(from, from)); // onto itself
    EXPECT_FALSE(Move(source.File("gone.sr2"), target.File("gone.sr2")));
    EXPECT_FALSE(Move(from, target.File("no-folder/a.sr2")));
    EXPECT_EQ(source.Read("a.sr2"), "mine");
    EXPECT_EQ(target.Read("a.sr2"), "theirs");
}

TEST_F(MoveFile, CopyPathKeepsContentModeAndTimeAndLeavesNoTemporaryFile)
{
    // Makes the move copy and then remove the source, as between two file systems, even where a
    // plain rename would do.
    const Faults faults(files::Faults(), {.forceCopy = true});
    const std::string content(200000, 'r');
    const std::string from = source.Write("a.sr2", content);
    // Mode 0440 is unlike what a newly created file usually gets, so finding it on the target
    // shows that it was carried over. The source can still be removed, as that depends on its
    // folder's permissions.
    fs::permissions(from, fs::perms::owner_read | fs::perms::group_read);
    // Two days back, so a time kept from the source cannot be confused with the time of the copy.
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(from, time);

    EXPECT_TRUE(Move(from, target.File("a.sr2")));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(target.Read("a.sr2"), content);
    EXPECT_EQ(fs::status(target.File("a.sr2")).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(fs::last_write_time(target.File("a.sr2")), time);
    // A temporary file left by the copy would be a second entry.
    EXPECT_EQ(EntriesIn(target.Path()), 1u);
    ExpectRefusedOntoAnotherFile();
}

TEST_F(MoveFile, FailureInTheMiddleOfACopyLeavesTheSourceWholeAndNoPartialFile)
{
    // The fault strikes after 70000 of the 200000 bytes, when part of the content has been written
    // and part has not.
    const Faults faults(files::Faults(), {.forceCopy = true, .failAfterBytes = 70000});
    const std::string content(200000, 'r');
    const std::string from = source.Write("a.sr2", content);
    EXPECT_FALSE(Move(from, target.File("a.sr2")));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(source.Read("a.sr2"), content);
    // Zero entries rules out both a cut a.sr2 and a forgotten temporary file.
    EXPECT_EQ(EntriesIn(target.Path()), 0u);
}

TEST_F(MoveFile, MovesAcrossFileSystemsForReal)
{
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    // Resolved against the working directory, to get a folder on a disk other than the one behind
    // /dev/shm.
    const std::string local = fs::absolute("move-across-test").string();
    fs::create_directory(local);
    // Zeroed first, so if both stat calls fail the device numbers are equal and the test is
    // skipped.
    struct stat shm = {}, here = {};
    ::stat("/dev/shm", &shm);
    ::stat(local.c_str(), &here);
    // Equal device numbers mean one file system, where a rename would succeed and the crossing
    // would go untested.
    if (shm.st_dev == here.st_dev) {
        fs::remove_all(local);
        GTEST_SKIP() << "/dev/shm and the build tree share a file system";
    }
    const std::string content(100000, 'x');
    const std::string shmFile = "/dev/shm/mokeran-move-test.sr2";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is moved.
    std::ofstream(shmFile, std::ios::binary) << content;

    // The file goes across and back again, so both directions are tested and the content is
    // compared after two copies.
    EXPECT_TRUE(Move(shmFile, local + "/a.sr2"));
    EXPECT_FALSE(fs::exists(shmFile));
    EXPECT_TRUE(Move(local + "/a.sr2", shmFile));
    EXPECT_EQ(EntriesIn(local), 0u);
    std::ifstream in(shmFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    // The file and the folder lie outside any TempDir, so they are removed by hand.
    fs::remove(shmFile);
    fs::remove_all(local);
}

// An operation that writes `target`, from `source` where it has one.
struct Operation
{
    const char *name;
    std::function<bool(const std::string &source, const std::string &target)> run;
    // The fault table also reads from this whether an old target may exist beforehand, since a
    // move onto one would be refused for that reason and not for the fault.
    bool removesSource;
};

// Each function reports success as a bool and leaves errno for the caller to read.
const Operation kOperations[] = {
    {"CopyFileA_replacing",
     [](const std::string &from, const std::string &to) {
         return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
     },
     false},
    {"MoveFileA_across_file_systems",
     [](const std::string &from, const std::string &to) {
         // Changes one field and leaves the rest as the row set them. Callers run this inside a
         // Faults scope, which confines the flag to the row.
         files::Faults().forceCopy = true; // on top of the row's fault
         return MoveFileA(from.c_str(), to.c_str()) != FALSE;
     },
     true},
    {"settings_writer",
     [](const std::string &, const std::string &to) {
         // Ignores the source. The value differs from the "/old" in the fault table's old target,
         // so a write that went through would be noticed.
         return WritePrivateProfileStringA("Config", "Sr2Dir", "/new", to.c_str()) != FALSE;
     },
     false},
};

struct Fault
{
    const char *name;
    files::FaultInjection faults;
    // The errno value the operation must leave, the same for all three operations.
    int error;
};

void PrintTo(const Operation &operation, std::ostream *os)
{
    *os << operation.name;
}

void PrintTo(const Fault &fault, std::ostream *os)
{
    *os << fault.name;
}

// The limit of 70000 bytes lies below both the 200000 bytes copied or moved and the roughly 100000
// bytes of the old settings file, so it strikes each operation midway. The noUnnamedFiles rows
// repeat a fault where the new file cannot be made without a name. EIO from chmod must fail the
// call, unlike the errors listed for ModeNotKept below.
const Fault kFaults[] = {
    {"disk_full_midway", {.failAfterBytes = 70000}, ENOSPC},
    {"disk_full_midway_without_unnamed_files",
     {.failAfterBytes = 70000, .noUnnamedFiles = true},
     ENOSPC},
    {"no_new_file", {.failCreate = EMFILE}, EMFILE},
    {"no_new_file_without_unnamed_files", {.noUnnamedFiles = true, .failCreate = EMFILE}, EMFILE},
    {"mode_refused_for_a_reason_of_its_own", {.failChmod = EIO}, EIO},
    {"flush_of_the_new_file_fails", {.failFsync = EIO}, EIO},
};

// Two folders for a table of operations: the one each reads from and the one it writes into.
template <class Row> class TwoFolders : public testing::TestWithParam<Row>
{
protected:
    TempDir source;
    TempDir target;
};

using FaultTable = TwoFolders<std::tuple<Operation, Fault>>;

// Whatever fails, the source is whole, the target is the old file or none, nothing is left
// beside them, and the failure is reported with its cause.
TEST_P(FaultTable, LeaveSourceWholeTargetOldAndNothingBeside)
{
    const auto &[operation, fault] = GetParam();
    const std::string content(200000, 's');
    // The header and the entry take 23 bytes and the padding 100000, so the file is 100023 bytes
    // long and a rewrite of it passes the 70000-byte limit.
    const std::string oldTarget = "[Config]\r\nSr2Dir=/old\r\n" + std::string(100000, ';');
    const std::string from = source.Write("a.sr2", content);
    const bool targetExisted = !operation.removesSource; // a move never replaces
    if (targetExisted)
        target.Write("a.sr2", oldTarget);
    // The name is the bare pattern with its X's not filled in; code that used or cleaned up the
    // pattern literally would damage this file.
    target.Write(".mokeran-XXXXXX", "a file named like the temporary files' pattern");

    {
        // The inner block ends the faults before the files are read back and counted.
        const Faults faults(files::Faults(), fault.faults);
        // Cleared so that a value left by an earlier call cannot pass for this operation's error.
        errno = 0;
        EXPECT_FALSE(operation.run(from, target.File("a.sr2")));
        EXPECT_EQ(errno, fault.error);
    }

    EXPECT_EQ(source.Read("a.sr2"), content);
    if (targetExisted)
        EXPECT_EQ(target.Read("a.sr2"), oldTarget);
    else
        EXPECT_FALSE(fs::exists(target.File("a.sr2")));
    EXPECT_EQ(target.Read(".mokeran-XXXXXX"), "a file named like the temporary files' pattern");
    // The pattern file is there in any case, and the old target beside it unless the operation is
    // a move: two entries or one.
    EXPECT_EQ(std::distance(fs::directory_iterator(target.Path()), fs::directory_iterator()),
              targetExisted ? 2 : 1);
    EXPECT_TRUE(files::TakeNotices().empty()); // nothing of ours left behind to tell of
}

// Three operations times six faults give 18 tests, with names such as
// "settings_writer_no_new_file".
INSTANTIATE_TEST_SUITE_P(
    Table, FaultTable, testing::Combine(testing::ValuesIn(kOperations), testing::ValuesIn(kFaults)),
    [](const auto &row) {
        return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
    });

// The pair holds the umask to set and the mode the new file must end up with.
class NewFileMode : public testing::TestWithParam<std::pair<mode_t, mode_t>>
{
};

// A new settings file gets the permission bits the user's umask lets through, as any program's.
TEST_P(NewFileMode, IsWhatTheUmaskLetsThrough)
{
    // The local name umask hides the function, which is why the calls below are written ::umask.
    const auto [umask, mode] = GetParam();
    TempDir folder;
    // The umask applies to the whole process. The temporary folder is made before it changes, and
    // the old value is restored before the assertions, which may leave the test early.
    const mode_t before = ::umask(umask);
    const bool written =
        WritePrivateProfileStringA("Config", "Sr2Dir", "/a", folder.File("mokeran.ini").c_str());
    ::umask(before);
    ASSERT_TRUE(written);
    struct stat st = {};
    ASSERT_EQ(::stat(folder.File("mokeran.ini").c_str(), &st), 0);
    // The mask 07777 drops the file type bits that st_mode also carries and keeps the permission
    // and special bits.
    EXPECT_EQ(st.st_mode & 07777, mode);
}

// Each mode is 0666 with the umask's bits cleared: 0666 without 022 is 0644, and without 077 it is
// 0600.
INSTANTIATE_TEST_SUITE_P(Umasks, NewFileMode,
                         testing::Values(std::pair<mode_t, mode_t>{022, 0644},
                                         std::pair<mode_t, mode_t>{077, 0600},
                                         std::pair<mode_t, mode_t>{0, 0666}));

using ModeNotKept = TwoFolders<std::tuple<Operation, int>>;

// FAT over FUSE keeps no permission bits and says so when asked to set them: not keeping the
// mode there is no failure.
TEST_P(ModeNotKept, WhereTheFileSystemKeepsNoneIsNoFailure)
{
    const auto &[operation, error] = GetParam();
    // This is exactly what the settings writer produces in a new file, so one expectation below
    // serves the copy, the move and the writer alike.
    const std::string from = source.Write("a.sr2", "[Config]\r\nSr2Dir=/new\r\n");
    {
        const Faults faults(files::Faults(), {.failChmod = error});
        EXPECT_TRUE(operation.run(from, target.File("a.sr2")));
    }
    EXPECT_EQ(target.Read("a.sr2"), "[Config]\r\nSr2Dir=/new\r\n");
    // Only a.sr2 may be there; after a refused chmod no temporary file may remain beside it.
    EXPECT_EQ(target.Names().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, ModeNotKept,
                         testing::Combine(testing::ValuesIn(kOperations),
                                          testing::Values(ENOSYS, EPERM, EOPNOTSUPP)),
                         [](const auto &row) {
                             // Turns the error number into its symbol, giving test names such as
                             // "CopyFileA_replacing_EPERM".
                             return std::string(std::get<0>(row.param).name) + "_" +
                                    strerrorname_np(std::get<1>(row.param));
                         });

// A save file that the game writes while it is copied is copied again in its new state, or,
// when it never settles, not copied: the backup is never a cut or mixed one.
TEST(CopyFile, SourceWrittenWhileCopiedIsCopiedAgainOrNotAtAll)
{
    // With 1 the source changes during the first attempt only, so a second one can succeed. With
    // 1000 it changes on each attempt for longer than the copy is willing to retry.
    for (const int times : {1, 1000}) {
        TempDir game;
        const std::string save = game.Write("SR2_SAVE.DAT", std::string(100000, 'o'));
        const std::string backup = game.Write("SR2_SAVE.DAT.BAK.MOKRN", "old backup");
        // This counter and the string below are declared before the Faults object, whose callback
        // refers to them, so they outlive it.
        int reached = 0;
        std::string last;
        // Each time the copy reports its data written, the callback may rewrite the source. For
        // times = 1, the first step finds reached at 0, raises it to 1 and writes "n"; the second
        // finds 1 and leaves the file alone. For 1000, the content grows as "n", "nn", "nnn", so
        // each state differs from the last in size as well.
        const Faults faults(files::Faults(), {.atStep = [&](files::Step step) {
                                if (step == files::Step::Written && reached++ < times)
                                    game.Write("SR2_SAVE.DAT", last = std::string(reached, 'n'));
                            }});
        errno = 0;
        const bool copied = CopyFileA(save.c_str(), backup.c_str(), FALSE);
        EXPECT_EQ(copied, times == 1) << times;
        // The backup holds either the state the game wrote last or its own old content; a mixture
        // of the two would match neither.
        EXPECT_EQ(game.Read("SR2_SAVE.DAT.BAK.MOKRN"), copied ? last : "old backup") << times;
        if (!copied) {
            EXPECT_EQ(errno, EBUSY);
        }
        EXPECT_EQ(game.Names().size(), 2u);
    }
}

TEST_F(MoveFile, OntoAFileSystemWithoutHardLinksRenamesWithoutReplacing)
{
    // Hard links fail when the name is taken, which makes them a way to publish a file without
    // replacing. With them ruled out, the move must still refuse a taken name.
    const Faults faults(files::Faults(), {.forceCopy = true, .noHardLinks = true});
    const std::string from = source.Write("a.sr2", "mine");
    EXPECT_TRUE(Move(from, target.File("a.sr2")));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(target.Read("a.sr2"), "mine");
    EXPECT_EQ(EntriesIn(target.Path()), 1u);
    ExpectRefusedOntoAnotherFile();
    // The moved a.sr2 and the b.sr2 placed by the refusal check, with nothing temporary besides.
    EXPECT_EQ(EntriesIn(target.Path()), 2u);
}

// A real FAT image, where the machine lets the test mount one (root, loop devices, vfat).
TEST_F(MoveFile, ExportsToARealFatFileSystem)
{
    const std::string image = target.File("fat.img");
    const std::string mountPoint = target.File("stick");
    fs::create_directory(mountPoint);
    // The steps are joined by &&, so a missing tool or missing rights at any of them gives a
    // nonzero status and skips the test. The image is a plain 8 MiB file mounted through a loop
    // device.
    const std::string mount = "truncate -s 8M '" + image + "' && mkfs.vfat '" + image +
                              "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mountPoint +
                              "' 2>/dev/null";
    if (std::system(mount.c_str()) != 0)
        GTEST_SKIP() << "no FAT file system can be mounted here";
    const std::string from = source.Write("a.sr2", "replay");
    const bool moved = Move(from, mountPoint + "/a.sr2");
    // The content and the entry count are collected while the image is mounted, because the
    // expectations run after the umount, when the mount point no longer shows them.
    const std::string copied = moved ? TempDir::ReadFile(mountPoint + "/a.sr2") : std::string();
    const size_t entries = EntriesIn(mountPoint);
    EXPECT_EQ(std::system(("umount '" + mountPoint + "'").c_str()), 0);
    EXPECT_TRUE(moved);
    EXPECT_EQ(copied, "replay");
    EXPECT_EQ(entries, 1u);
}

// What stands at the name that CopyFileA writes or DeleteFileA removes.
enum class Standing
{
    Nothing,
    WritableFile,
    ReadOnlyFile,
    Folder
};

enum class Call
{
    CopyReplacing,
    CopyFailingIfThere,
    MoveAcrossFileSystems,
    Delete
};

// One line of the contract: a call, what stands at its target, and the outcome. The missing-source
// flag comes last with a default, so rows that don't need it can omit it.
struct ContractCase
{
    const char *name;
    Call call;
    Standing standing;
    int error; // 0: the call succeeds
    bool sourceMissing = false;
};

// From here on the function hides the enum of the same name, except before "::", where lookup
// ignores functions. Call::Delete therefore still works below, but a plain use of the type would
// have to be written "enum Call".
BOOL Call(Call call, const std::string &from, const std::string &to)
{
    switch (call) {
    case Call::CopyReplacing:
    case Call::CopyFailingIfThere:
        // The last argument asks the copy to fail if the target exists: false for CopyReplacing,
        // true for CopyFailingIfThere.
        return CopyFileA(from.c_str(), to.c_str(), call != Call::CopyReplacing);
    case Call::MoveAcrossFileSystems: {
        // Declared inside this case's braces, so the forced copy covers this one move and not the
        // checks that follow.
        const Faults faults(files::Faults(), {.forceCopy = true});
        return MoveFileA(from.c_str(), to.c_str());
    }
    case Call::Delete:
        // Acts on the target name; the source plays no part in a delete.
        return DeleteFileA(to.c_str());
    }
    return FALSE;
}

void PrintTo(const ContractCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileContract : public testing::TestWithParam<ContractCase>
{
protected:
    // Makes what stands at the target's name; a file there holds "old".
    void Place(Standing standing) const
    {
        if (standing == Standing::Folder)
            fs::create_directory(Target());
        if (standing == Standing::WritableFile || standing == Standing::ReadOnlyFile)
            target.Write("a.sr2", "old");
        // The mode is changed after the content is written, because a read-only file could not be
        // opened for writing by an ordinary user.
        if (standing == Standing::ReadOnlyFile)
            fs::permissions(Target(), fs::perms::owner_read);
    }

    std::string Target() const { return target.File("a.sr2"); }

    TempDir source;
    TempDir target;
};

// A copy takes the source's content, mode and time and replaces only a writable file (or,
// failing if there, nothing); a delete removes only a writable file. A refused call leaves
// what stood there as it was, and neither leaves anything beside the target.
TEST_P(FileContract, ReplacesOrRemovesOnlyAWritableFile)
{
    const ContractCase &c = GetParam();
    const std::string from = source.Write("a.sr2", "new");
    // Mode 0640 differs from the usual 0644 of a new file, so a copy that merely took the default
    // would be noticed.
    fs::permissions(from, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    // Set after the write, which would otherwise move the time to now.
    fs::last_write_time(from, time);
    Place(c.standing);
    // For an absent target this gives the type not_found without throwing, so the comparison after
    // a refused call works for that row too.
    const fs::file_status before = fs::symlink_status(Target());
    if (c.sourceMissing)
        fs::remove(from);

    errno = 0;
    const BOOL done = Call(c.call, from, Target());
    EXPECT_EQ(done != FALSE, c.error == 0);
    if (c.error != 0) {
        // errno is compared only where a failure is expected, since a successful call may leave
        // any value in it.
        EXPECT_EQ(errno, c.error);
    }

    EXPECT_EQ(source.Read("a.sr2"), c.sourceMissing ? "" : "new");
    if (c.error == 0 && c.call == Call::Delete) {
        // symlink_status looks at the name itself, so even a dangling link left there would count
        // as existing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Target())));
    } else if (c.error == 0) {
        EXPECT_EQ(target.Read("a.sr2"), "new");
        EXPECT_EQ(fs::status(Target()).permissions(), fs::status(from).permissions());
        EXPECT_EQ(fs::last_write_time(Target()), time);
    } else {
        EXPECT_EQ(fs::symlink_status(Target()).type(), before.type());
        EXPECT_EQ(fs::symlink_status(Target()).permissions(), before.permissions());
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(target.Read("a.sr2"), "old");
        }
    }
    // The expected count follows from what stands there now, so one check fits a copy, a delete
    // and a refusal: the target alone or an empty folder.
    const bool standsThere = fs::exists(fs::symlink_status(Target()));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.Path()), fs::directory_iterator()),
              standsThere ? 1 : 0);
}

// On Linux, removing or renaming over a file depends on its folder's permissions and not on the
// file's own, so the read-only refusals have to come from the calls themselves. The rows with a
// missing source expect ENOENT even where the target alone would give EACCES, EISDIR or EEXIST.
INSTANTIATE_TEST_SUITE_P(
    Table, FileContract,
    testing::Values(
        ContractCase{"copy_onto_nothing", Call::CopyReplacing, Standing::Nothing, 0},
        ContractCase{"copy_replaces_writable", Call::CopyReplacing, Standing::WritableFile, 0},
        ContractCase{"copy_refuses_read_only", Call::CopyReplacing, Standing::ReadOnlyFile, EACCES},
        ContractCase{"copy_refuses_folder", Call::CopyReplacing, Standing::Folder, EISDIR},
        ContractCase{"copy_if_absent_onto_nothing", Call::CopyFailingIfThere, Standing::Nothing, 0},
        ContractCase{"copy_if_absent_keeps_writable", Call::CopyFailingIfThere,
                     Standing::WritableFile, EEXIST},
        ContractCase{"delete_writable", Call::Delete, Standing::WritableFile, 0},
        ContractCase{"delete_refuses_read_only", Call::Delete, Standing::ReadOnlyFile, EACCES},
        ContractCase{"delete_refuses_folder", Call::Delete, Standing::Folder, EISDIR},
        ContractCase{"delete_nothing", Call::Delete, Standing::Nothing, ENOENT},
        // The source is looked at first, as Windows does: a missing one is a missing file.
        ContractCase{"copy_of_a_missing_source_onto_read_only", Call::CopyReplacing,
                     Standing::ReadOnlyFile, ENOENT, true},
        ContractCase{"copy_of_a_missing_source_onto_a_folder", Call::CopyReplacing,
                     Standing::Folder, ENOENT, true},
        ContractCase{"move_of_a_missing_source_onto_a_file", Call::MoveAcrossFileSystems,
                     Standing::WritableFile, ENOENT, true},
        ContractCase{"move_of_a_missing_source_onto_a_folder", Call::MoveAcrossFileSystems,
                     Standing::Folder, ENOENT, true}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(CopyFile, OntoASymbolicLinkWritesTheFileItPointsTo)
{
    TempDir saves;
    TempDir game;
    const std::string backup = game.Write("SR2_SAVE.DAT.BAK.MOKRN", "backup");
    const std::string realSave = saves.Write("SR2_SAVE.DAT", "current");
    fs::create_symlink(realSave, game.File("SR2_SAVE.DAT"));
    fs::create_symlink(saves.File("SR2.CFG"), game.File("SR2.CFG")); // dangling

    // One link leads to an existing file and the other to a name not yet there; the first copy
    // must replace the content behind the link, the second must create the file.
    EXPECT_TRUE(CopyFileA(backup.c_str(), game.File("SR2_SAVE.DAT").c_str(), FALSE));
    EXPECT_TRUE(CopyFileA(backup.c_str(), game.File("SR2.CFG").c_str(), FALSE));
    // Replacing the name by a rename would turn the link into a regular file, and the real save
    // would keep its old content.
    EXPECT_TRUE(fs::is_symlink(game.File("SR2_SAVE.DAT")));
    EXPECT_TRUE(fs::is_symlink(game.File("SR2.CFG")));
    EXPECT_EQ(saves.Read("SR2_SAVE.DAT"), "backup");
    EXPECT_EQ(saves.Read("SR2.CFG"), "backup");
}

TEST(SettingsWriter, FollowsASymbolicLinkEvenADanglingOne)
{
    TempDir dir;
    // The link's target does not exist yet, so the writer has to create elsewhere.ini and leave
    // the link as it is.
    fs::create_symlink(dir.File("elsewhere.ini"), dir.File("mokeran.ini"));
    EXPECT_TRUE(WritePrivateProfileStringA("Form", "Top", "1", dir.File("mokeran.ini").c_str()));
    EXPECT_TRUE(fs::is_symlink(dir.File("mokeran.ini")));
    EXPECT_EQ(dir.Read("elsewhere.ini"), "[Form]\r\nTop=1\r\n");
}

} // namespace
