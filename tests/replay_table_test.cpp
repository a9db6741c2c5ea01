#include "AppFixture.h"
#include "MainFormFixture.h"
#include "ReplayFixture.h"
#include "ReplayTableFixture.h"
#include "os/cp932.h"
#include "replay_chart.h"
#include "replay_table.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/IniFiles.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <gmock/gmock.h>
#include <set>
#include <thread>
#include <tuple>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct CellsCase
{
    const char *name;
    std::string bytes;
    TReplaySide side;
    std::vector<QString> cells; // MODE, COURSE, DRIVER, TIME, CAR
};

void PrintTo(const CellsCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReplayCells : public ReplayTable, public testing::WithParamInterface<CellsCase>
{
};

// The header's cells are the panels' texts, from the same tables.
TEST_P(ReplayCells, AreThePanelsTexts)
{
    folder.Write("a.sr2", GetParam().bytes);
    Show(GetParam().side);
    std::vector<QString> cells;
    for (const int column : {TReplayRows::Mode, TReplayRows::Course, TReplayRows::Driver,
                             TReplayRows::Time, TReplayRows::Car})
        cells.push_back(Cell("a.sr2", column));
    EXPECT_THAT(cells, ElementsAreArray(GetParam().cells));
    EXPECT_EQ(Cell("a.sr2", TReplayRows::Size), QString::number(GetParam().bytes.size()));
    EXPECT_EQ(Cell("a.sr2", TReplayRows::Name), QStringLiteral("a.sr2"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplayCells,
    testing::Values(
        CellsCase{"time_attack_with_its_course",
                  MakeReplay({.mode = 3,
                              .driver = "MOKE",
                              .timeMs = 83456,
                              .car = 3,
                              .course = "\x83\x82\x83\x50"}),
                  TReplaySide::Sr2Folder,
                  {"TIME ATTACK", QStringLiteral("モケ"), "MOKE", " 1'23\"456", "IMPREZA WRC"}},
        CellsCase{"ten_years_with_the_year_text",
                  MakeReplay({.mode = 4, .timeMs = -1500, .car = 11, .year = 9}),
                  TReplaySide::TmpFolder,
                  {"10 YEAR CHAMPIONSHIP", "10th Year", "DRV", " 0'-1\"-500", "205 TURBO 16"}},
        CellsCase{"too_short_for_its_mode",
                  MakeReplay({.mode = 2, .length = 200}),
                  TReplaySide::Sr2Folder,
                  {QStringLiteral("読めません"), "", "", "", ""}},
        CellsCase{
            "empty", "", TReplaySide::Sr2Folder, {QStringLiteral("読めません"), "", "", "", ""}}),
    [](const auto &row) { return std::string(row.param.name); });

// A replay gone between the listing and the reading, or its whole folder gone, keeps its name
// and says it cannot be read; it shows no date or size it does not have.
TEST_F(ReplayTable, AReplayGoneBeforeItIsReadKeepsItsNameOnly)
{
    folder.Write("gone.sr2", MakeReplay({}));
    folder.Write("kept.sr2", MakeReplay({}));
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    std::filesystem::remove(folder.File("gone.sr2"));
    table.Rows()->SetFolder(TReplaySide::Sr2Folder, folder.Path(), list.Items());
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.Rows()->Unread() == 0; }, kPatienceMs));
    EXPECT_EQ(Cell("gone.sr2", TReplayRows::Mode), QStringLiteral("読めません"));
    EXPECT_EQ(Cell("gone.sr2", TReplayRows::Modified), QString());
    EXPECT_EQ(Cell("gone.sr2", TReplayRows::Size), QString());
    EXPECT_EQ(Cell("kept.sr2", TReplayRows::Size), QStringLiteral("348"));

    table.Rows()->SetFolder(TReplaySide::TmpFolder, folder.Path() + "/gone", list.Items());
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.Rows()->Unread() == 0; }, kPatienceMs));
    ASSERT_EQ(table.Rows()->rowCount(), 4);
    EXPECT_EQ(table.Rows()->index(3, TReplayRows::Size).data().toString(), QString());
}

struct SortCase
{
    const char *name;
    int column;
    Qt::SortOrder order;
    std::vector<std::string> names;
};

void PrintTo(const SortCase &c, std::ostream *os)
{
    *os << c.name;
}

class SortedTable : public ReplayTable, public testing::WithParamInterface<SortCase>
{
};

