#include "AppFixture.h"
#include "vcl/FileCtrl.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int kPatienceMs = 10'000; // the most a change may take to show, on a loaded machine

// A list on a folder of its own, shown, changed from outside as the game or a file manager
// would change it.
class FollowFolder : public AppFixture
{
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        for (int i = 0; i < 40; ++i)
            folder.Write(Name(i), "x");
        list.setGeometry(0, 0, 200, 100); // a few rows shown: the rest is scrolled to
        list.SetDirectory(folder.Path());
        list.show();
    }

    static std::string Name(int i) { return "r" + std::to_string(100 + i) + ".sr2"; }

    std::vector<std::string> Names() const { return {list.Items().begin(), list.Items().end()}; }

    bool Shows(const std::string &name) const
    {
        return list.Items().RowOf(name) < list.Items().size();
    }

    TempDir folder;
    TFileListBox list{"*.sr2"};
};

struct OutsideChange
{
    const char *name;
    std::function<void(TempDir &)> change;
    const char *appears; // a name that shows afterwards (or "")
    const char *goes;    // a name that is gone afterwards (or "")
};

void PrintTo(const OutsideChange &c, std::ostream *os)
{
    *os << c.name;
}

class FollowsOutsideChanges : public FollowFolder, public testing::WithParamInterface<OutsideChange>
{
};

// Selected r110 and r112, current r112, r120 at the top: all kept through the change.
TEST_P(FollowsOutsideChanges, KeepingSelectionCurrentAndScroll)
{
    list.SetItemIndex(12);
    list.SetSelected(10, true);
    list.SetSelected(12, true);
    list.scrollTo(list.model()->index(20, 0), QAbstractItemView::PositionAtTop);
    QSignalSpy clicks(&list, &TFileListBox::Click);

    GetParam().change(folder);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (!*GetParam().appears || Shows(GetParam().appears)) &&
                   (!*GetParam().goes || !Shows(GetParam().goes));
        },
        kPatienceMs));

    std::vector<std::string> selected;
    for (const int row : list.SelectedRows())
        selected.emplace_back(list.Items()[size_t(row)]);
    EXPECT_THAT(selected, ElementsAre(Name(10), Name(12)));
    EXPECT_EQ(list.Items()[size_t(list.ItemIndex())], Name(12));
    EXPECT_EQ(list.Items()[size_t(list.indexAt(QPoint(0, 0)).row())], Name(20));
    EXPECT_EQ(clicks.count(), 0); // the commands and the panel keep their state
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FollowsOutsideChanges,
    testing::Values(
        OutsideChange{"added_before_all", [](TempDir &f) { f.Write("a.sr2", "x"); }, "a.sr2", ""},
        OutsideChange{"removed_before_the_top", [](TempDir &f) { fs::remove(f.File("r101.sr2")); },
                      "", "r101.sr2"},
        OutsideChange{"renamed",
                      [](TempDir &f) { fs::rename(f.File("r105.sr2"), f.File("z.sr2")); }, "z.sr2",
                      "r105.sr2"},
        OutsideChange{
            "moved_in_from_another_folder",
            [](TempDir &f) { fs::rename(TempDir().Write("saved.sr2", "x"), f.File("moved.sr2")); },
            "moved.sr2", ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(FollowFolder, ACurrentReplayThatVanishedIsSimplyGone)
{
    list.SetItemIndex(3);
    list.SetSelected(3, true);
    fs::remove(folder.File(Name(3)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shows(Name(3)); }, kPatienceMs));
    EXPECT_TRUE(list.SelectedRows().empty());
    EXPECT_TRUE(list.FileName().empty());
}

TEST_F(FollowFolder, ABurstOfNamesCostsAFewReadings)
{
    QSignalSpy readings(list.model(), &QAbstractItemModel::modelReset);
    // Names arrive in 30 waves, each seen by the list before the next one comes.
    for (int i = 0; i < 3000; ++i) {
        folder.Write("burst" + std::to_string(i) + ".sr2", "x");
        if (i % 100 == 99)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Items().size() == 3040; }, kPatienceMs));
    EXPECT_LE(readings.count(), 3);
}

struct FolderGoing
{
    const char *name;
    std::function<void(const std::string &folder, const std::string &elsewhere)> go;
    std::function<void(const std::string &folder, const std::string &elsewhere)> comeBack;
};

void PrintTo(const FolderGoing &going, std::ostream *os)
{
    *os << going.name;
}

class FolderGoesAndComesBack : public FollowFolder, public testing::WithParamInterface<FolderGoing>
{
};

// The folder gone from under the list is reported once, the list kept as it was; back under its
// name, it is followed again without F5, and its going is reported again.
TEST_P(FolderGoesAndComesBack, ReportedOnceAndFollowedAgainOnceBack)
{
    for (int round = 1; round <= 2; ++round) {
        const std::string elsewhere = folder.Path() + "-elsewhere" + std::to_string(round);
        const auto cleanUp = qScopeGuard([&] { fs::remove_all(elsewhere); });
        const std::vector<std::string> before = Names();
        GetParam().go(folder.Path(), elsewhere);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == size_t(round); }, kPatienceMs));
        EXPECT_TRUE(boxes.back().text.contains(QString::fromStdString(folder.Path())));
        EXPECT_EQ(Names(), before);

        GetParam().comeBack(folder.Path(), elsewhere);
        const std::string late = "late" + std::to_string(round) + ".sr2";
        folder.Write(late, "x");
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(late); }, kPatienceMs));
        EXPECT_EQ(boxes.size(), size_t(round));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FolderGoesAndComesBack,
    testing::Values(FolderGoing{"renamed_away_and_back",
                                [](const std::string &folder, const std::string &elsewhere) {
                                    fs::rename(folder, elsewhere);
                                },
                                [](const std::string &folder, const std::string &elsewhere) {
                                    fs::rename(elsewhere, folder);
                                }},
                    FolderGoing{"removed_and_made_again",
                                [](const std::string &folder, const std::string &elsewhere) {
                                    fs::rename(folder,
                                               elsewhere); // what was in it kept for the end
                                },
                                [](const std::string &folder, const std::string &) {
                                    fs::create_directory(folder);
                                }}),
    [](const auto &row) { return std::string(row.param.name); });

// A folder above the list's removed with it (a stick taken out, a prefix deleted) and made
// again level by level: the list is followed again once its own folder is back.
TEST_F(FollowFolder, AFolderAboveThatGoesIsWaitedForLevelByLevel)
{
    const fs::path deep = fs::path(folder.Path()) / "prefix" / "drive_c" / "sr2";
    fs::create_directories(deep);
    TempDir::WriteFile((deep / "a.sr2").string(), "x");
    list.SetDirectory(deep.string());
    fs::remove_all(deep.parent_path().parent_path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }, kPatienceMs));

    fs::create_directories(deep);
    TempDir::WriteFile((deep / "b.sr2").string(), "x");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shows("b.sr2"); }, kPatienceMs));
    EXPECT_THAT(Names(), ElementsAre("b.sr2"));
}

} // namespace
