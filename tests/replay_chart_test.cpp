#include "ReplayFixture.h"
#include "ReplayTableFixture.h"
#include "replay_chart.h"
#include "vcl/FileCtrl.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QXYSeries>
#include <climits>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <set>
#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kFirstDay = 1'700'000'000; // seconds since the epoch

class ReplayChart : public ReplayTable
{
protected:
    // A replay driven on `day` (counted from the first).
    void Write(const std::string &name, const ReplayBytes &bytes, int day)
    {
        const std::string path = folder.Write(name, MakeReplay(bytes));
        const timespec times[2] = {{kFirstDay + day * kDay, 0}, {kFirstDay + day * kDay, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Shows the folder and draws the chart of what the table keeps.
    void Draw()
    {
        Show();
        chart.Redraw();
    }

    std::vector<std::string> NamesOf(const TReplayChart::TCarLine &line) const
    {
        std::vector<std::string> names;
        for (const int row : line.rows)
            names.push_back(table.Rows()->Row(row).name);
        return names;
    }

    QList<QAbstractSeries *> Series() const { return chart.chart()->series(); }

    TReplayChart &chart = *table.Chart();
};

// One line per car, its points by date, the best of each car larger, the legend and the
// description saying the best times; a replay without a header is not drawn.
TEST_F(ReplayChart, DrawsALinePerCarByDateWithItsBest)
{
    const ReplayBytes course{.mode = 3, .course = "FOREST"};
    ReplayBytes impreza = course, maxi = course;
    impreza.car = 3;
    maxi.car = 1;
    impreza.timeMs = 90000;
    Write("c.sr2", impreza, 0);
    impreza.timeMs = 80000;
    Write("a.sr2", impreza, 1);
    impreza.timeMs = 85000;
    Write("b.sr2", impreza, 2);
    maxi.timeMs = 70000;
    Write("m.sr2", maxi, 1);
    folder.Write("short.sr2", "");
    Draw();

    ASSERT_EQ(chart.Notice(), QString());
    ASSERT_EQ(chart.Lines().size(), 2u);
    const TReplayChart::TCarLine &maxiLine = chart.Lines()[0], &imprezaLine = chart.Lines()[1];
    EXPECT_EQ(maxiLine.car, QStringLiteral("306 MAXI"));
    EXPECT_THAT(NamesOf(imprezaLine), ElementsAre("c.sr2", "a.sr2", "b.sr2"));
    EXPECT_EQ(imprezaLine.best, 1u);
    const QXYSeries &imprezaSeries = *chart.Markers()[1], &imprezaBest = *chart.BestMarkers()[1];
    EXPECT_EQ(chart.Legend()->item(1)->text(), QStringLiteral("IMPREZA WRC(ベスト 1'20\"  0)"));
    ASSERT_EQ(imprezaBest.count(), 1);
    EXPECT_EQ(imprezaBest.at(0), imprezaSeries.at(1));
    EXPECT_GT(imprezaBest.markerSize(), imprezaSeries.markerSize());
    EXPECT_EQ(chart.chart()->title(), QStringLiteral("TIME ATTACK FOREST"));
    EXPECT_THAT(chart.accessibleDescription().toStdString(),
                AllOf(HasSubstr("TIME ATTACK FOREST"), HasSubstr("4 点"),
                      HasSubstr("306 MAXI 1'10\"  0"), HasSubstr("IMPREZA WRC 1'20\"  0")));
}

// Times on two courses do not compare: the chart asks for one, and draws when given it.
TEST_F(ReplayChart, AsksForOneCourseWhenTheRowsHoldMore)
{
    Write("forest.sr2", {.mode = 3, .course = "FOREST"}, 0);
    Write("desert.sr2", {.mode = 3, .course = "DESERT"}, 0);
    Write("practice.sr2", {.mode = 2, .course = "DESERT"}, 0);
    Draw();
    EXPECT_THAT(chart.Notice().toStdString(), HasSubstr("COURSE を一つに"));
    EXPECT_TRUE(Series().isEmpty());
    EXPECT_EQ(chart.accessibleDescription(), chart.Notice());

    table.FilterField()->setText(QStringLiteral("desert")); // two modes: still two courses
    chart.Redraw();
    EXPECT_FALSE(chart.Notice().isEmpty());

    table.ModeBox()->setCurrentIndex(table.ModeBox()->findData(3));
    chart.Redraw();
    EXPECT_EQ(chart.Notice(), QString());
    EXPECT_EQ(chart.Markers().size(), 1u);
}

// The time axis speaks the panel's time text, also for times at the ends of 32 bits.
TEST_F(ReplayChart, LabelsTheTimeAxisInThePanelsText)
{
    for (const std::int32_t time : {INT_MIN, -1500, 83456, INT_MAX}) {
        SCOPED_TRACE(time);
        const std::string name = std::to_string(time) + ".sr2";
        Write(name, {.timeMs = time}, 0);
        Draw();
        ASSERT_EQ(chart.Notice(), QString());
        const auto axes = chart.chart()->axes(Qt::Vertical);
        ASSERT_EQ(axes.size(), 1);
        auto &axis = static_cast<QCategoryAxis &>(*axes.front());
        EXPECT_LE(axis.min(), time);
        EXPECT_GE(axis.max(), time);
        ASSERT_FALSE(axis.categoriesLabels().isEmpty());
        for (const QString &label : axis.categoriesLabels()) {
            const QRegularExpressionMatch parts =
                QRegularExpression(QStringLiteral("^(-?\\d+)'(-? *\\d+)\"(-? *\\d+)$"))
                    .match(label);
            ASSERT_TRUE(parts.hasMatch()) << label.toStdString();
            const auto number = [&](int part) {
                return parts.captured(part).remove(' ').toLongLong();
            };
            EXPECT_EQ(number(1) * 60000 + number(2) * 1000 + number(3), axis.endValue(label))
                << label.toStdString();
        }
        folder.Write(name, ""); // the next time alone on the axis
    }
}

// Pointing at a point selects its row in the table; a row selected in the table marks its
// point.
TEST_F(ReplayChart, PointsAndRowsSelectEachOther)
{
    Write("first.sr2", {.timeMs = 90000}, 0);
    Write("second.sr2", {.timeMs = 80000}, 1);
    table.resize(800, 640);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    Draw();
    QApplication::sendPostedEvents(); // the chart laid out

    const std::optional<QPoint> second = chart.PointOf(RowOf("second.sr2"));
    ASSERT_TRUE(second);
    QTest::mouseMove(chart.viewport(), *second + QPoint(2, -2));
    const auto selectedNames = [&] {
        std::vector<std::string> names;
        for (const QModelIndex &row : table.Table()->selectionModel()->selectedRows())
            names.push_back(table.Rows()->Row(table.Order()->mapToSource(row).row()).name);
        return names;
    };
    EXPECT_THAT(selectedNames(), ElementsAre("second.sr2"));
    QTest::mouseClick(chart.viewport(), Qt::LeftButton, {}, *chart.PointOf(RowOf("first.sr2")));
    EXPECT_THAT(selectedNames(), ElementsAre("first.sr2"));

    table.Table()->selectRow(
        table.Order()->mapFromSource(table.Rows()->index(RowOf("second.sr2"), 0)).row());
    EXPECT_THAT(chart.Markers().front()->selectedPoints(), ElementsAre(1));
}

// Fourteen cars on one course: each has a colour and a marker no other has, the same under a
// dark palette as under a light one.
TEST_F(ReplayChart, FourteenCarsLookDistinctAndTheSameInAnyTheme)
{
    const std::uint8_t cars[] = {0, 1, 3, 4, 5, 6, 7, 11, 12, 13, 14, 19, 27, 28};
    for (const std::uint8_t car : cars)
        Write(std::to_string(car) + ".sr2", {.mode = 3, .car = car, .course = "DESERT"}, car);
    Draw();
    ASSERT_EQ(chart.Markers().size(), std::size(cars));
    // Each line's colour, and the shape of its markers (where they are opaque).
    const auto looks = [](const TReplayChart &drawn) {
        std::vector<std::pair<QRgb, QByteArray>> found;
        for (const QLineSeries *line : drawn.Markers()) {
            const QImage shape = line->lightMarker().convertToFormat(QImage::Format_Alpha8);
            found.emplace_back(line->color().rgb(),
                               QByteArray(reinterpret_cast<const char *>(shape.constBits()),
                                          qsizetype(shape.sizeInBytes())));
        }
        return found;
    };
    const auto light = looks(chart);
    EXPECT_EQ(std::set(light.begin(), light.end()).size(), std::size(cars));

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x222020));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x222020));
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    TReplayTable darkTable(nullptr);
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    darkTable.Rows()->SetFolder(TReplaySide::Sr2Folder, folder.Path(), list.Items());
    ASSERT_TRUE(QTest::qWaitFor([&] { return darkTable.Rows()->Unread() == 0; }, kPatienceMs));
    darkTable.Chart()->Redraw();
    QApplication::setPalette(before);
    EXPECT_EQ(looks(*darkTable.Chart()), light);
}