// TIME by its number, names without regard to case, equal keys in the order before (stable),
// and an unreadable replay last whichever way.
TEST_P(SortedTable, InTheColumnsOrder)
{
    folder.Write("b.sr2", MakeReplay({.timeMs = 90000}));
    folder.Write("A.sr2", MakeReplay({.timeMs = 5000}));
    folder.Write("C.sr2", MakeReplay({.timeMs = 90000}));
    folder.Write("broken.sr2", "short");
    folder.Write("d.sr2", MakeReplay({.timeMs = -20}));
    folder.Write("é.sr2", MakeReplay({.timeMs = 95000})); // after every ASCII name, as in a list
    Show();
    table.Table()->sortByColumn(TReplayRows::Name, Qt::AscendingOrder);
    table.Table()->sortByColumn(GetParam().column, GetParam().order);
    EXPECT_THAT(ShownNames(), ElementsAreArray(GetParam().names));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SortedTable,
    testing::Values(SortCase{"time_up",
                             TReplayRows::Time,
                             Qt::AscendingOrder,
                             {"d.sr2", "A.sr2", "b.sr2", "C.sr2", "é.sr2", "broken.sr2"}},
                    SortCase{"time_down",
                             TReplayRows::Time,
                             Qt::DescendingOrder,
                             {"é.sr2", "b.sr2", "C.sr2", "A.sr2", "d.sr2", "broken.sr2"}},
                    SortCase{"names_up",
                             TReplayRows::Name,
                             Qt::AscendingOrder,
                             {"A.sr2", "b.sr2", "broken.sr2", "C.sr2", "d.sr2", "é.sr2"}}),
    [](const auto &row) { return std::string(row.param.name); });

// A replay rewritten with another time moves to its new place in a table sorted by TIME.
TEST_F(ReplayTable, ARowReadAnewTakesItsNewPlaceInTheOrder)
{
    folder.Write("a.sr2", MakeReplay({.timeMs = 1000}));
    folder.Write("b.sr2", MakeReplay({.timeMs = 2000}));
    folder.Write("c.sr2", MakeReplay({.timeMs = 3000}));
    Show();
    table.Table()->sortByColumn(TReplayRows::Time, Qt::AscendingOrder);
    folder.Write("c.sr2", MakeReplay({.timeMs = 500}));
    Show();
    EXPECT_THAT(ShownNames(), ElementsAre("c.sr2", "a.sr2", "b.sr2"));
}

struct FilterCase
{
    const char *text;
    std::vector<std::string> names;
};

void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class FilteredTable : public ReplayTable, public testing::WithParamInterface<FilterCase>
{
};

