/*
 * Follows the main window through its life: reading the settings at the start, enabling commands,
 * answering shortcuts, and the questions and writes at the close or at log-off. A test prepares
 * folders and the settings file, calls Start or StartOnFolders, acts on the form, and usually
 * closes it to read the file back, since settings are written only then. Message boxes are
 * recorded in boxes and answered from answers, so the answers must be set before the action that
 * asks. The flags FImported and FBackedUp decide whether closing asks the reminder.
 */
#include "ListInput.h"
#include "MainFormFixture.h"
#include "ScriptedBrowser.h"
#include "Seams.h"
#include "os/session.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/SysUtils.h"
#include "win/module.h"
#include "win/winuser.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

// The reminder's full text, shared by the tests of closing and of log-off; the adjacent literals
// join into one string.
const QString kReminder = QStringLiteral("リプレイをインポートしましたが、セーブデータのバック"
                                         "アップを行っていません。\r\nこのまま終了しますか？");

class MainForm : public MainFormFixture
{
protected:
    // Gathers the value labels of both panels, so a test of a fresh start can require that each of
    // them is empty.
    std::vector<QLabel *> ValueLabels() const
    {
        std::vector<QLabel *> values;
        for (const TForm1::TDetailLabels &panel : {form->Sr2Values, form->TmpValues}) {
            const auto all = panel.All();
            values.insert(values.end(), all.begin(), all.end());
        }
        return values;
    }
};

TEST_F(MainForm, FirstRunUsesTheExecutablesFolder)
{
    exeFolder.Write("a.sr2", "x");
    exeFolder.Write("b.sr2", "x");
    Start();

    EXPECT_EQ(form->Top(), 0);
    EXPECT_EQ(form->Left(), 0);
    // The labels show the folder with a trailing slash on a first run, while the lists and the
    // saved settings hold it without one.
    const QString withSeparator = QString::fromStdString(exeFolder.Path() + "/");
    EXPECT_EQ(form->Label27->text(), withSeparator);
    EXPECT_EQ(form->Label28->text(), withSeparator);
    for (TFileListBox *list : {form->FileListBox1, form->FileListBox2}) {
        EXPECT_EQ(list->Directory(), exeFolder.Path());
        EXPECT_THAT(list->Items(), ElementsAre("a.sr2", "b.sr2"));
    }
    // The first argument is the import command, the second the export command, each checked for
    // the expected enabled state.
    ExpectTransferCommands(false, false);
    for (QLabel *label : ValueLabels())
        EXPECT_TRUE(label->text().isEmpty());
    EXPECT_FALSE(form->FImported || form->FBackedUp);
    EXPECT_TRUE(boxes.empty());
    // Starting must leave no settings file behind; only the close creates it.
    EXPECT_FALSE(fs::exists(IniPath()));

    form->close();
    // The whole file is compared, so the order of sections and keys and the CR LF line ends are
    // part of what is kept.
    EXPECT_EQ(IniText(), "[Form]\r\nTop=0\r\nLeft=0\r\n[Config]\r\nSr2Dir=" + exeFolder.Path() +
                             "\r\nTmpDir=" + exeFolder.Path() + "\r\n");
}

TEST_F(MainForm, StoredSettingsAreApplied)
{
    sr2.Write("r.sr2", "x");
    // The left folder is stored with a trailing slash and the right one without, to tell what the
    // label repeats from what the list normalises.
    WriteIni("[Form]\r\nTop=-20\r\nLeft=5000\r\n[Config]\r\nSr2Dir=" + sr2.Path() +
             "/\r\nTmpDir=" + tmp.Path() + "\r\n");
    Start();

    EXPECT_EQ(form->Top(), -20); // as read, until the window is shown
    EXPECT_EQ(form->Left(), 5000);
    EXPECT_EQ(form->Label27->text().toStdString(), sr2.Path() + "/"); // as stored
    EXPECT_EQ(form->FileListBox1->Directory(), sr2.Path());           // the list's own form
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("r.sr2"));
    EXPECT_EQ(form->FileListBox2->Directory(), tmp.Path());
}

