/*
 * Drives the main window's backup and restore commands on a folder of real files and checks the
 * message boxes, the files left behind and the FBackedUp flag. A test lays out the files with
 * StartOn, queues the answers to the questions it expects, starts a command, then compares boxes
 * and FolderNow with what should have come of it. The scenario table covers the plain cases; the
 * single tests after it add trash, permissions, links, a full disk, cancelling and a folder that
 * disappears. The last tests check when closing the window after an import asks a question.
 */
#include "MainFormFixture.h"
#include "Seams.h"
#include "os/files.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "win/winuser.h"

#include <QProgressDialog>
#include <QStringList>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>; // name -> content; "<dir>" for a folder

// Stands in the content's place both when files are laid out and when they are read back, so no
// test file may have this text as its real content.
const char *const kDir = "<dir>";

const QString kAskBackup = QStringLiteral("セーブデータ・設定データをバックアップしますか？");
const QString kAskReplace = QStringLiteral(
    "既存のバックアップを置き換えますか？\r\n(「いいえ」の場合は、バックアップされません。)");
const QString kNoBackup = QStringLiteral("バックアップされていません。");
const QString kAskRestore = QStringLiteral("セーブデータ・設定データをリストアしますか？");
const QString kAskDelete = QStringLiteral("古いバックアップを削除しますか？");
const QString kNothingBackedUp =
    QStringLiteral("セーブデータ・設定データを1つもバックアップできませんでした。");

// The box for a run in which no copy failed. The entries come in a fixed order, SR2.CFG,
// SR2_SAVE.DAT, SG_RALLY2CAR, and name the game files in upper case even where the file on disk is
// spelt otherwise. A run with a failed copy gives a Warning instead, whose text the tests spell
// out.
RecordedBox BackedUp(const char *entries)
{
    return Info(QString::fromUtf8(entries) + QStringLiteral("をバックアップしました。"));
}
RecordedBox Restored(const char *entries)
{
    return Info(QString::fromUtf8(entries) + QStringLiteral("をリストアしました。"));
}

class SaveData : public MainFormFixture
{
protected:
    // Puts the files in place before the window starts on the folders. It adds to the folder and
    // overwrites by name but does not empty it, so files from an earlier call in the same test
    // remain.
    void StartOn(const Files &files)
    {
        for (const auto &[name, content] : files) {
            if (content == kDir)
                fs::create_directory(sr2.File(name));
            else
                sr2.Write(name, content);
        }
        StartOnFolders();
    }

    Files FolderNow() const { return FilesIn(sr2.Path()); }

    // Reads one level only: a subfolder appears as kDir, without its contents. The directory
    // iterator gives entries in no particular order; the map sorts them by name, so two snapshots
    // can be compared directly.
    static Files FilesIn(const std::string &folder)
    {
        Files files;
        for (const auto &entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            files[name] = entry.is_directory() ? kDir : TempDir::ReadFile(entry.path());
        }
        return files;
    }
};

struct Scenario
{
    const char *name;
    // True clicks btnRestore, false btnBackup.
    bool restore;
    Files before;
    // One answer for each question, in the order asked. Boxes that only inform or warn take none:
    // backup_replaces_on_yes expects three boxes but queues two answers.
    std::deque<int> answers;
    std::vector<RecordedBox> boxes;
    // The whole folder, not just the files of interest, so a stray temporary file left by a copy
    // fails the comparison too.
    Files after;
    // The FBackedUp expected at the end. One failed copy keeps it false even if another succeeded,
    // as in backup_beside_a_folder_named_like_the_backup, where SG_RALLY2CAR is copied and SR2.CFG
    // is not.
    bool backedUp;
};

void PrintTo(const Scenario &s, std::ostream *os)
{
    *os << s.name;
}

class SaveDataScenario : public SaveData, public testing::WithParamInterface<Scenario>
{
};