// Each word of the text is looked for in the name, mode, driver, course and car, without regard
// to case, for full-width letters too; words may stand between any blanks (an ideographic space
// too) and in any order; the status line counts what is kept.
TEST_P(FilteredTable, KeepsTheRowsHoldingTheText)
{
    folder.Write("Monte.sr2", MakeReplay({.mode = 3,
                                          .driver = "ANNA",
                                          .car = 1,
                                          .course = "\x82\x60\x82\x61"})); // full-width "ＡＢ"
    folder.Write("rain.sr2", MakeReplay({.mode = 1, .driver = "Bob", .car = 5}));
    folder.Write("snow.sr2", MakeReplay({.mode = 1, .driver = "anna", .car = 7}));
    Show();
    table.FilterField()->setText(QString::fromUtf8(GetParam().text));
    EXPECT_THAT(ShownNames(), ElementsAreArray(GetParam().names));
    EXPECT_TRUE(table.StatusLine()->text().startsWith(
        QStringLiteral("%1 / 3 件").arg(GetParam().names.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FilteredTable,
    testing::Values(FilterCase{"", {"Monte.sr2", "rain.sr2", "snow.sr2"}},
                    FilterCase{"ANNA", {"Monte.sr2", "snow.sr2"}},
                    FilterCase{"monte", {"Monte.sr2"}}, FilterCase{"ａｂ", {"Monte.sr2"}},
                    FilterCase{"stratos", {"rain.sr2"}}, FilterCase{"delta", {"snow.sr2"}},
                    FilterCase{"zzz", {}}, FilterCase{"anna delta", {"snow.sr2"}},
                    FilterCase{"DELTA  anna", {"snow.sr2"}},
                    FilterCase{"anna\xe3\x80\x80\xef\xbd\x81", {"Monte.sr2"}},
                    FilterCase{"anna zzz", {}}, FilterCase{"time attack", {"Monte.sr2"}}));

struct NarrowCase
{
    const char *name;
    QString text;
    int mode;           // -1: any
    int car;            // its code; -1: any
    const char *driver; // "": any
    bool bestOnly;
    std::vector<std::string> names;
};

void PrintTo(const NarrowCase &c, std::ostream *os)
{
    *os << c.name;
}

class NarrowedTable : public ReplayTable, public testing::WithParamInterface<NarrowCase>
{
};

// The mode, car and driver boxes narrow what the text keeps; best times only keeps the shortest
// time of each mode, course and car among those: a driver's own best once a driver is chosen.
TEST_P(NarrowedTable, KeepsTheRowsOfTheModeCarAndBestTimes)
{
    const auto run = [](std::uint8_t mode, const char *driver, int time, std::uint8_t car,
                        const char *course) {
        return MakeReplay(
            {.mode = mode, .driver = driver, .timeMs = time, .car = car, .course = course});
    };
    folder.Write("p1.sr2", run(3, "TARO", 90000, 0, "X"));
    folder.Write("p2.sr2", run(3, "HANA", 80000, 0, "X"));
    folder.Write("p3.sr2", run(3, "TARO", 95000, 1, "X"));
    folder.Write("p4.sr2", run(3, "TARO", 99000, 0, "Y"));
    folder.Write("c1.sr2", run(1, "HANA", 70000, 0, ""));
    folder.Write("c2.sr2", run(1, "TARO", 75000, 0, ""));
    folder.Write("broken.sr2", "short");
    Show();
    const NarrowCase &c = GetParam();
    table.FilterField()->setText(c.text);
    table.ModeBox()->setCurrentIndex(table.ModeBox()->findData(c.mode));
    ASSERT_GE(table.CarBox()->findData(c.car), 0) << c.car;
    table.CarBox()->setCurrentIndex(table.CarBox()->findData(c.car));
    const QString driver = QString::fromLatin1(c.driver);
    ASSERT_GE(table.DriverBox()->findData(driver), 0) << c.driver;
    table.DriverBox()->setCurrentIndex(table.DriverBox()->findData(driver));
    table.BestOnlyBox()->setChecked(c.bestOnly);
    EXPECT_THAT(ShownNames(), ElementsAreArray(c.names));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NarrowedTable,
    testing::Values(
        NarrowCase{"everything",
                   "",
                   -1,
                   -1,
                   "",
                   false,
                   {"broken.sr2", "c1.sr2", "c2.sr2", "p1.sr2", "p2.sr2", "p3.sr2", "p4.sr2"}},
        NarrowCase{"best_times", "", -1, -1, "", true, {"c1.sr2", "p2.sr2", "p3.sr2", "p4.sr2"}},
        NarrowCase{"time_attack", "", 3, -1, "", false, {"p1.sr2", "p2.sr2", "p3.sr2", "p4.sr2"}},
        NarrowCase{"one_car", "", -1, 1, "", false, {"p3.sr2"}},
        NarrowCase{"best_of_a_mode_and_car", "", 3, 0, "", true, {"p2.sr2", "p4.sr2"}},
        NarrowCase{"best_among_what_the_text_keeps", "p1", -1, -1, "", true, {"p1.sr2"}},
        NarrowCase{
            "one_driver", "", -1, -1, "TARO", false, {"c2.sr2", "p1.sr2", "p3.sr2", "p4.sr2"}},
        NarrowCase{"best_of_one_driver",
                   "",
                   -1,
                   -1,
                   "TARO",
                   true,
                   {"c2.sr2", "p1.sr2", "p3.sr2", "p4.sr2"}}),
    [](const auto &row) { return std::string(row.param.name); });

// A car is one car, however a folder spells it (the holding folder spells car 11 its own way):
// the CAR box lists it once, choosing it keeps both folders' runs, best times only keeps one
// best of it on a course, and the chart draws one line of it.
TEST_F(ReplayTable, ACarIsOneCarHoweverItsFolderSpellsIt)
{
    folder.Write("s.sr2", MakeReplay({.mode = 3, .timeMs = 80000, .car = 11, .course = "X"}));
    TempDir other;
    other.Write("t.sr2", MakeReplay({.mode = 3, .timeMs = 70000, .car = 11, .course = "X"}));
    Show();
    TFileListBox list("*.sr2");
    list.SetDirectory(other.Path());
    table.Rows()->SetFolder(TReplaySide::TmpFolder, other.Path(), list.Items());
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.Rows()->Unread() == 0; }, kPatienceMs));
    EXPECT_EQ(Cell("s.sr2", TReplayRows::Car), QStringLiteral("205 Turbo 16"));
    EXPECT_EQ(Cell("t.sr2", TReplayRows::Car), QStringLiteral("205 TURBO 16"));
    EXPECT_EQ(table.CarBox()->count(), 2); // every car, and car 11
    table.CarBox()->setCurrentIndex(table.CarBox()->findData(11));
    EXPECT_THAT(ShownNames(), ElementsAre("s.sr2", "t.sr2"));
    table.BestOnlyBox()->setChecked(true);
    EXPECT_THAT(ShownNames(), ElementsAre("t.sr2"));
    table.BestOnlyBox()->setChecked(false);
    table.Chart()->Redraw();
    ASSERT_EQ(table.Chart()->Lines().size(), 1u);
    EXPECT_EQ(table.Chart()->Lines()[0].rows.size(), 2u);
}