TEST_F(MainForm, PositionOffEveryScreenIsMovedOntoThePrimaryWhenShown)
{
    // Both numbers fit a 32-bit int, so they are read as they stand and the correction is left to
    // the moment of showing.
    WriteIni("[Form]\r\nTop=-100000\r\nLeft=2000000000\r\n");
    Start();
    form->show();
    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->Top(), workArea.top());
    // QRect::right() is the last column inside the rectangle, hence the 1. On a work area 800 wide
    // starting at 0, right() is 799, and a window 538 wide would go to 262.
    EXPECT_EQ(form->Left(), workArea.right() + 1 - form->width());
    EXPECT_EQ(IniText(), "[Form]\r\nTop=-100000\r\nLeft=2000000000\r\n"); // until closing

    form->close();
    // The corrected position replaces the stored one only now, at the close.
    EXPECT_NE(IniText().find("Top=" + std::to_string(workArea.top()) + "\r\n"), std::string::npos);
}

TEST_F(MainForm, PositionPartlyOnAScreenIsKeptWhenShown)
{
    // Twenty pixels above the screen still leave most of the window on it, so the position is the
    // user's own and must survive both showing and saving.
    WriteIni("[Form]\r\nTop=-20\r\nLeft=100\r\n");
    Start();
    form->show();
    EXPECT_EQ(form->Top(), -20);
    EXPECT_EQ(form->Left(), 100);
    form->close();
    EXPECT_NE(IniText().find("Top=-20\r\nLeft=100\r\n"), std::string::npos);
}

// The number rules themselves are StrToIntDef's; here only that the window reads by them.
TEST_F(MainForm, StoredTopIsReadAsAFormLibraryNumber)
{
    // The dollar sign marks a hexadecimal number, so $64 is 100. "12px" is not a number as a
    // whole, and Left falls back to 0 and not to 12.
    WriteIni("[Form]\r\nTop=$64\r\nLeft=12px\r\n");
    Start();
    EXPECT_EQ(form->Top(), 100);
    EXPECT_EQ(form->Left(), 0);
}

TEST_F(MainForm, FolderThatCannotBeEnteredIsReportedAndKeptForTheNextRun)
{
    // File() only builds the path, and nothing is created there, so the list cannot enter it.
    const std::string stored = sr2.File("gone");
    StartOnFolders(stored, tmp.Path());

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(stored)));
    EXPECT_EQ(boxes[0].caption, QStringLiteral("SR2 もけらん"));
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONSTOP);

    // The panel shows what the list shows: the working folder.
    EXPECT_EQ(form->FileListBox1->Directory(), fs::current_path().string());
    // This label has no trailing slash, because it is rewritten from the list's own directory and
    // not from the stored text.
    EXPECT_EQ(form->Label27->text().toStdString(), fs::current_path().string());
    EXPECT_EQ(form->FileListBox2->Directory(), tmp.Path());
    // A failed folder must leave the rest of the window as on any other start: no transfer command
    // on and no value shown.
    ExpectTransferCommands(false, false);
    for (QLabel *label : ValueLabels())
        EXPECT_TRUE(label->text().isEmpty());

    form->close(); // the stick may be back next time
    EXPECT_NE(IniText().find("Sr2Dir=" + stored + "\r\n"), std::string::npos);
}

