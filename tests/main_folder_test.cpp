/*
 * Exercises the two commands that point the main window's lists at another folder, from the menu
 * item, handler or shortcut through to the list, its path label and the settings file. In most
 * tests a ScriptedBrowser answers for the folder dialog: it must exist before the command runs,
 * and it records the title, the runs and the messages sent to it. The last test runs the real
 * dialog instead and drives it from a timer. The lists start on sr2 and tmp, and chosen is the
 * folder usually picked.
 */
#include "FolderDialog.h"
#include "MainFormFixture.h"
#include "ScriptedBrowser.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/StdCtrls.h"
#include "win/BrowseDialog.h"
#include "win/winuser.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

class FolderCommands : public MainFormFixture
{
protected:
    void SetUp() override
    {
        MainFormFixture::SetUp();
        // Both files exist before the form starts, and their names differ, so the items alone tell
        // which folder a list is showing.
        sr2.Write("old.sr2", "x");
        chosen.Write("new.sr2", "x");
        StartOnFolders();
    }

    TempDir chosen;
};

TEST_F(FolderCommands, ChoosingTheSr2FolderChangesOnlyTheListAndItsLabel)
{
    ScriptedBrowser browser;
    // The trailing slash separates two results: the list reports its directory without it, while
    // the label keeps it.
    browser.confirm = chosen.Path() + "/";
    // Import is switched on and Label4 filled beforehand, so a folder command that reset the
    // transfer commands or the detail panel would be noticed.
    form->SetImportEnabled(true);
    SetCaption(form->Label4, QStringLiteral("kept"));

    form->mFileSr2Folder->trigger();
    EXPECT_EQ(browser.title, "セガラリー２フォルダの選択");
    EXPECT_EQ(form->FolderDialog1->Title, "セガラリー２フォルダの選択");
    EXPECT_EQ(form->FileListBox1->Directory(), chosen.Path());
    EXPECT_THAT(form->FileListBox1->Items(), ElementsAre("new.sr2"));
    EXPECT_EQ(form->Label27->text().toStdString(), chosen.Path() + "/"); // as the dialog gave it
    EXPECT_TRUE(form->btnImport->isEnabled());
    EXPECT_FALSE(form->btnExport->isEnabled());
    EXPECT_EQ(form->Label4->text(), QStringLiteral("kept"));
    // FSr2Dir still names the folder the form started with; the new choice reaches the settings
    // file only at the close below.
    EXPECT_EQ(form->FSr2Dir, sr2.Path());
    EXPECT_EQ(form->FileListBox2->Directory(), tmp.Path());

    form->close();
    EXPECT_NE(IniText().find("Sr2Dir=" + chosen.Path() + "\r\n"), std::string::npos);
}

TEST_F(FolderCommands, TheTemporaryFolderCommandOpensAtTheListsFolder)
{
    ScriptedBrowser browser;
    // The script plays the dialog's opening notification, which is the moment the form's callback
    // answers with the folder to preselect.
    browser.script = [&](ScriptedBrowser &b) { b.Notify(BFFM_INITIALIZED); };
    browser.confirm = chosen.Path();
    form->mFileTmpFolderClick(nullptr);
    EXPECT_EQ(browser.title, "一時フォルダの選択");
    ASSERT_FALSE(browser.messages.empty());
    // For this message a first parameter of 1 means that the second is a path string and not an
    // item list.
    EXPECT_EQ(browser.messages[0], (SentMessage{BFFM_SETSELECTIONA, 1, tmp.Path()}));
    EXPECT_EQ(form->FileListBox2->Directory(), chosen.Path());
    EXPECT_EQ(form->Label28->text().toStdString(), chosen.Path());
    EXPECT_EQ(form->FileListBox1->Directory(), sr2.Path());
}

TEST_F(FolderCommands, CancelChangesNothing)
{
    ScriptedBrowser browser;
    // With confirm left unset the scripted dialog ends as cancelled, which differs from the empty
    // path two tests share as "OK on a place without a path".
    const QString label = form->Label27->text();
    form->mFileSr2FolderClick(nullptr);
    EXPECT_EQ(browser.runs, 1);
    EXPECT_EQ(form->FileListBox1->Directory(), sr2.Path());
    EXPECT_EQ(form->Label27->text(), label);
}

TEST_F(FolderCommands, ConfirmingTheVirtualRootRewritesTheLabelWithTheListsFolder)
{
    ScriptedBrowser browser;
    browser.confirm = "";
    // The stale caption shows that OK with an empty path does rewrite the label, although the list
    // stays where it was.
    SetCaption(form->Label27, QStringLiteral("stale"));
    form->mFileSr2FolderClick(nullptr);
    EXPECT_EQ(form->FileListBox1->Directory(), sr2.Path());
    EXPECT_EQ(form->Label27->text().toStdString(), sr2.Path());
}

TEST_F(FolderCommands, FolderTheListCannotEnterIsReportedAndNothingChanges)
{
    ScriptedBrowser browser;
    // This path is never created, so the dialog succeeds and it is the list that fails to enter
    // it.
    browser.confirm = chosen.Path() + "/vanished";
    const QString label = form->Label27->text();
    form->mFileSr2Folder->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONSTOP);
    EXPECT_EQ(form->FileListBox1->Directory(), sr2.Path());
    EXPECT_EQ(form->Label27->text(), label);
}

TEST_F(FolderCommands, ShortcutsOpenTheChooser)
{
    ScriptedBrowser browser;
    // Key shortcuts reach only an active window, so showing the form would not be enough here.
    ShowActive();
    QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(browser.runs, 2);
    EXPECT_EQ(browser.title, "一時フォルダの選択");
}

// The real dialog, driven through Qt Test from a zero-delay timer inside its modal loop.
TEST_F(FolderCommands, RealDialogSelectsAFolderInTheTreeAndConfirms)
{
    const std::string start = chosen.Path() + "/a";
    // The first name byte is not valid UTF-8 and the rest looks like markup: the list must keep
    // the exact bytes, while the labels show the replacement character and plain angle brackets.
    const std::string target = chosen.Path() + "/\x83\x65<b>";
    fs::create_directory(start);
    fs::create_directory(target);
    form->FileListBox2->SetDirectory(start);
    form->show();

    // A value that is not empty shows later that the timer really ran and found an empty status
    // line.
    QString statusAtOpening = QStringLiteral("unset");
    QString statusAfterMove;
    // The timer is set before the command, because trigger() does not return until the dialog's
    // modal loop has ended.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TBrowseDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->SelectedPath(), start);
        statusAtOpening = dialog->StatusLine()->text();
        // The folder "a" sorts first, so one step down lands on its sibling, the target.
        QTest::keyClick(dialog->Tree(), Qt::Key_Down);
        statusAfterMove = dialog->StatusLine()->text();
        QPushButton *ok = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("OK"))
                ok = button;
        }
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    form->mFileTmpFolder->trigger();

    EXPECT_TRUE(statusAtOpening.isEmpty());
    EXPECT_EQ(statusAfterMove, QString::fromUtf8(target.c_str()));
    EXPECT_EQ(form->FileListBox2->Directory(), target);
    EXPECT_EQ(form->Label28->text(), QString::fromUtf8(target.c_str()));
    // Everything taken from the shell allocator during the dialog has been given back by now.
    EXPECT_EQ(shell::Allocator().outstanding, 0);
}

} // namespace