// Uses click() on the button rather than calling its handler, so the row also fails if the button
// is disabled or not connected.
TEST_P(SaveDataScenario, AsksCopiesAndReportsInOrder)
{
    const Scenario &s = GetParam();
    StartOn(s.before);
    answers = s.answers;
    if (s.restore)
        form->btnRestore->click();
    else
        form->btnBackup->click();
    EXPECT_EQ(boxes, s.boxes);
    EXPECT_EQ(FolderNow(), s.after);
    EXPECT_EQ(form->FBackedUp, s.backedUp);
    // An answer left over means that an expected question was never asked.
    EXPECT_TRUE(answers.empty());
}

const Files kGame = {{"SR2.CFG", "cfg"}, {"SR2_SAVE.DAT", "save"}, {"SG_RALLY2CAR", "car"}};
// What a backup makes of kGame, and also what a restore makes of kOldGameNewBackups when the
// backups are kept.
const Files kGameAndBackups = {{"SR2.CFG", "cfg"},
                               {"SR2_SAVE.DAT", "save"},
                               {"SG_RALLY2CAR", "car"},
                               {"SR2.CFG.BAK.MOKRN", "cfg"},
                               {"SR2_SAVE.DAT.BAK.MOKRN", "save"},
                               {"SG_RALLY2CAR.BAK.MOKRN", "car"}};
// Game files and backups differ in content, so the result shows which way a copy went: a restore
// turns SR2.CFG into "cfg", a backup turns SR2.CFG.BAK.MOKRN into "old cfg".
const Files kOldGameNewBackups = {{"SR2.CFG", "old cfg"},
                                  {"SR2_SAVE.DAT", "old save"},
                                  {"SG_RALLY2CAR", "old car"},
                                  {"SR2.CFG.BAK.MOKRN", "cfg"},
                                  {"SR2_SAVE.DAT.BAK.MOKRN", "save"},
                                  {"SG_RALLY2CAR.BAK.MOKRN", "car"}};