// The legend is as wide as its longest entry: no car's name or best time is cut.
TEST_F(ReplayChart, TheLegendShowsEveryEntryWhole)
{
    for (const std::uint8_t car : {6, 15, 20, 22})
        Write(std::to_string(car) + ".sr2", {.mode = 3, .timeMs = -600000, .car = car}, car);
    table.resize(560, 420);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    Draw();
    QListWidget &legend = *chart.Legend();
    ASSERT_EQ(legend.count(), 4);
    EXPECT_EQ(legend.item(1)->text(), QStringLiteral("CELICA ST185(REPSOL)(ベスト -10' 0\"  0)"));
    EXPECT_LE(legend.sizeHintForColumn(0), legend.viewport()->width());
    EXPECT_LE(legend.geometry().right(), chart.width());
}

// Every point lies inside the plot area with its marker, in a chart as low as a split pane
// leaves it and at its first drawing, dates and times far apart.
TEST_F(ReplayChart, EveryPointLiesInsideThePlotArea)
{
    Write("slow.sr2", {.timeMs = 300000, .car = 1}, 0);
    Write("fast.sr2", {.timeMs = 60000, .car = 1}, 700);
    Write("mid.sr2", {.timeMs = 90000, .car = 4}, 350);
    table.resize(640, 460);
    table.findChild<QSplitter *>()->setSizes({330, 130});
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    Show();
    QApplication::sendPostedEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chart.Markers().empty(); }, kPatienceMs));
    QApplication::sendPostedEvents(); // laid out, the axes fitted
    const QRectF area =
        chart.mapFromScene(chart.chart()->mapToScene(chart.chart()->plotArea())).boundingRect();
    const qreal radius = 1.5 * chart.Markers().front()->markerSize() / 2;
    for (const char *name : {"slow.sr2", "fast.sr2", "mid.sr2"}) {
        const std::optional<QPoint> point = chart.PointOf(RowOf(name));
        ASSERT_TRUE(point) << name;
        EXPECT_TRUE(area.adjusted(radius, radius, -radius, -radius).contains(*point))
            << name << " at " << point->x() << "," << point->y();
    }
}

} // namespace