// What a crash left beside the player's files (a temporary, a replay set aside) is cleared away
// before the lists are read, in both folders and beside the settings file; a replay whose name
// a new one took meanwhile is kept under a name that the one warning gives.
TEST_F(MainForm, StartClearsWhatACrashLeftBeforeListing)
{
    // Three kinds of leftover: a bare temporary name is deleted, a set-aside a.sr2 gets its name
    // back as nothing has taken it, and a set-aside b.sr2 finds a new b.sr2 in its place and is
    // kept beside it under the longer name.
    sr2.Write(".mokeran-abc123", "half a copy");
    sr2.Write(".mokeran-abc124.a.sr2", "set aside");
    tmp.Write(".mokeran-abc125.b.sr2", "set aside");
    tmp.Write("b.sr2", "a new b");
    exeFolder.Write(".mokeran-abc126", "half a settings file");
    StartOnFolders();

    EXPECT_THAT(sr2.Names(), ElementsAre("a.sr2"));
    // The list must already show the restored name, which holds only if the clearing runs before
    // the first read.
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("a.sr2"));
    EXPECT_THAT(tmp.Names(), ElementsAre("b.sr2", "b.sr2.mokeran-kept"));
    EXPECT_EQ(tmp.Read("b.sr2.mokeran-kept"), "set aside");
    // Just the settings file that StartOnFolders wrote remains; the half-written one is gone.
    EXPECT_THAT(exeFolder.Names(), ElementsAre("mokeran.ini"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], Warning(QStringLiteral("「%1」には新しいファイルがあるため、元のファイル"
                                               "を「%1.mokeran-kept」として残しました。")
                                    .arg(QString::fromStdString(tmp.File("b.sr2")))));
}

// Folders on the command line start the lists for this run and are stored at close as if
// chosen; one that cannot be entered (a file) is reported, and its list starts on the stored
// folder, which stays stored.
TEST_F(MainForm, FoldersOnTheCommandLineStartTheListsAndAreStored)
{
    TempDir given;
    // Write returns the path of the new file. It exists but is no folder, so entering it has to
    // fail.
    const std::string file = given.Write("SR2_SAVE.DAT", "");
    // The first entry is for the left list and the second for the right. StartFolders is static
    // and read while the form starts, so it has to be set before StartOnFolders.
    const ScopedValue<std::vector<std::string>> startFolders(TForm1::StartFolders,
                                                             {given.Path(), file});
    StartOnFolders();
    EXPECT_EQ(form->FileListBox1->Directory(), given.Path());
    EXPECT_EQ(form->FileListBox2->Directory(), tmp.Path());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(file)));
    form->close();
    EXPECT_NE(IniText().find("Sr2Dir=" + given.Path() + "\r\n"), std::string::npos);
    // The right list fell back on its stored folder, and the file named on the command line must
    // not take that folder's place in the settings.
    EXPECT_NE(IniText().find("TmpDir=" + tmp.Path() + "\r\n"), std::string::npos);
}

TEST_F(MainForm, FolderChosenForAListWhoseStoredOneWasUnreachableIsStored)
{
    // Neither stored folder exists, so both lists start on the working folder and both stored
    // paths are marked to be kept.
    StartOnFolders(sr2.File("gone"), tmp.File("gone"));
    form->FileListBox1->SetDirectory(sr2.Path()); // as the folder command does, for the left list
    ScriptedBrowser browser;
    browser.confirm = tmp.Path();
    form->mFileTmpFolderClick(nullptr);
    form->close();
    // The left list was moved directly and keeps its unreachable stored path. The right one went
    // through the command, which is what releases the old path and lets the new folder be saved.
    EXPECT_NE(IniText().find("Sr2Dir=" + sr2.File("gone") + "\r\n"), std::string::npos);
    EXPECT_NE(IniText().find("TmpDir=" + tmp.Path() + "\r\n"), std::string::npos);
}

// OK on what the list already shows (the virtual root, or the working folder the dialog opened
// on) changes no folder, so the stored one that could not be entered stays stored.
class UnchangedFolderConfirmed : public MainForm, public ::testing::WithParamInterface<bool>
{
};

