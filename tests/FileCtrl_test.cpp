#include "ListInput.h"
#include "TempDir.h"
#include "vcl/FileCtrl.h"
#include "vcl/SysUtils.h"

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

TEST(ReadFileNames, ListsExactlyTheRegularReplayFilesSortedWithoutCase)
{
    TempDir dir;
    for (const char *name : {"b.sr2", "A.SR2", "c.Sr2", "\x83\x65.sr2", "<b>x&amp;.sr2",
                             ".hidden.sr2", "notes.txt", "d.sr2x", "sr2"})
        dir.Write(name, "x");
    fs::create_directory(dir.File("x.sr2"));
    ASSERT_EQ(::mkfifo(dir.File("y.sr2").c_str(), 0644), 0);
    fs::create_symlink(dir.File("missing"), dir.File("z.sr2"));
    fs::create_symlink(dir.File("b.sr2"), dir.File("link.sr2"));

    EXPECT_EQ(ReadFileNames(dir.Path(), "*.sr2"),
              (Names{"<b>x&amp;.sr2", "A.SR2", "b.sr2", "c.Sr2", "link.sr2", "\x83\x65.sr2"}));
}

TEST(ReadFileNames, FolderThatCannotBeEnteredRaisesAnIoError)
{
    TempDir dir;
    dir.Write("file", "");
    for (const std::string &folder : {dir.File("gone"), dir.File("file")}) {
        try {
            ReadFileNames(folder, "*.sr2");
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
        list.SetDirectory(dir.Path() + "/");
    }

    void ClickItem(int row, Qt::KeyboardModifiers modifiers = {})
    {
        ::ClickItem(&list, row, modifiers);
    }

    TempDir dir;
    TFileListBox list{"*.sr2"};
};

TEST_F(FileListBoxTest, StartsOnTheWorkingFolder)
{
    EXPECT_EQ(TFileListBox("*.sr2").Directory(), fs::current_path().string());
}

TEST_F(FileListBoxTest, ShowsTheFolderItWasGiven)
{
    EXPECT_EQ(list.Directory(), dir.Path());
    EXPECT_EQ(list.Items(), (Names{"a.sr2", "B.sr2", "c.sr2"}));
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

    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(clicks.count(), 4);
    EXPECT_EQ(list.ItemIndex(), 1);

    // Changes made by the program raise nothing.
    list.SetSelected(0, true);
    list.Update();
    EXPECT_EQ(clicks.count(), 4);
}

} // namespace