// A reading anew of the folder keeps the sort, the filter and the selection of the rows that
// are still there.
TEST_F(ReplayTable, AReadingAnewKeepsOrderFilterAndSelection)
{
    for (const char *name : {"run1.sr2", "run2.sr2", "run3.sr2", "x.sr2"})
        folder.Write(name, MakeReplay({}));
    Show();
    table.Table()->sortByColumn(TReplayRows::Name, Qt::DescendingOrder);
    table.FilterField()->setText(QStringLiteral("run"));
    table.Table()->selectRow(0);                                        // run3
    table.Table()->selectionModel()->select(table.Order()->index(2, 0), // run1
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    std::filesystem::remove(folder.File("run2.sr2"));
    folder.Write("run4.sr2", MakeReplay({}));
    Show();
    EXPECT_THAT(ShownNames(), ElementsAre("run4.sr2", "run3.sr2", "run1.sr2"));
    QStringList selected;
    for (const QModelIndex &row : table.Table()->selectionModel()->selectedRows(TReplayRows::Name))
        selected << row.data().toString();
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"run1.sr2", "run3.sr2"}));
}

// Rows read after a filter was typed and a column clicked take the filter and the order as
// they arrive.
TEST_F(ReplayTable, RowsReadAfterAFilterWasTypedAreFilteredAndSorted)
{
    for (const auto &[name, time, course] :
         std::vector<std::tuple<const char *, int, const char *>>{{"d1.sr2", 90000, "DESERT"},
                                                                  {"s1.sr2", 60000, "SNOWY"},
                                                                  {"d2.sr2", 70000, "DESERT"},
                                                                  {"d3.sr2", 80000, "DESERT"}})
        folder.Write(name, MakeReplay({.mode = 3, .timeMs = time, .course = course}));
    table.Table()->sortByColumn(TReplayRows::Time, Qt::AscendingOrder);
    table.FilterField()->setText(QStringLiteral("desert"));
    Show();
    EXPECT_THAT(ShownNames(), ElementsAre("d2.sr2", "d3.sr2", "d1.sr2"));
}

// While the other folder's rows arrive and take their places in TIME order among those
// shown, the selected row stays selected and the row at the top stays at the top.
TEST_F(ReplayTable, SelectionAndTopRowStayWhileRowsArriveInTheirPlaces)
{
    for (int i = 0; i < 200; ++i)
        folder.Write("a" + std::to_string(i) + ".sr2", MakeReplay({.timeMs = 60000 + i * 1000}));
    TempDir other;
    for (int i = 0; i < 200; ++i)
        other.Write("b" + std::to_string(i) + ".sr2", MakeReplay({.timeMs = 60500 + i * 1000}));
    table.resize(700, 500);
    table.show();
    table.Table()->sortByColumn(TReplayRows::Time, Qt::AscendingOrder);
    Show();
    QTableView &view = *table.Table();
    view.selectRow(150); // a150
    view.scrollTo(table.Order()->index(100, 0), QAbstractItemView::PositionAtTop);
    const QString top =
        view.indexAt(QPoint(0, 0)).siblingAtColumn(TReplayRows::Name).data().toString();
    ASSERT_EQ(top, QStringLiteral("a100.sr2"));

    TFileListBox list("*.sr2");
    list.SetDirectory(other.Path());
    table.Rows()->SetFolder(TReplaySide::TmpFolder, other.Path(), list.Items());
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.Rows()->Unread() == 0; }, kPatienceMs));
    EXPECT_EQ(table.Order()->rowCount(), 400);
    EXPECT_EQ(view.indexAt(QPoint(0, 0)).siblingAtColumn(TReplayRows::Name).data().toString(), top);
    const QModelIndexList selected = view.selectionModel()->selectedRows(TReplayRows::Name);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].data().toString(), QStringLiteral("a150.sr2"));
}