TEST_P(UnchangedFolderConfirmed, KeepsTheUnreachableStoredFolder)
{
    StartOnFolders(sr2.File("gone"), tmp.Path());
    ScriptedBrowser browser;
    // True confirms the folder the list is already on; false confirms the empty path of a virtual
    // root.
    browser.confirm = GetParam() ? form->FileListBox1->Directory() : "";
    form->mFileSr2FolderClick(nullptr);
    // Without this check a command that never opened the dialog would pass as well.
    EXPECT_EQ(browser.runs, 1);
    form->close();
    EXPECT_NE(IniText().find("Sr2Dir=" + sr2.File("gone") + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(VirtualRootOrWorkingFolder, UnchangedFolderConfirmed, ::testing::Bool());

// The settings folder that cannot be made is reported with why, not as a missing file.
TEST_F(MainForm, InstalledCopysSettingsFolderThatCannotBeMadeIsReportedWithItsCause)
{
    // A program in bin with a desktop entry in share/applications beside it counts as an installed
    // copy, whose settings go to the configuration folder and not next to the program.
    fs::create_directories(exeFolder.File("bin"));
    fs::create_directories(exeFolder.File("share/applications"));
    exeFolder.Write("share/applications/mokeran.desktop", "");
    // An ordinary file stands where the configuration folder should be, so making a folder below
    // it fails with ENOTDIR.
    exeFolder.Write("config", "a file where the folder would go");
    // The module path and the environment decide where the settings live, so both are put in place
    // before the form starts.
    OverrideModuleFileName(exeFolder.File("bin/mokeran"));
    ::setenv("XDG_CONFIG_HOME", exeFolder.File("config").c_str(), 1);
    Start();
    form->close();
    ::unsetenv("XDG_CONFIG_HOME");

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.toStdString(),
              "設定ファイル「" + exeFolder.File("config/mokeran/mokeran.ini") +
                  "」に書き込めません。\r\nフォルダ「" + exeFolder.File("config/mokeran") +
                  "」を作成できません。" + SysErrorMessage(ENOTDIR));
    // The failed write must not fall back on a settings file beside the program.
    EXPECT_FALSE(fs::exists(exeFolder.File("bin/mokeran.ini")));
}

// A first run looks for the game in the Wine prefixes of the home folder when its settings are
// in the configuration folder: a portable copy starts on its own folder, beside the game.
class FirstRunWithAGameInAPrefix : public MainForm, public ::testing::WithParamInterface<bool>
{
protected:
    // Members are built in this order and destroyed in reverse, so the folder exists before the
    // two variables take their paths from it and outlives them.
    TempDir home;
    const ScopedEnvironment homeVariable{"HOME", home.Path()};
    const ScopedEnvironment configHomeVariable{"XDG_CONFIG_HOME", home.File(".config")};
};

TEST_P(FirstRunWithAGameInAPrefix, StartsTheLeftListOnTheGamesFolderOfAnInstalledCopy)
{
    const bool installed = GetParam();
    // The game lies in the default Wine prefix of the home folder, in a path with blanks. It is
    // present in both cases, so only the kind of copy decides whether it is used.
    const std::string game = home.File(".wine/drive_c/Program Files/SEGA/SEGA RALLY 2");
    fs::create_directories(game);
    TempDir::WriteFile(game + "/SR2_SAVE.DAT", "save");
    TempDir::WriteFile(game + "/best.sr2", "replay");
    // The portable case skips this block and leaves the program and its settings together in
    // exeFolder.
    if (installed) {
        fs::create_directories(exeFolder.File("bin"));
        fs::create_directories(exeFolder.File("share/applications"));
        exeFolder.Write("share/applications/mokeran.desktop", "");
        OverrideModuleFileName(exeFolder.File("bin/mokeran"));
    }
    Start();

    const std::string expected = installed ? game : exeFolder.Path();
    EXPECT_EQ(form->FileListBox1->Directory(), expected);
    // An installed copy starts its right list on the home folder, as the folder of its program
    // would be no place for a player's files.
    EXPECT_EQ(form->FileListBox2->Directory(), installed ? home.Path() : exeFolder.Path());
    if (installed) {
        EXPECT_EQ(form->Label27->text().toStdString(), game);
        EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("best.sr2"));
    }
    // Stored only at close, as any folder is.
    const std::string ini = installed ? home.File(".config/mokeran/mokeran.ini") : IniPath();
    EXPECT_FALSE(fs::exists(ini));
    form->close();
    EXPECT_NE(TempDir::ReadFile(ini).find("Sr2Dir=" + expected + "\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(InstalledOrPortable, FirstRunWithAGameInAPrefix, ::testing::Bool());

TEST_F(MainForm, PortableCopysFolderDeletedWhileItRanIsNotMadeAgain)
{
    StartOnFolders();
    // The folder goes while the form is open, so the close has nowhere to write. It must say so
    // and not bring the folder back just to hold a settings file.
    fs::remove_all(exeFolder.Path());
    form->close();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("設定ファイル「%1」に書き込めません。")
                                             .arg(QString::fromStdString(IniPath()))));
    EXPECT_FALSE(fs::exists(exeFolder.Path()));
}

TEST_F(MainForm, SelectionInAListSwitchesOnOnlyItsOwnCommand)
{
    sr2.Write("a.sr2", "x");
    tmp.Write("b.sr2", "x");
    StartOnFolders();
    form->show();

    ClickItem(form->FileListBox1, 0);
    ExpectTransferCommands(false, true);
    // The second click adds import and leaves export on, so each list governs its own command and
    // never switches off the other's.
    ClickItem(form->FileListBox2, 0);
    ExpectTransferCommands(true, true);
}

TEST_F(MainForm, DisabledCommandsCannotBeInvoked)
{
    tmp.Write("b.sr2", "x");
    tmp.Write("c.sr2", "x");
    // Only the right folder is stored. Its two files give the import command something to act on
    // once a row is clicked.
    WriteIni("[Config]\r\nTmpDir=" + tmp.Path() + "\r\n");
    Start();
    ShowActive();
    // Two spies, because the shortcut triggers the menu action while the access key and the mouse
    // click the button.
    QSignalSpy menuItem(form->mFileImport, &QAction::triggered);
    QSignalSpy button(form->btnImport, &QAbstractButton::clicked);

    // An access key presses its button at once and clicks it a moment later.
    QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(form, Qt::Key_I, Qt::AltModifier);
    // A disabled button must not even go down, since the delayed click of an access key would not
    // have reached the spy yet.
    EXPECT_FALSE(form->btnImport->isDown());
    QTest::mouseClick(form->btnImport, Qt::LeftButton);
    EXPECT_EQ(menuItem.count() + button.count(), 0);

    // Each import switches the command off again, so the list is clicked before each.
    ClickItem(form->FileListBox2, 0);
    QTest::keyClick(form, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(menuItem.count(), 1);
    ClickItem(form->FileListBox2, 0);
    QTest::keyClick(form, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(form->btnImport->isDown());
    // wait() runs the event loop until the delayed click arrives; checked at once, the count would
    // still be zero.
    EXPECT_TRUE(button.wait());
}

TEST_F(MainForm, AltFOpensTheFileMenuAndCtrlFOrF5Refreshes)
{
    Start();
    ShowActive();
    QSignalSpy refreshItem(form->mFileRefresh, &QAction::triggered);
    QSignalSpy refreshButton(form->btnRefresh, &QAbstractButton::clicked);

    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(refreshItem.count(), 1);
    // F5 triggers the same action as Ctrl+F, so the count goes on from one to two.
    QTest::keyClick(form, Qt::Key_F5);
    EXPECT_EQ(refreshItem.count(), 2);
    // An action may have several shortcuts, and shortcut() returns the first of them, the one the
    // menu shows.
    EXPECT_EQ(form->mFileRefresh->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F)); // shown

    QTest::keyClick(form, Qt::Key_F, Qt::AltModifier);
    // The refresh button's caption has F as its access key too, so this settles who wins: the menu
    // opens and the button is not clicked.
    EXPECT_EQ(form->MainMenu1->activeAction(), form->mFile->menuAction());
    EXPECT_EQ(refreshButton.count(), 0);
}

// Every way of closing the main window, by its name.
struct ClosePath
{
    const char *name;
    // Receives the running form, so one table can mix direct calls, menu commands and key presses.
    // The form must be active for the keys to arrive.
    std::function<void(TForm1 *)> close;
};

void PrintTo(const ClosePath &path, std::ostream *os)
{
    *os << path.name;
}

// Runs each test once for each way of closing, so no path can skip the question or the saving.
class Closing : public MainFormFixture, public testing::WithParamInterface<ClosePath>
{
};

TEST_P(Closing, AsksTheReminderAfterAnImportThenSaves)
{
    Start();
    ShowActive();
    // The flag is set directly, which gives the state after an import without needing any replay
    // files.
    form->FImported = true;

    answers = {IDNO};
    GetParam().close(form);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              (RecordedBox{kReminder, QStringLiteral("警告"), MB_YESNO | MB_ICONWARNING}));
    // No as the answer must stop the close completely: the window stays and nothing is written.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(fs::exists(IniPath()));

    answers = {IDYES};
    GetParam().close(form);
    // The boxes add up over the test, so two means that the second attempt asked exactly once
    // more.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(form->isVisible());
    EXPECT_NE(IniText().find("[Config]"), std::string::npos);
}

TEST_P(Closing, ClosesWithoutAQuestionWhenNothingWasImportedOrAfterABackup)
{
    Start();
    ShowActive();
    form->FImported = true;
    // A backup settles the matter even though an import took place, so the close goes straight to
    // saving.
    form->FBackedUp = true;
    GetParam().close(form);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(fs::exists(IniPath()));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Closing,
    testing::Values(
        ClosePath{"close_box", [](TForm1 *f) { f->close(); }},
        ClosePath{"exit_button", [](TForm1 *f) { f->btnExit->click(); }},
        ClosePath{"exit_menu_item", [](TForm1 *f) { f->mFileExit->trigger(); }},
        ClosePath{"ctrl_x", [](TForm1 *f) { QTest::keyClick(f, Qt::Key_X, Qt::ControlModifier); }},
        ClosePath{"ctrl_q", [](TForm1 *f) { QTest::keyClick(f, Qt::Key_Q, Qt::ControlModifier); }},
        ClosePath{"alt_x",
                  [](TForm1 *f) {
                      // The spy is connected before the key is pressed. The access key clicks the
                      // button a moment later, and without the wait the test would look at the
                      // window before it had closed.
                      QSignalSpy clicked(f->btnExit, &QAbstractButton::clicked);
                      QTest::keyClick(f, Qt::Key_X, Qt::AltModifier);
                      EXPECT_TRUE(clicked.wait());
                  }}),
    [](const auto &param) { return std::string(param.param.name); });

TEST_F(MainForm, UnwritableSettingsFileIsReportedAndTheWindowClosesAnyway)
{
    WriteIni("[Form]\r\nTop=0\r\n");
    // Without write permission the file can still be read at the start, and the save at the close
    // fails.
    fs::permissions(IniPath(), fs::perms::owner_read | fs::perms::group_read);
    Start();
    form->show();
    form->close();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(IniPath())));
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_FALSE(form->isVisible());
    // The old content must be whole, so a failed save may not empty the file first.
    EXPECT_EQ(IniText(), "[Form]\r\nTop=0\r\n");
}

