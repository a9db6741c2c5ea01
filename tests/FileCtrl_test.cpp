/*
 * Checks the file list from the bottom up: reading and sorting a folder's names, matching masks,
 * normalising a folder path, and then the list box that combines them. Files are made in temporary
 * folders and names are compared as raw bytes. The list box tests separate what the user does,
 * which raises Click, from what the program does, which does not. For keyboard search the expected
 * result is not written down but taken from a plain QListView holding the same names.
 */
#include "ListInput.h"
#include "TempDir.h"
#include "vcl/FileCtrl.h"
#include "vcl/SysUtils.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

TEST(ReadFileNames, ListsExactlyTheRegularReplayFilesSortedWithoutCase)
{
    TempDir dir;
    // The first four names and <b>x&amp;.sr2 are to be listed. The others fail by a leading dot,
    // another extension, a longer one, or no dot before "sr2".
    for (const char *name : {"b.sr2", "A.SR2", "c.Sr2", "\x83\x65.sr2", "<b>x&amp;.sr2",
                             ".hidden.sr2", "notes.txt", "d.sr2x", "sr2"})
        dir.Write(name, "x");
    // A folder, a pipe and a dangling link all match the mask but are no regular files; link.sr2
    // leads to one and is listed.
    fs::create_directory(dir.File("x.sr2"));
    ASSERT_EQ(::mkfifo(dir.File("y.sr2").c_str(), 0644), 0);
    fs::create_symlink(dir.File("missing"), dir.File("z.sr2"));
    fs::create_symlink(dir.File("b.sr2"), dir.File("link.sr2"));

    EXPECT_THAT(
        ReadFileNames(dir.Path(), "*.sr2"),
        ElementsAre("<b>x&amp;.sr2", "A.SR2", "b.sr2", "c.Sr2", "link.sr2", "\x83\x65.sr2"));
}

TEST(ReadFileNames, FolderThatCannotBeEnteredRaisesAnIoError)
{
    TempDir dir;
    dir.Write("file", "");
    // One path does not exist and the other is a file. Both must raise, with a nonzero code and
    // the path in the message.
    for (const std::string &folder : {dir.File("gone"), dir.File("file")}) {
        try {
            ReadFileNames(folder, "*.sr2");
            // Not fatal, so the second path is still tried when the first one fails.
            ADD_FAILURE() << folder;
        } catch (const EInOutError &e) {
            EXPECT_NE(e.ErrorCode, 0);
            EXPECT_NE(std::string(e.what()).find(folder), std::string::npos);
        }
    }
}

struct MaskCase
{
    const char *name;
    const char *mask;
    bool matches;
};

void PrintTo(const MaskCase &c, std::ostream *os)
{
    *os << c.name << " ~ " << c.mask;
}

class Mask : public testing::TestWithParam<MaskCase>
{
};

TEST_P(Mask, MatchesWithoutCase)
{
    EXPECT_EQ(MatchesMask(GetParam().name, GetParam().mask), GetParam().matches)
        << GetParam().name << " " << GetParam().mask;
}

// "*" may stand for nothing, as at the end of "a*b*" against "ab", and may take in dots, as in
// "a.b.sr2". The whole name must match, so "a.sr2x" fails, and "sr2" fails for want of the dot.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mask,
    testing::Values(MaskCase{"a.sr2", "*.sr2", true}, MaskCase{"A.SR2", "*.sr2", true},
                    MaskCase{"a.b.sr2", "*.sr2", true}, MaskCase{"a.sr2x", "*.sr2", false},
                    MaskCase{"a.sr", "*.sr2", false}, MaskCase{"sr2", "*.sr2", false},
                    MaskCase{"abc", "a?c", true}, MaskCase{"abc", "*", true},
                    MaskCase{"ab", "a*b*", true}));

TEST(NormalizeFolder, FullPathWithoutTrailingSeparator)
{
    EXPECT_EQ(NormalizeFolder("/a/b/"), "/a/b");
    // The double slash becomes one, "." is dropped and "c/.." cancels out, leaving /a/b.
    EXPECT_EQ(NormalizeFolder("/a//b/./c/.."), "/a/b");
    EXPECT_EQ(NormalizeFolder("/"), "/");
    EXPECT_EQ(NormalizeFolder("rel"), (fs::current_path() / "rel").string());
}

class FileListBoxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"c.sr2", "a.sr2", "B.sr2"})
            dir.Write(name, "x");
        list.resize(200, 200);
        // Given with a trailing slash, so that the later comparisons with dir.Path() also show
        // that the box normalises it.
        list.SetDirectory(dir.Path() + "/");
    }

    // Hides the global ClickItem of the same name, hence the "::" in the call.
    void ClickItem(int row, Qt::KeyboardModifiers modifiers = {})
    {
        ::ClickItem(&list, row, modifiers);
    }

    TempDir dir;
    TFileListBox list{"*.sr2"};
};

TEST_F(FileListBoxTest, ReadsNoFolderUntilGivenOne)
{
    TFileListBox fresh("*.sr2");
    fresh.Update();
    EXPECT_TRUE(fresh.Directory().empty());
    EXPECT_TRUE(fresh.Items().empty());

    const fs::path workingFolder = fs::current_path();
    // The working folder belongs to the whole process; the guard restores it however the test is
    // left.
    const auto restore = qScopeGuard([&] { fs::current_path(workingFolder); });
    fs::current_path(dir.Path());
    fresh.ShowWorkingFolder();
    EXPECT_EQ(fresh.Directory(), dir.Path());
    EXPECT_THAT(fresh.Items(), ElementsAre("a.sr2", "B.sr2", "c.sr2"));
}

TEST_F(FileListBoxTest, ShowsTheFolderItWasGiven)
{
    EXPECT_EQ(list.Directory(), dir.Path());
    EXPECT_THAT(list.Items(), ElementsAre("a.sr2", "B.sr2", "c.sr2"));
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.model()->data(list.model()->index(1, 0)).toString(), QStringLiteral("B.sr2"));
}

TEST_F(FileListBoxTest, FailedFolderChangeKeepsTheList)
{
    EXPECT_THROW(list.SetDirectory(dir.File("gone")), EInOutError);
    EXPECT_EQ(list.Directory(), dir.Path());
    EXPECT_EQ(list.Items().size(), 3u);
}

TEST_F(FileListBoxTest, EmptyOrSameFolderChangesNothing)
{
    // A file the box does not know yet: the count stays at 3 if neither call rereads the folder,
    // and becomes 4 at Update.
    dir.Write("d.sr2", "x");
    list.SetDirectory("");
    list.SetDirectory(dir.Path());
    EXPECT_EQ(list.Items().size(), 3u);
    list.Update();
    EXPECT_EQ(list.Items().size(), 4u);
}

TEST_F(FileListBoxTest, UpdateClearsTheSelection)
{
    list.SetSelected(0, true);
    list.SetItemIndex(1);
    list.Update();
    EXPECT_FALSE(list.Selected(0));
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(FileListBoxTest, UserSelectionChangesRaiseClick)
{
    QSignalSpy clicks(&list, &TFileListBox::Click);
    ClickItem(1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(list.Selected(1));

    ClickItem(2, Qt::ShiftModifier);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(list.Selected(1) && list.Selected(2));

    // Ctrl-click on the current, selected item unselects it and still raises the event.
    ClickItem(2, Qt::ControlModifier);
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_FALSE(list.Selected(2));

    // Moves from row 2 to row 1, so the keyboard raises the event as the mouse does.
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(list.ItemIndex(), 1);

    // Changes made by the program raise nothing.
    list.SetSelected(0, true);
    list.Update();
    EXPECT_EQ(clicks.count(), 4);
}

// A longer list beside a plain Qt list view of the same names: what the user's keys do must
// be the same in both.
class LongerList : public testing::Test
{
protected:
    void SetUp() override
    {
        for (const char *name : {"a1.sr2", "A2.sr2", "b1.sr2", "B2.sr2", "b3.sr2", "race.sr2",
                                 "Rally.sr2", "reX.sr2", "éa.sr2", "Éb.sr2", "リ.sr2", "zeta.sr2"})
            dir.Write(name, "x");
        list.SetDirectory(dir.Path());
        QStringList shown;
        // Taken from the box after sorting, so that a row number means the same name in both
        // views.
        for (const std::string_view name : list.Items())
            shown.push_back(QString::fromUtf8(name.data(), qsizetype(name.size())));
        plainModel.setStringList(shown);
        plain.setModel(&plainModel);
        plain.setSelectionMode(QAbstractItemView::ExtendedSelection);
    }

    TempDir dir;
    TFileListBox list{"*.sr2"};
    QStringListModel plainModel;
    QListView plain;
};

TEST_F(LongerList, SelectedRowsFollowTheUsersClicks)
{
    list.resize(200, 400);
    ClickItem(&list, 1);
    ClickItem(&list, 5, Qt::ShiftModifier);
    ClickItem(&list, 3, Qt::ControlModifier);
    ClickItem(&list, 9, Qt::ControlModifier);
    // Click and Shift-click select 1 to 5, then Ctrl takes out 3 and adds 9. Rows come back in
    // ascending order, so 3 returns to its place in the middle when clicked again.
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 2, 4, 5, 9}));
    ClickItem(&list, 3, Qt::ControlModifier);
    EXPECT_EQ(list.SelectedRows(), (std::vector<int>{1, 2, 3, 4, 5, 9}));
}