// SR2.CFG's backup decides what is asked. Only if it exists does a backup ask before replacing; an
// old SR2_SAVE.DAT backup alone is overwritten without a question. A restore without it says that
// there is no backup and stops, even if the other two are there. Names match in any case, the
// exact spelling first: with SR2.CFG "new", sr2.cfg "other" and Sr2.Cfg.bak.mokrn "old", the
// content "new" goes into Sr2.Cfg.bak.mokrn, and no second backup appears beside it.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveDataScenario,
    testing::Values(
        Scenario{"backup_all_three",
                 false,
                 kGame,
                 {IDYES},
                 {Question(kAskBackup), BackedUp("[ SR2.CFG ][ SR2_SAVE.DAT ][ SG_RALLY2CAR ]")},
                 kGameAndBackups,
                 true},
        Scenario{"backup_of_an_empty_folder_warns",
                 false,
                 {},
                 {IDYES},
                 {Question(kAskBackup), Warning(kNothingBackedUp)},
                 {},
                 false},
        Scenario{"backup_without_cfg",
                 false,
                 {{"SR2_SAVE.DAT", "save"}, {"SG_RALLY2CAR", "car"}},
                 {IDYES},
                 {Question(kAskBackup), BackedUp("[ SR2_SAVE.DAT ][ SG_RALLY2CAR ]")},
                 {{"SR2_SAVE.DAT", "save"},
                  {"SG_RALLY2CAR", "car"},
                  {"SR2_SAVE.DAT.BAK.MOKRN", "save"},
                  {"SG_RALLY2CAR.BAK.MOKRN", "car"}},
                 true},
        Scenario{"backup_answered_no", false, kGame, {IDNO}, {Question(kAskBackup)}, kGame, false},
        Scenario{"backup_keeps_the_old_one_on_no",
                 false,
                 {{"SR2.CFG", "new"}, {"SR2.CFG.BAK.MOKRN", "old"}},
                 {IDYES, IDNO},
                 {Question(kAskBackup), Question(kAskReplace, MB_ICONWARNING)},
                 {{"SR2.CFG", "new"}, {"SR2.CFG.BAK.MOKRN", "old"}},
                 false},
        Scenario{
            "backup_replaces_on_yes",
            false,
            {{"SR2.CFG", "new"}, {"SR2.CFG.BAK.MOKRN", "old"}, {"SR2_SAVE.DAT.BAK.MOKRN", "old"}},
            {IDYES, IDYES},
            {Question(kAskBackup), Question(kAskReplace, MB_ICONWARNING), BackedUp("[ SR2.CFG ]")},
            {{"SR2.CFG", "new"}, {"SR2.CFG.BAK.MOKRN", "new"}, {"SR2_SAVE.DAT.BAK.MOKRN", "old"}},
            true},
        Scenario{"backup_replaces_other_backups_without_asking",
                 false,
                 {{"SR2_SAVE.DAT", "new"}, {"SR2_SAVE.DAT.BAK.MOKRN", "old"}},
                 {IDYES},
                 {Question(kAskBackup), BackedUp("[ SR2_SAVE.DAT ]")},
                 {{"SR2_SAVE.DAT", "new"}, {"SR2_SAVE.DAT.BAK.MOKRN", "new"}},
                 true},
        Scenario{"backup_beside_a_folder_named_like_the_backup",
                 false,
                 {{"SR2.CFG", "cfg"}, {"SR2.CFG.BAK.MOKRN", kDir}, {"SG_RALLY2CAR", "car"}},
                 {IDYES},
                 {Question(kAskBackup),
                  Warning(QStringLiteral("[ SG_RALLY2CAR ]をバックアップしました。\r\n"
                                         "[ SR2.CFG ]をバックアップできませんでした。"
                                         "同じ名前のフォルダーがあります。"))},
                 {{"SR2.CFG", "cfg"},
                  {"SR2.CFG.BAK.MOKRN", kDir},
                  {"SG_RALLY2CAR", "car"},
                  {"SG_RALLY2CAR.BAK.MOKRN", "car"}},
                 false},
        Scenario{"restore_without_cfg_backup",
                 true,
                 {{"SR2_SAVE.DAT.BAK.MOKRN", "save"}, {"SG_RALLY2CAR.BAK.MOKRN", "car"}},
                 {},
                 {Info(kNoBackup)},
                 {{"SR2_SAVE.DAT.BAK.MOKRN", "save"}, {"SG_RALLY2CAR.BAK.MOKRN", "car"}},
                 false},
        Scenario{"restore_all_and_delete",
                 true,
                 kOldGameNewBackups,
                 {IDYES, IDYES},
                 {Question(kAskRestore), Restored("[ SR2.CFG ][ SR2_SAVE.DAT ][ SG_RALLY2CAR ]"),
                  Question(kAskDelete)},
                 kGame,
                 true},
        Scenario{
            "restore_without_save_backup_deletes_only_what_came_back",
            true,
            {{"SR2.CFG", "old"},
             {"SR2_SAVE.DAT", "old"},
             {"SR2.CFG.BAK.MOKRN", "cfg"},
             {"SG_RALLY2CAR.BAK.MOKRN", "car"}},
            {IDYES, IDYES},
            {Question(kAskRestore), Restored("[ SR2.CFG ][ SG_RALLY2CAR ]"), Question(kAskDelete)},
            {{"SR2.CFG", "cfg"}, {"SR2_SAVE.DAT", "old"}, {"SG_RALLY2CAR", "car"}},
            true},
        Scenario{"restore_keeping_the_backups",
                 true,
                 kOldGameNewBackups,
                 {IDYES, IDNO},
                 {Question(kAskRestore), Restored("[ SR2.CFG ][ SR2_SAVE.DAT ][ SG_RALLY2CAR ]"),
                  Question(kAskDelete)},
                 kGameAndBackups,
                 true},
        Scenario{"restore_answered_no",
                 true,
                 kOldGameNewBackups,
                 {IDNO},
                 {Question(kAskRestore)},
                 kOldGameNewBackups,
                 false},
        // Wine finds the game's files whatever their case, and so does the program: the exact
        // name first, a backup named after its game file's own spelling.
        Scenario{"backup_of_files_in_lower_case",
                 false,
                 {{"sr2.cfg", "cfg"}, {"sr2_save.dat", "save"}, {"sg_rally2car", "car"}},
                 {IDYES},
                 {Question(kAskBackup), BackedUp("[ SR2.CFG ][ SR2_SAVE.DAT ][ SG_RALLY2CAR ]")},
                 {{"sr2.cfg", "cfg"},
                  {"sr2_save.dat", "save"},
                  {"sg_rally2car", "car"},
                  {"sr2.cfg.BAK.MOKRN", "cfg"},
                  {"sr2_save.dat.BAK.MOKRN", "save"},
                  {"sg_rally2car.BAK.MOKRN", "car"}},
                 true},
        Scenario{
            "backup_replaces_a_backup_spelt_otherwise",
            false,
            {{"SR2.CFG", "new"}, {"sr2.cfg", "other"}, {"Sr2.Cfg.bak.mokrn", "old"}},
            {IDYES, IDYES},
            {Question(kAskBackup), Question(kAskReplace, MB_ICONWARNING), BackedUp("[ SR2.CFG ]")},
            {{"SR2.CFG", "new"}, {"sr2.cfg", "other"}, {"Sr2.Cfg.bak.mokrn", "new"}},
            true},
        Scenario{
            "restore_onto_the_game_files_own_names",
            true,
            {{"sr2.cfg", "old"}, {"SR2.CFG.BAK.MOKRN", "cfg"}, {"sr2_save.dat.bak.mokrn", "save"}},
            {IDYES, IDYES},
            {Question(kAskRestore), Restored("[ SR2.CFG ][ SR2_SAVE.DAT ]"), Question(kAskDelete)},
            {{"sr2.cfg", "cfg"}, {"sr2_save.dat", "save"}},
            true},
        Scenario{
            "restore_in_which_every_copy_fails_warns_and_asks_nothing_more",
            true,
            {{"SR2.CFG", kDir}, {"SR2.CFG.BAK.MOKRN", "cfg"}},
            {IDYES},
            {Question(kAskRestore), Warning(QStringLiteral("[ SR2.CFG ]をリストアできませんでした。"
                                                           "同じ名前のフォルダーがあります。"))},
            {{"SR2.CFG", kDir}, {"SR2.CFG.BAK.MOKRN", "cfg"}},
            false}),
    [](const auto &param) { return std::string(param.param.name); });