TEST_F(MainForm, OddFolderNamesComeBackAsTheyWereSaved)
{
    // A name with blanks and quotes at its ends, and a path of over 3,000 bytes.
    const std::string spaced = sr2.File(" \"sr2\" ");
    std::string deep = tmp.Path();
    // Each step adds a slash and 200 letters, short enough for one file name, until the path
    // reaches 3000 bytes. It ends at no more than 3200, within the 4096 that Linux allows for a
    // path.
    while (deep.size() < 3000)
        deep += "/" + std::string(200, 'd');
    fs::create_directories(spaced);
    fs::create_directories(deep);
    Start();
    form->FileListBox1->SetDirectory(spaced);
    form->FileListBox2->SetDirectory(deep);
    form->close();

    // A second form reads the file the first one just wrote, so the names make the full trip
    // through saving and loading.
    TestForm1 *again = nullptr;
    application->CreateForm(again);
    EXPECT_EQ(again->FileListBox1->Directory(), spaced);
    EXPECT_EQ(again->FileListBox2->Directory(), deep);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainForm, FolderThatCannotBeSavedLosesNoOtherValue)
{
    // A settings value ends at its line's end, so a folder name with a line break cannot be
    // stored.
    const std::string broken = sr2.File("line\nbreak");
    fs::create_directory(broken);
    Start();
    form->FileListBox1->SetDirectory(broken);
    form->FileListBox2->SetDirectory(tmp.Path());
    form->close();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(IniPath())));
    EXPECT_TRUE(boxes[0].text.contains(QStringLiteral("Sr2Dir: 改行を含む値は書き込めません。")));
    // The message names the one key that failed, and the other folder is saved in spite of it.
    EXPECT_FALSE(boxes[0].text.contains(QStringLiteral("TmpDir")));
    EXPECT_NE(IniText().find("TmpDir=" + tmp.Path() + "\r\n"), std::string::npos);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(MainForm, LogOffRunsTheCloseQueryOnceAndARefusalCancelsIt)
{
    Start();
    form->show();
    form->FImported = true;
    session::SaveRequested(true);

    answers = {IDNO};
    // The argument says whether the user may be asked. The refusal comes back as false, and the
    // next request starts afresh and asks again.
    EXPECT_FALSE(application->QueryEndSession(true));
    answers = {IDYES};
    EXPECT_TRUE(application->QueryEndSession(true));

    EXPECT_EQ(boxes.size(), 2u);
    // Agreeing to the log-off neither hides the window nor saves anything by itself.
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(fs::exists(IniPath()));

    // The desktop then closes the windows: no second question, no settings written.
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(MainForm, LogOffCancelledAfterTheProgramAgreedLeavesItAsBefore)
{
    Start();
    form->show();
    form->FImported = true;
    session::SaveRequested(true);
    // One answer is for the log-off and the other for the later close, which has to ask once more.
    answers = {IDYES, IDYES};
    EXPECT_TRUE(application->QueryEndSession(true));
    // The cancellation withdraws the agreement given before it; otherwise the close below would
    // end without a question and without saving.
    session::ShutdownCancelled();

    form->close();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, kReminder);
    EXPECT_TRUE(fs::exists(IniPath()));
}