struct TypeAheadCase
{
    const char *keys; // UTF-8, one key per character
    bool oneSearch;   // typed within the keyboard input interval
};

void PrintTo(const TypeAheadCase &c, std::ostream *os)
{
    *os << '"' << c.keys << (c.oneSearch ? "\" as one search" : "\" key by key");
}

class TypeAhead : public LongerList, public testing::WithParamInterface<TypeAheadCase>
{
protected:
    // The interval is a setting of the whole application and would otherwise carry over to later
    // tests.
    void TearDown() override { QApplication::setKeyboardInputInterval(kInterval); }

    static void Type(QAbstractItemView *view, const QString &keys)
    {
        // Sends one key for each UTF-16 unit, so the table's characters must each fit in one.
        for (const QChar key : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(view, &press);
        }
    }

    // Read while the fixture is constructed, before the test body changes the setting.
    const int kInterval = QApplication::keyboardInputInterval();
};

TEST_P(TypeAhead, FindsWhatAPlainQtListFinds)
{
    // A negative interval makes every key a search of its own.
    QApplication::setKeyboardInputInterval(GetParam().oneSearch ? 3600000 : -1);
    const QString keys = QString::fromUtf8(GetParam().keys);
    // -1 starts with no current item; the other values start from each row in turn.
    for (int start = -1; start < int(list.Items().size()); ++start) {
        list.SetItemIndex(start);
        plain.setCurrentIndex(plainModel.index(start));
        list.keyboardSearch({}); // a new search for each start
        plain.keyboardSearch({});
        // Set again because the empty search may itself have moved the current item.
        list.SetItemIndex(start);
        plain.setCurrentIndex(plainModel.index(start));
        Type(&list, keys);
        Type(&plain, keys);
        EXPECT_EQ(list.currentIndex().row(), plain.currentIndex().row()) << "from row " << start;
    }
}

// "bbbb" and "rb" run both ways because the interval decides their meaning: "rb" is one prefix, or
// a search for "r" followed by one for "b". The accented, Japanese and mixed-case rows check that
// letters are compared as Qt compares them.
INSTANTIATE_TEST_SUITE_P(Cases, TypeAhead,
                         testing::Values(TypeAheadCase{"b", true}, TypeAheadCase{"B2", true},
                                         TypeAheadCase{"bbbb", true}, TypeAheadCase{"bbbb", false},
                                         TypeAheadCase{"ra", true}, TypeAheadCase{"REX", true},
                                         TypeAheadCase{"rb", true}, TypeAheadCase{"rb", false},
                                         TypeAheadCase{"zz", true}, TypeAheadCase{"é", true},
                                         TypeAheadCase{"Éb", true}, TypeAheadCase{"リ", true},
                                         TypeAheadCase{"a.", true}, TypeAheadCase{"aaa", false}));

} // namespace