struct TrashCase
{
    const char *name;
    // False puts a plain file at the trash's path, so that no folder can be made there.
    bool trashUsable;
    Files folderAfter;
    // Not compared when trashUsable is false, and left empty in that row.
    Files trashAfter;
};

void PrintTo(const TrashCase &c, std::ostream *os)
{
    *os << c.name;
}

class RestoreAndTrash : public SaveData, public testing::WithParamInterface<TrashCase>
{
};

// The files a restore replaces go to the desktop's trash first, and the backups it deletes go
// there too; where no trash can be had, each replaced file stays beside as a copy and the
// backups are deleted.
TEST_P(RestoreAndTrash, NothingIsLostForGood)
{
    // Both Yes answers are needed: the first lets the restore replace the game files, the second
    // has the backups deleted, so that each kind of removal is seen in one run.
    StartOn(kOldGameNewBackups);
    const std::string trash = dataHome.Path() + "/Trash";
    if (!GetParam().trashUsable)
        TempDir::WriteFile(trash, "a file where the trash would be");
    answers = {IDYES, IDYES};
    form->btnRestoreClick(nullptr);
    EXPECT_EQ(boxes,
              (std::vector<RecordedBox>{Question(kAskRestore),
                                        Restored("[ SR2.CFG ][ SR2_SAVE.DAT ][ SG_RALLY2CAR ]"),
                                        Question(kAskDelete)}));
    EXPECT_EQ(FolderNow(), GetParam().folderAfter);
    if (GetParam().trashUsable) {
        // A desktop trash keeps the removed files themselves in its "files" folder and the notes
        // on where they came from in "info", so only the first is compared.
        EXPECT_EQ(FilesIn(trash + "/files"), GetParam().trashAfter);
    }
}