// Rows read while the window was busy are taken in a few chunks on each turn of its loop, which
// paints and answers between them: never all of them at once, however many waited.
TEST_F(ReplayTable, RowsThatWaitedAreTakenInAFewOnEachTurn)
{
    constexpr int kReplays = 6000;
    for (int i = 0; i < kReplays; ++i)
        folder.Write("r" + std::to_string(i) + ".sr2", MakeReplay({.timeMs = 60000 + i}));
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    TReplayRows &rows = *table.Rows();
    rows.SetFolder(TReplaySide::Sr2Folder, folder.Path(), list.Items());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMs);
    while (rows.Waiting() < kReplays && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield(); // the window busy: every file read meanwhile
    ASSERT_EQ(rows.Waiting(), kReplays);

    QCoreApplication::sendPostedEvents(&rows); // one turn
    const int taken = kReplays - rows.Unread();
    EXPECT_GT(taken, 0);
    EXPECT_LE(taken, kReplays / 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.Unread() == 0; }, kPatienceMs));
    EXPECT_EQ(rows.Waiting(), 0);
    EXPECT_EQ(table.Order()->rowCount(), kReplays);
}

// A chart that has only its line of text to say takes one line of height; the table has the
// rest. Drawing points again, the chart takes back its height.
TEST_F(ReplayTable, TheChartsMessageTakesOneLine)
{
    folder.Write("desert.sr2", MakeReplay({.mode = 3, .course = "DESERT"}));
    folder.Write("snowy.sr2", MakeReplay({.mode = 3, .course = "SNOWY"}));
    table.show();
    Show();
    TReplayChart &chart = *table.Chart();
    const int line = chart.fontMetrics().height();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !chart.Notice().isEmpty() && chart.height() <= 2 * line; }, kPatienceMs));
    table.FilterField()->setText(QStringLiteral("desert"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return chart.Notice().isEmpty() && chart.height() > 8 * line; }, kPatienceMs));
}

// A large font keeps every column as wide as its title and what its rows hold: none is cut
// but the names, which take what is left.
TEST_F(ReplayTable, ALargeFontKeepsEveryColumnReadable)
{
    for (int car = 0; car < 29; ++car)
        folder.Write("TA_DESERT_20241231_" + std::to_string(car) + ".sr2",
                     MakeReplay({.mode = 4,
                                 .driver = "WWWWWWW",
                                 .timeMs = -3599999,
                                 .car = std::uint8_t(car),
                                 .year = 9}));
    QFont large = QApplication::font();
    large.setPointSizeF(large.pointSizeF() * 1.8);
    const QFont before = QApplication::font();
    QApplication::setFont(large);
    TReplayTable big(nullptr);
    QApplication::setFont(before);
    big.show();
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    big.Rows()->SetFolder(TReplaySide::Sr2Folder, folder.Path(), list.Items());
    ASSERT_TRUE(QTest::qWaitFor([&] { return big.Rows()->Unread() == 0; }, kPatienceMs));
    const QTableView &view = *big.Table();
    const QFontMetrics metrics = view.fontMetrics();
    for (int column = 0; column < TReplayRows::ColumnCount; ++column) {
        if (column == TReplayRows::Name)
            continue;
        int needed = metrics.horizontalAdvance(
            big.Order()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int row = 0; row < big.Order()->rowCount(); ++row)
            needed = std::max(needed, metrics.horizontalAdvance(
                                          big.Order()->index(row, column).data().toString()));
        EXPECT_GE(view.columnWidth(column), needed) << column;
    }
}

// On a desktop's screen (a screen of the ctest runs "OnADesktopScreen"): at the window's
// default size all nine columns show without scrolling and the file names are whole; the
// window is on the screen, also where the screen is scaled twice.
class OnADesktopScreen : public ReplayTable
{
protected:
    void SetUp() override
    {
        ReplayTable::SetUp();
        if (QGuiApplication::primaryScreen()->availableGeometry().width() < 960)
            GTEST_SKIP() << "run on a desktop's screen by its own ctest run";
    }
};

