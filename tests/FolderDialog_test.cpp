/*
 * Runs TFolderDialog::Execute against a ScriptedBrowser that keeps the browse record and the
 * messages sent to it. A test sets Folder, then script for the notifications during the dialog or
 * confirm for the path chosen on OK, and calls Execute. The counters in shell::Allocator() then
 * show whether the memory was given back, on success, cancel and failure alike.
 */
#include "FolderDialog.h"
#include "ScriptedBrowser.h"
#include "Seams.h"
#include "TempDir.h"
#include "vcl/SysUtils.h"
#include "win/BrowseDialog.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

class FolderDialogTest : public testing::Test
{
protected:
    // The counters run on from test to test, so ExpectBalanced compares with this starting value
    // and fits a test that calls Execute once.
    void SetUp() override { releasesBefore = shell::Allocator().releases; }

    // Every block freed and the allocator released exactly once by the last Execute.
    void ExpectBalanced() const
    {
        EXPECT_EQ(shell::Allocator().outstanding, 0);
        EXPECT_EQ(shell::Allocator().releases, releasesBefore + 1);
    }

    std::vector<SentMessage> MessagesOnOpening(const std::string &folder)
    {
        dialog.Folder = folder;
        browser.script = [](ScriptedBrowser &b) { b.Notify(BFFM_INITIALIZED); };
        dialog.Execute();
        return browser.messages;
    }

    QWidget owner;
    TFolderDialog dialog{&owner};
    ScriptedBrowser browser;
    TempDir dir;
    long releasesBefore = 0;
};

TEST_F(FolderDialogTest, FillsTheBrowseRecord)
{
    dialog.Title = "一時フォルダの選択";
    dialog.Execute();
    EXPECT_EQ(browser.info.hwndOwner, WindowHandle(&owner));
    EXPECT_NE(browser.info.pidlRoot, nullptr);
    EXPECT_NE(browser.info.pszDisplayName, nullptr);
    EXPECT_EQ(browser.title, "一時フォルダの選択");
    EXPECT_EQ(browser.info.ulFlags, BIF_STATUSTEXT);
    EXPECT_EQ(browser.info.lpfn, &BrowseCallback);
    // Windows passes lParam to the callback as its data argument, which is how BrowseCallback can
    // find this dialog.
    EXPECT_EQ(browser.info.lParam, reinterpret_cast<LPARAM>(&dialog));
}

TEST_F(FolderDialogTest, OpeningOnAnExistingFolderSelectsItThenEmptiesTheStatus)
{
    // A wParam of 1 says that the selection is given as a path and not as an item list.
    EXPECT_EQ(MessagesOnOpening(dir.Path()),
              (std::vector<SentMessage>{{BFFM_SETSELECTIONA, 1, dir.Path()},
                                        {BFFM_SETSTATUSTEXTA, 0, ""}}));
}

TEST_F(FolderDialogTest, OpeningOnNoUsableFolderSendsNoSelection)
{
    const std::string file = dir.Write("file", "x");
    for (const std::string &folder : {std::string(), dir.File("missing"), file}) {
        // Each pass must be compared with its own messages only.
        browser.messages.clear();
        EXPECT_EQ(MessagesOnOpening(folder),
                  (std::vector<SentMessage>{{BFFM_SETSTATUSTEXTA, 0, ""}}))
            << folder;
    }
}

TEST_F(FolderDialogTest, StatusShowsTheSelectedPathAndEmptiesForAVirtualItem)
{
    browser.script = [&](ScriptedBrowser &b) {
        b.SelectionChanged(dir.Path());
        b.SelectionChanged("");
        b.Notify(3); // any other notification
    };
    dialog.Execute();
    EXPECT_EQ(browser.messages, (std::vector<SentMessage>{{BFFM_SETSTATUSTEXTA, 0, dir.Path()},
                                                          {BFFM_SETSTATUSTEXTA, 0, ""},
                                                          {BFFM_SETSTATUSTEXTA, 0, ""}}));
}

TEST_F(FolderDialogTest, OkGivesTheChosenFolder)
{
    dialog.Folder = "/start";
    // The name holds a byte that is not valid UTF-8 here and text that looks like markup; both
    // must reach Folder unchanged.
    browser.confirm = dir.Path() + "/\x83\x65<b>";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Folder, dir.Path() + "/\x83\x65<b>");
    ExpectBalanced();
}

TEST_F(FolderDialogTest, OkOnTheVirtualRootKeepsTheFolder)
{
    dialog.Folder = "/start";
    // OK without a path: Execute still returns true, so the result alone does not tell whether
    // Folder changed.
    browser.confirm = "";
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Folder, "/start");
    ExpectBalanced();
}

TEST_F(FolderDialogTest, CancelKeepsTheFolder)
{
    dialog.Folder = "/start";
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Folder, "/start");
    ExpectBalanced();
}

class FailedPreparation : public FolderDialogTest,
                          public testing::WithParamInterface<shell::AllocatorState>
{
};

TEST_P(FailedPreparation, ShowsNoDialogAndFreesEverything)
{
    // Copied from the live state so that releases still starts at releasesBefore; only the two
    // failure flags come from the parameter.
    shell::AllocatorState failing = shell::Allocator();
    failing.failAlloc = GetParam().failAlloc;
    failing.failRoot = GetParam().failRoot;
    {
        const ScopedValue seam(shell::Allocator(), failing);
        EXPECT_FALSE(dialog.Execute());
        // Checked inside the scope, while the counters that Execute changed are still in place.
        ExpectBalanced();
    }
    EXPECT_EQ(browser.runs, 0);
}

INSTANTIATE_TEST_SUITE_P(AllocationOrRoot, FailedPreparation,
                         testing::Values(shell::AllocatorState{.failAlloc = true},
                                         shell::AllocatorState{.failRoot = true}));

TEST_F(FolderDialogTest, OwnerThatIsNoWindowRaisesBeforeAnyDialog)
{
    QObject notAWindow;
    TFolderDialog orphan(&notAWindow);
    orphan.Folder = "/start";
    EXPECT_THROW(orphan.Execute(), EInvalidCast);
    EXPECT_EQ(orphan.Folder, "/start");
    EXPECT_EQ(browser.runs, 0);
    // Even when the owner is refused, the allocator must have been released once.
    ExpectBalanced();
}

TEST_F(FolderDialogTest, ErrorInsideTheDialogStillFreesEverything)
{
    browser.script = [](ScriptedBrowser &) { throw std::runtime_error("dialog failed"); };
    EXPECT_THROW(dialog.Execute(), std::runtime_error);
    ExpectBalanced();
}

} // namespace