// With a trash, all six removed files end up there under their own names and the folder holds just
// the restored game. Without one, the old SR2.CFG stays in the folder as
// SR2.CFG.BAK.MOKRN.BEFORE-RESTORE with "old cfg", while the backup SR2.CFG.BAK.MOKRN itself is
// gone.
INSTANTIATE_TEST_SUITE_P(Table, RestoreAndTrash,
                         testing::Values(TrashCase{"into_the_trash",
                                                   true,
                                                   kGame,
                                                   {{"SR2.CFG", "old cfg"},
                                                    {"SR2_SAVE.DAT", "old save"},
                                                    {"SG_RALLY2CAR", "old car"},
                                                    {"SR2.CFG.BAK.MOKRN", "cfg"},
                                                    {"SR2_SAVE.DAT.BAK.MOKRN", "save"},
                                                    {"SG_RALLY2CAR.BAK.MOKRN", "car"}}},
                                         TrashCase{
                                             "no_trash_to_be_had",
                                             false,
                                             {{"SR2.CFG", "cfg"},
                                              {"SR2_SAVE.DAT", "save"},
                                              {"SG_RALLY2CAR", "car"},
                                              {"SR2.CFG.BAK.MOKRN.BEFORE-RESTORE", "old cfg"},
                                              {"SR2_SAVE.DAT.BAK.MOKRN.BEFORE-RESTORE", "old save"},
                                              {"SG_RALLY2CAR.BAK.MOKRN.BEFORE-RESTORE", "old car"}},
                                             {}}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(SaveData, ReadOnlyGameFileIsNotRestoredAndItsBackupStays)
{
    StartOn(kOldGameNewBackups);
    // Replaces all permission bits, so the file can be read by its owner but no longer written.
    fs::permissions(sr2.File("SR2.CFG"), fs::perms::owner_read);
    answers = {IDYES, IDYES};
    form->btnRestoreClick(nullptr);
    EXPECT_EQ(boxes,
              (std::vector<RecordedBox>{
                  Question(kAskRestore),
                  Warning(QStringLiteral("[ SR2_SAVE.DAT ][ SG_RALLY2CAR ]をリストアしました。\r\n"
                                         "[ SR2.CFG ]をリストアできませんでした。"
                                         "アクセスが拒否されました。")),
                  Question(kAskDelete)}));
    EXPECT_FALSE(form->FBackedUp);
    EXPECT_EQ(FolderNow(), (Files{{"SR2.CFG", "old cfg"},
                                  {"SR2_SAVE.DAT", "save"},
                                  {"SG_RALLY2CAR", "car"},
                                  {"SR2.CFG.BAK.MOKRN", "cfg"}}));
    // The file left in place is not in the trash too.
    EXPECT_EQ(FilesIn(dataHome.Path() + "/Trash/files").count("SR2.CFG"), 0u);
}

// A game file without a backup stays as it is, and out of the trash.
TEST_F(SaveData, GameFileWithoutABackupIsNotPutInTheTrash)
{
    StartOn({{"SR2.CFG", "old cfg"}, {"SR2.CFG.BAK.MOKRN", "cfg"}, {"SR2_SAVE.DAT", "save"}});
    // The No keeps the backup in the folder. The trash then holds only what the restore itself
    // replaced, which is the old SR2.CFG.
    answers = {IDYES, IDNO};
    form->btnRestoreClick(nullptr);
    EXPECT_EQ(FolderNow(),
              (Files{{"SR2.CFG", "cfg"}, {"SR2.CFG.BAK.MOKRN", "cfg"}, {"SR2_SAVE.DAT", "save"}}));
    EXPECT_EQ(FilesIn(dataHome.Path() + "/Trash/files"), (Files{{"SR2.CFG", "old cfg"}}));
}

// A game file that is not there is no failure, whatever stands at its backup's name.
TEST_F(SaveData, MissingGameFileBesideAReadOnlyBackupIsNoFailure)
{
    // SR2_SAVE.DAT has a backup but no game file. With nothing to copy, its read-only backup is
    // not touched, and neither the boxes nor FBackedUp show a failure.
    StartOn({{"SR2.CFG", "cfg"}, {"SG_RALLY2CAR", "car"}, {"SR2_SAVE.DAT.BAK.MOKRN", "old"}});
    fs::permissions(sr2.File("SR2_SAVE.DAT.BAK.MOKRN"), fs::perms::owner_read);
    // One answer is enough: SR2.CFG has no backup yet, so nothing is asked about replacing.
    answers = {IDYES};
    form->btnBackupClick(nullptr);
    EXPECT_EQ(boxes, (std::vector<RecordedBox>{Question(kAskBackup),
                                               BackedUp("[ SR2.CFG ][ SG_RALLY2CAR ]")}));
    EXPECT_TRUE(form->FBackedUp);
}

// A game file kept elsewhere through a link into a folder that is gone (a stick not plugged in)
// cannot be restored: said so, and its backup stays.
TEST_F(SaveData, GameFileLinkedIntoAMissingFolderIsReportedAndItsBackupStays)
{
    StartOn({{"SR2.CFG.BAK.MOKRN", "cfg"}});
    const std::string missing = sr2.File("stick/SR2.CFG");
    // A symbolic link can be made to a target that does not exist. The folder "stick" is never
    // created, so the name SR2.CFG is there but nothing can be written through it.
    fs::create_symlink(missing, sr2.File("SR2.CFG"));
    answers = {IDYES};
    form->btnRestoreClick(nullptr);
    // Nothing was restored, so the question about deleting the backups does not follow.
    EXPECT_EQ(boxes, (std::vector<RecordedBox>{
                         Question(kAskRestore),
                         Warning(QStringLiteral("[ SR2.CFG ]をリストアできませんでした。"
                                                "ファイルが見つかりません。"))}));
    EXPECT_FALSE(form->FBackedUp);
    EXPECT_EQ(sr2.Read("SR2.CFG.BAK.MOKRN"), "cfg");
}

// The file is there when the backup asks and gone when the copying begins. It is then left out of
// the report like a file that was never there, not named as a failure.
TEST_F(SaveData, GameFileThatVanishesAfterTheQuestionIsLeftOut)
{
    StartOn(kGame);
    answers = {IDYES};
    // Removing a file that is already gone returns false without throwing, so the hook may run
    // again at the closing box.
    onBox = [&](const RecordedBox &) { fs::remove(sr2.File("SR2_SAVE.DAT")); };
    form->btnBackupClick(nullptr);
    EXPECT_EQ(boxes.back().text,
              QStringLiteral("[ SR2.CFG ][ SG_RALLY2CAR ]をバックアップしました。"));
}

// A copy that breaks off must not cost the user the older backup: SR2_SAVE.DAT.BAK.MOKRN still
// holds "old", no partial file is left, and the other two files are copied as usual.
TEST_F(SaveData, DiskThatFillsDuringOneCopyIsAWarningAndNoBackup)
{
    const std::string save(100000, 'n');
    StartOn({{"SR2.CFG", "cfg"},
             {"SR2_SAVE.DAT", save},
             {"SG_RALLY2CAR", "car"},
             {"SR2_SAVE.DAT.BAK.MOKRN", "old"}});
    form->FImported = true;
    answers = {IDYES};
    {
        // The limit of 5000 bytes lies between the sizes used here: "cfg" and "car" have 3 bytes
        // each and pass, the save file has 100000 and fails partway. The block confines the fault
        // to the click.
        const ScopedValue faults(files::Faults(), {.failAfterBytes = 5000}); // only the save file
        form->btnBackupClick(nullptr);
    }
    EXPECT_EQ(boxes,
              (std::vector<RecordedBox>{
                  Question(kAskBackup),
                  Warning(QStringLiteral("[ SR2.CFG ][ SG_RALLY2CAR ]をバックアップしました。\r\n"
                                         "[ SR2_SAVE.DAT ]をバックアップできませんでした。"
                                         "ディスクの空き領域が不足しています。"))}));
    EXPECT_EQ(FolderNow(), (Files{{"SR2.CFG", "cfg"},
                                  {"SR2_SAVE.DAT", save},
                                  {"SG_RALLY2CAR", "car"},
                                  {"SR2.CFG.BAK.MOKRN", "cfg"},
                                  {"SR2_SAVE.DAT.BAK.MOKRN", "old"},
                                  {"SG_RALLY2CAR.BAK.MOKRN", "car"}}));
    EXPECT_FALSE(form->FBackedUp); // so the exit reminder still asks
}

// キャンセル pressed while the second file is copied: that one ends whole, the third is left
// as it was, the copies made are told, and a stopped backup or restore is no backup (the exit
// reminder still asks) and deletes no backup.
TEST_F(SaveData, StoppedDuringTheSecondFileCopiesExactlyTheFirstTwo)
{
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "backup");
        boxes.clear();
        StartOn(kOldGameNewBackups);
        form->FImported = true;
        // A backup asks twice, as SR2.CFG already has a backup to replace. A restore asks once,
        // because after a stop the question about deleting does not come.
        answers = restore ? std::deque<int>{IDYES} : std::deque<int>{IDYES, IDYES};
        int copies = 0;
        files::FaultInjection faults;
        // Called from inside the copying, which lets the test press cancel at an exact point and
        // not depend on timing.
        faults.atStep = [&](files::Step step) {
            auto *progress = form->findChild<QProgressDialog *>();
            // The count goes up only at the Created step, so it reaches 2 when the copy of
            // SR2_SAVE.DAT has just begun. If there is no progress dialog, nothing is cancelled,
            // the third file is copied too, and the folder comparison below fails.
            if (step == files::Step::Created && ++copies == 2 && progress) {
                EXPECT_EQ(progress->windowTitle(),
                          restore ? QStringLiteral("リストア") : QStringLiteral("バックアップ"));
                progress->cancel();
            }
        };
        {
            const ScopedValue seam(files::Faults(), faults);
            if (restore)
                form->btnRestoreClick(nullptr);
            else
                form->btnBackupClick(nullptr);
        }
        // The side of the folder that each command writes to, after two copies: the first two
        // files have new content, the third still has what it had before.
        const Files game = {
            {"SR2.CFG", "cfg"}, {"SR2_SAVE.DAT", "save"}, {"SG_RALLY2CAR", "old car"}};
        const Files backups = {{"SR2.CFG.BAK.MOKRN", "old cfg"},
                               {"SR2_SAVE.DAT.BAK.MOKRN", "old save"},
                               {"SG_RALLY2CAR.BAK.MOKRN", "car"}};
        Files expected = restore ? game : backups;
        // emplace leaves names that are already in the map alone, so this adds only the side that
        // was not written to. For a restore, SR2.CFG stays "cfg" as set above, and
        // SR2.CFG.BAK.MOKRN is added with "cfg".
        for (const auto &[name, content] : kOldGameNewBackups)
            expected.emplace(name, content);
        EXPECT_EQ(FolderNow(), expected);
        // Stops the test on a wrong count, since back() on an empty list below would be undefined.
        ASSERT_EQ(boxes.size(), restore ? 2u : 3u); // the questions, then what was copied
        EXPECT_EQ(boxes.back(), restore ? Restored("[ SR2.CFG ][ SR2_SAVE.DAT ]")
                                        : BackedUp("[ SR2.CFG ][ SR2_SAVE.DAT ]"));
        EXPECT_FALSE(form->FBackedUp);
        // The progress dialog must be gone when the command returns, not merely hidden.
        EXPECT_EQ(form->findChild<QProgressDialog *>(), nullptr);
        for (const auto &[name, content] : kOldGameNewBackups)
            sr2.Write(name, content);
    }
}