TEST_F(OnADesktopScreen, AllNineColumnsShowAndTheNamesAreWhole)
{
    for (int car = 0; car < 29; ++car)
        folder.Write(
            "TA_DESERT_2024123" + std::to_string(car % 10) + "_" + std::to_string(car) + ".sr2",
            MakeReplay(
                {.mode = 3, .driver = "TARO", .car = std::uint8_t(car), .course = "DESERT"}));
    table.show();
    Show();
    QApplication::sendPostedEvents();
    const QTableView &view = *table.Table();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(table.frameGeometry()))
        << table.frameGeometry().x() << "," << table.frameGeometry().y() << " "
        << table.frameGeometry().width() << "x" << table.frameGeometry().height();
    EXPECT_LE(view.horizontalHeader()->length(), view.viewport()->width());
    const QFontMetrics metrics = view.fontMetrics();
    for (int row = 0; row < table.Order()->rowCount(); ++row) {
        const QString name = table.Order()->index(row, TReplayRows::Name).data().toString();
        EXPECT_LE(metrics.horizontalAdvance(name), view.columnWidth(TReplayRows::Name))
            << name.toStdString();
    }
}

// Every control of the window is named for a screen reader: a box by its title (the label that
// names it: a box's own name on this desktop is the item chosen), the others by their names;
// a row is headed by its replay's name, not by a number of the program's own.
TEST_F(ReplayTable, EveryControlIsNamedForAScreenReader)
{
    folder.Write("a.sr2", MakeReplay({}));
    folder.Write("b.sr2", MakeReplay({}));
    table.show();
    Show();
    table.Table()->sortByColumn(TReplayRows::Name, Qt::DescendingOrder);
    table.FilterField()->setText(QStringLiteral(".sr2")); // its clear button shows
    const std::set<QAccessible::Role> controls = {
        QAccessible::Button,   QAccessible::PushButton,   QAccessible::CheckBox,
        QAccessible::ComboBox, QAccessible::EditableText, QAccessible::Table,
        QAccessible::List,     QAccessible::Splitter,     QAccessible::StatusBar};
    std::set<std::string> seen;
    for (QWidget *widget : table.findChildren<QWidget *>()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!widget->isVisible() || !accessible || !controls.count(accessible->role()))
            continue;
        const char *kind = widget->metaObject()->className();
        if (accessible->role() == QAccessible::ComboBox) {
            const auto labels = accessible->relations(QAccessible::Label);
            ASSERT_FALSE(labels.isEmpty()) << kind;
            EXPECT_EQ(labels.front().first->text(QAccessible::Name), widget->accessibleName());
        } else {
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << kind;
        }
        seen.insert(kind);
    }
    for (const char *kind : {"QLineEditIconButton", "QComboBox", "QSplitter", "QStatusBar"})
        EXPECT_TRUE(seen.count(kind)) << kind;
    QAccessibleTableInterface *rows =
        QAccessible::queryAccessibleInterface(table.Table())->tableInterface();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rowDescription(0), QStringLiteral("b.sr2"));
}

TEST_F(ReplayTable, CopiesTheSelectedRowsAsTabSeparatedTextWithTheTitles)
{
    folder.Write("a.sr2", MakeReplay({.mode = 1, .driver = "MOKE", .timeMs = 61000, .car = 0}));
    folder.Write("b.sr2", MakeReplay({}));
    Show();
    for (int column : {TReplayRows::Modified, TReplayRows::Size, TReplayRows::Course})
        table.Table()->horizontalHeader()->hideSection(column);
    table.Table()->selectRow(0);
    EXPECT_EQ(table.SelectedText(),
              QStringLiteral("フォルダ\tファイル名\tMODE\tDRIVER\tTIME\tCAR\n"
                             "SR2\ta.sr2\tCHAMPIONSHIP\tMOKE\t 1' 1\"  0\tCOROLLA WRC\n"));
    table.Table()->setFocus();
    QTest::keyClick(table.Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), table.SelectedText());
}

// The rows shown saved as a CSV file: the titles of the columns shown, then each row in the
// table's order, in UTF-8, a cell quoted where a spreadsheet would take it apart (a comma in a
// name, the quote mark and the blanks of a time), each line ending in CR LF.
TEST_F(ReplayTable, SavesTheRowsShownAsCsv)
{
    folder.Write("a,b.sr2", MakeReplay({.mode = 3,
                                        .driver = "MOKE",
                                        .timeMs = 61000,
                                        .car = 0,
                                        .course = "\x82\x60\x82\x61"})); // full-width "ＡＢ"
    folder.Write("plain.sr2", "short");
    folder.Write("other.sr2", MakeReplay({.mode = 1, .driver = "ZZZ", .car = 11}));
    Show();
    table.FilterField()->setText(QStringLiteral("l")); // not the other one
    for (int column : {TReplayRows::Modified, TReplayRows::Size})
        table.Table()->horizontalHeader()->hideSection(column);
    const std::string csv = folder.File("shown.csv");
    ASSERT_TRUE(table.SaveShownRows(csv));
    EXPECT_EQ(TempDir::ReadFile(csv),
              "フォルダ,ファイル名,MODE,COURSE,DRIVER,TIME,CAR\r\n"
              "SR2,\"a,b.sr2\",TIME ATTACK,ＡＢ,MOKE,\" 1' 1\"\"  0\",COROLLA WRC\r\n"
              "SR2,plain.sr2,読めません,,,,\r\n");
    errno = 0;
    EXPECT_FALSE(table.SaveShownRows(folder.File("gone/shown.csv")));
    EXPECT_EQ(errno, ENOENT);
}