TEST_F(MainForm, LogOffWithoutLeaveToAskEndsQuietlyWithoutSaving)
{
    Start();
    form->show();
    form->FImported = true;
    session::SaveRequested(true);
    // With false the program may not ask, so it agrees although an import is waiting for a backup,
    // and the close that follows stays silent too.
    EXPECT_TRUE(application->QueryEndSession(false));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(fs::exists(IniPath()));
}

TEST_F(MainForm, AboutCommandShowsTheSameBoxModally)
{
    Start();
    ShowActive();
    int shown = 0;
    const auto closeWhenShown = [&] {
        // The timer is queued before the command, because trigger() blocks in the box's modal loop
        // until the inner close ends it.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(frmAbout->isVisible());
            EXPECT_EQ(QApplication::activeModalWidget(), frmAbout);
            ++shown;
            frmAbout->close();
        });
    };
    closeWhenShown();
    form->mFileAbout->trigger();
    // The second round shows that closing the box only hides it and that the same form can be
    // shown again.
    closeWhenShown();
    form->mFileAbout->trigger();
    // Without this count a box that never appeared would leave the checks inside the timer unrun
    // and the test would still pass.
    EXPECT_EQ(shown, 2);
    EXPECT_FALSE(frmAbout->isVisible());
    EXPECT_TRUE(form->isVisible());
}

} // namespace