// The backup still asks its question and then warns that nothing could be copied. The restore
// finds no backup of SR2.CFG and says so without asking, which is why one answer serves both
// commands.
TEST_F(SaveData, FolderDeletedByAnotherProgramFailsEveryCopyWithoutACrash)
{
    StartOn(kGame);
    fs::remove_all(sr2.Path());
    answers = {IDYES};
    form->btnBackupClick(nullptr);
    form->btnRestoreClick(nullptr);
    EXPECT_EQ(boxes, (std::vector<RecordedBox>{Question(kAskBackup), Warning(kNothingBackedUp),
                                               Info(kNoBackup)}));
}

// The window starts on an empty folder and its left list is then pointed at another one. The
// backup must appear there, so the command has to take the folder from the list when it runs. It
// is started from the menu here, not from the button.
TEST_F(SaveData, CommandsActOnTheFolderTheLeftListShows)
{
    StartOn({});
    TempDir other;
    other.Write("SR2.CFG", "cfg");
    form->FileListBox1->SetDirectory(other.Path());
    answers = {IDYES};
    form->mFileBackup->trigger();
    EXPECT_EQ(other.Read("SR2.CFG.BAK.MOKRN"), "cfg");
}

// The exit reminder after a real Import, with and without a backup or restore.
class ExitReminder : public SaveData
{
protected:
    // Writes the replay after the window has started, so the list must be read again before item 0
    // can be selected. Call it after StartOn.
    void ImportOneReplay()
    {
        tmp.Write("r.sr2", "replay");
        form->FileListBox2->Update();
        form->FileListBox2->SetItemIndex(0);
        form->FileListBox2->SetSelected(0, true);
        form->btnImportClick(nullptr);
        // A failed ASSERT returns only from this helper; the calling test goes on.
        ASSERT_TRUE(form->FImported);
    }
};

TEST_F(ExitReminder, ImportThenCloseAsks)
{
    StartOn(kGame);
    // The window must be shown first, or isVisible would be false from the start and prove nothing
    // about closing.
    form->show();
    ImportOneReplay();
    // No keeps the window open and the import still counts, so the second close asks again and Yes
    // lets it go. The total of two boxes also shows that the import itself raised none.
    answers = {IDNO};
    form->close();
    EXPECT_TRUE(form->isVisible());
    answers = {IDYES};
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ExitReminder, NoQuestionAfterABackupOrRestoreBeforeOrAfterTheImport)
{
    // Starts with backups in place, so the backup asks twice, and the restore after the import
    // finds something to bring back.
    StartOn(kGameAndBackups);
    form->show();
    answers = {IDYES, IDYES};
    form->btnBackupClick(nullptr);
    ImportOneReplay();
    // Yes to the restore, No to deleting the backups.
    answers = {IDYES, IDNO};
    form->btnRestoreClick(nullptr);
    // Counted just before closing, so that the boxes of the backup and the restore do not matter
    // and only a question raised by close() would change the number.
    const size_t before = boxes.size();
    form->close();
    EXPECT_EQ(boxes.size(), before);
    EXPECT_FALSE(form->isVisible());
}

} // namespace