// Closing the window while its files are read stops the reading; nothing reaches the rows
// once they are gone (the sanitizers' run tells a use after free).
TEST_F(ReplayTable, ClosedWhileReadingStopsTheReading)
{
    for (int i = 0; i < 3000; ++i)
        folder.Write("r" + std::to_string(i) + ".sr2", MakeReplay({}));
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    auto *closing = new TReplayTable(nullptr);
    closing->Rows()->SetFolder(TReplaySide::Sr2Folder, folder.Path(), list.Items());
    QCoreApplication::processEvents();
    delete closing;
    QCoreApplication::processEvents();
    SUCCEED();
}

// The two sides are read on threads of their own while the window decodes texts too: each
// decodes as if alone (a converter shared between threads garbles or throws).
TEST_F(ReplayTable, BothSidesAndTheWindowDecodeAtOnce)
{
    const std::string course = "\x83\x82\x83\x50"; // モケ
    for (int i = 0; i < 2000; ++i)
        folder.Write("r" + std::to_string(i) + ".sr2", MakeReplay({.mode = 3, .course = course}));
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    for (const TReplaySide side : {TReplaySide::Sr2Folder, TReplaySide::TmpFolder})
        table.Rows()->SetFolder(side, folder.Path(), list.Items());
    while (table.Rows()->Unread() > 0) {
        ASSERT_EQ(DecodeCp932(course), QStringLiteral("モケ"));
        QCoreApplication::processEvents();
    }
    table.FilterField()->setText(QStringLiteral("モケ"));
    EXPECT_EQ(table.Order()->rowCount(), 4000);
}

class ReplayTableOfTheMainWindow : public MainFormFixture
{
};

// Ctrl+L opens one window however often; Return on a row shows that replay in its list as a
// click does: current, selected alone, its header in the panel, its command switched on.
TEST_F(ReplayTableOfTheMainWindow, ReturnOnARowShowsItsReplayAsAClickDoes)
{
    tmp.Write("first.sr2", MakeReplay({}));
    tmp.Write("second.sr2", MakeReplay({.mode = 1, .driver = "MOKE", .timeMs = 83456, .car = 3}));
    StartOnFolders();
    form->mViewReplayTable->trigger();
    form->mViewReplayTable->trigger();
    const auto windows = form->findChildren<TReplayTable *>();
    ASSERT_EQ(windows.size(), 1);
    TReplayTable &table = *windows.front();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return table.Rows()->Unread() == 0 && table.Rows()->rowCount() == 2; }, kPatienceMs));
    table.Table()->sortByColumn(TReplayRows::Name, Qt::DescendingOrder); // second first
    table.Table()->setCurrentIndex(table.Order()->index(0, 0));
    QTest::keyClick(table.Table(), Qt::Key_Return);

    EXPECT_EQ(form->FileListBox2->ItemIndex(), 1);
    EXPECT_EQ(form->FileListBox2->SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(form->TmpValues.driver->text(), QStringLiteral("MOKE"));
    EXPECT_EQ(form->TmpValues.time->text(), QStringLiteral(" 1'23\"456"));
    EXPECT_TRUE(form->btnImport->isEnabled());
    EXPECT_FALSE(form->btnExport->isEnabled());
}

// The table follows the lists: a replay moved by Import leaves the one side for the other.
TEST_F(ReplayTableOfTheMainWindow, FollowsTheListsWhenTheyAreRead)
{
    tmp.Write("run.sr2", MakeReplay({}));
    StartOnFolders();
    form->mViewReplayTable->trigger();
    TReplayTable &table = *form->findChild<TReplayTable *>();
    form->FileListBox2->SetItemIndex(0);
    form->btnImportClick(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.Rows()->Unread() == 0; }, kPatienceMs));
    ASSERT_EQ(table.Rows()->rowCount(), 1);
    EXPECT_EQ(table.Rows()->Row(0).side, TReplaySide::Sr2Folder);
}

// What the window keeps goes into a section of its own at the main window's close, leaving the
// rest of the file byte for byte, and comes back whole in a window made from it.
TEST_F(ReplayTableOfTheMainWindow, KeepsItsStateInASectionOfItsOwn)
{
    StartOnFolders();
    const std::string before = IniText() + "; the player's own\r\n[Other]\r\nX=1\r\n";
    WriteIni(before);
    form->mViewReplayTable->trigger();
    TReplayTable &table = *form->findChild<TReplayTable *>();
    table.setGeometry(40, 50, 700, 500); // on the test screen: kept as it is
    QHeaderView &header = *table.Table()->horizontalHeader();
    header.moveSection(header.visualIndex(TReplayRows::Time), 0);
    header.resizeSection(TReplayRows::Name, 250);
    table.Table()->sortByColumn(TReplayRows::Time, Qt::DescendingOrder);
    TReplayTableState state = table.State();
    state.filter = {QStringLiteral("モケ"), 3, 1, QStringLiteral("TARO"), true};
    state.chartShown = false;
    table.SetState(state);

    form->close();
    const std::string text = IniText();
    ASSERT_TRUE(text.starts_with(before)) << text;
    EXPECT_NE(text.find("[ReplayTable]\r\n"), std::string::npos);

    TReplayTable again(nullptr);
    again.SetState(TReplayTableState::Read(TIniFile(IniPath())));
    const TReplayTableState restored = again.State();
    EXPECT_EQ(restored.geometry, QRect(40, 50, 700, 500));
    EXPECT_EQ(restored.columns, state.columns);
    EXPECT_EQ(restored.columns.front().logical, TReplayRows::Time);
    EXPECT_EQ(restored.sortColumn, TReplayRows::Time);
    EXPECT_EQ(restored.sortOrder, Qt::DescendingOrder);
    EXPECT_EQ(restored.filter.text, QStringLiteral("モケ"));
    EXPECT_EQ(restored.filter.mode, 3);
    EXPECT_EQ(restored.filter.car, 1);
    EXPECT_EQ(restored.filter.driver, QStringLiteral("TARO"));
    EXPECT_TRUE(restored.filter.bestOnly);
    EXPECT_FALSE(restored.chartShown);
    EXPECT_TRUE(again.Chart()->isHidden());
}

// Every mode the filter can keep comes back as it was kept.
TEST_F(ReplayTableOfTheMainWindow, EveryModeOfTheFilterComesBack)
{
    for (const int mode : {-1, 1, 2, 3, 4}) {
        TReplayTableState state;
        state.filter.mode = mode;
        WriteIni("");
        TIniFile ini(IniPath());
        for (const auto &[key, value] : state.Values())
            ini.WriteString(TReplayTableState::kSection, key, value);
        EXPECT_EQ(TReplayTableState::Read(TIniFile(IniPath())).filter.mode, mode);
    }
}

// A stored place is checked against the screens as the main window's is: one off every screen
// comes onto the primary screen, and one larger than the screen (stored at another scale) is
// kept within it, its chart on the screen.
TEST_F(ReplayTableOfTheMainWindow, AStoredPlaceIsCheckedAgainstTheScreens)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect &stored : {QRect(-5000, -5000, 600, 400), QRect(40, 50, 2400, 1800),
                                QRect(screen.right() - 100, screen.bottom() - 100, 600, 400)}) {
        TReplayTable table(nullptr);
        TReplayTableState state;
        state.geometry = stored;
        table.SetState(state);
        EXPECT_TRUE(screen.contains(table.geometry()))
            << stored.x() << "," << stored.y() << " " << stored.width() << "x" << stored.height();
    }
}

// Values that cannot be read back leave their defaults.
TEST_F(ReplayTableOfTheMainWindow, GarbageInItsSectionLeavesTheDefaults)
{
    WriteIni("[ReplayTable]\r\nGeometry=1,2,x,4\r\nColumns=0:10,0:20\r\nSortColumn=99\r\n"
             "SortDescending=7\r\nMode=9\r\nBestOnly=yes\r\nSplit=300,-2\r\n");
    const TReplayTableState state = TReplayTableState::Read(TIniFile(IniPath()));
    EXPECT_TRUE(state.geometry.isEmpty());
    EXPECT_TRUE(state.columns.empty());
    EXPECT_EQ(state.sortColumn, TReplayRows::Name);
    EXPECT_EQ(state.sortOrder, Qt::AscendingOrder);
    EXPECT_EQ(state.filter.mode, -1);
    EXPECT_FALSE(state.filter.bestOnly);
    EXPECT_TRUE(state.split.empty());
}

} // namespace
