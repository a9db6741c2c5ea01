#include "replay_chart.h"

#include "replay_order.h"
#include "replay_rows.h"

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <cstdint>
#include <tuple>

namespace {

constexpr qreal kMarkerSize = 7;
// Smooth edges cost more than the points themselves past a few thousand.
constexpr int kMostSmoothPoints = 2000;
constexpr qreal kPointingRadius = 6; // pixels around a point that count as on it
constexpr std::int64_t kMaxTimeLabels = 6;
constexpr std::int64_t kDayMs = 24 * 3600 * 1000;

// The step between two labels of the time axis over `span` milliseconds: one that reads well
// as minutes, seconds and thousandths.
std::int64_t TimeStep(std::int64_t span)
{
    static constexpr std::int64_t kSteps[] = {
        1,    2,     5,     10,    20,    50,     100,    200,    500,    1000,    2000,
        5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000, 900000, 1800000, 3600000};
    for (const std::int64_t step : kSteps) {
        if (span / step < kMaxTimeLabels)
            return step;
    }
    std::int64_t step = kSteps[std::size(kSteps) - 1];
    while (span / step >= kMaxTimeLabels)
        step *= 10;
    return step;
}

// The time axis from `low` to `high` milliseconds, labelled in the panel's time text.
QCategoryAxis *TimeAxis(std::int64_t low, std::int64_t high)
{
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(qreal(low), qreal(high));
    axis->setStartValue(qreal(low));
    const std::int64_t step = TimeStep(high - low);
    const std::int64_t first = low >= 0 ? (low + step - 1) / step * step : low / step * step;
    for (std::int64_t value = first; value <= std::min<std::int64_t>(high, INT32_MAX);
         value += step) {
        if (value >= INT32_MIN) // a header's time is 32 bits: the room around it may not be
            axis->append(TimeText(std::int32_t(value)).trimmed(), qreal(value));
    }
    axis->setTitleText(QStringLiteral("TIME"));
    return axis;
}

QDateTimeAxis *DateAxis(std::int64_t low, std::int64_t high)
{
    auto *axis = new QDateTimeAxis;
    axis->setFormat(high - low >= 2 * kDayMs ? QStringLiteral("yyyy-MM-dd")
                                             : QStringLiteral("MM-dd HH:mm"));
    axis->setRange(QDateTime::fromMSecsSinceEpoch(low), QDateTime::fromMSecsSinceEpoch(high));
    axis->setTickCount(5);
    axis->setTitleText(QCoreApplication::translate("mokeran", "日時"));
    return axis;
}

} // namespace

TReplayChart::TReplayChart(const TReplayRows &rows, const TReplayOrder &order, QWidget *parent)
    : QChartView(parent)
    , FRows(rows)
    , FOrder(order)
{
    if (palette().window().color().lightness() < 128)
        chart()->setTheme(QChart::ChartThemeDark);
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    setMouseTracking(true);
    setAccessibleName(QCoreApplication::translate("mokeran", "TIME の推移のグラフ"));
    Redraw();
}

void TReplayChart::Redraw()
{
    Gather();
    Clear();
    if (FNotice.isEmpty())
        Draw();
    else
        chart()->setTitle(FNotice);
    Describe();
}

void TReplayChart::Clear()
{
    QChart &view = *chart();
    view.removeAllSeries();
    for (QAbstractAxis *axis : view.axes()) {
        view.removeAxis(axis);
        delete axis;
    }
    FPoints.clear();
}

// The rows kept, by car, when they were all driven on one course.
void TReplayChart::Gather()
{
    FLines.clear();
    FNotice.clear();
    FCourse.clear();
    std::uint32_t course = 0;
    QHash<int, size_t> lineOfCar; // by the car's code: one car, however a folder spells it
    for (int source = 0; source < FRows.rowCount(); ++source) {
        const TReplayRow &row = FRows.Row(source);
        if (!row.header || !FOrder.Keeps(source))
            continue;
        if (FLines.empty()) {
            course = row.course;
            FCourse = (ModeName(row.header->GameMode) + QLatin1Char(' ') +
                       SecondLine(*row.header).trimmed())
                          .trimmed();
        } else if (row.course != course) {
            FLines.clear();
            FNotice = QCoreApplication::translate(
                "mokeran", "COURSE が二つ以上あります。絞り込みで COURSE を一つにすると、"
                           "TIME の推移をグラフにします。");
            return;
        }
        const int car = row.header->CarNumber;
        auto line = lineOfCar.find(car);
        if (line == lineOfCar.end()) {
            line = lineOfCar.insert(car, FLines.size());
            FLines.push_back({CarName(std::uint8_t(car), TReplaySide::Sr2Folder), car, {}, 0});
        }
        FLines[*line].rows.push_back(source);
    }
    if (FLines.empty()) {
        FNotice = QCoreApplication::translate("mokeran", "グラフにする TIME がありません。");
        return;
    }
    for (TCarLine &line : FLines) {
        std::stable_sort(line.rows.begin(), line.rows.end(), [this](int a, int b) {
            return FRows.Row(a).modifiedMs < FRows.Row(b).modifiedMs;
        });
        const auto best =
            std::min_element(line.rows.begin(), line.rows.end(), [this](int a, int b) {
                return FRows.Row(a).header->TimeMs < FRows.Row(b).header->TimeMs;
            });
        line.best = size_t(best - line.rows.begin());
    }
    std::sort(FLines.begin(), FLines.end(), [](const TCarLine &a, const TCarLine &b) {
        return std::tie(a.car, a.code) < std::tie(b.car, b.code);
    });
}

void TReplayChart::Draw()
{
    QChart &view = *chart();
    std::int64_t firstDate = INT64_MAX, lastDate = INT64_MIN;
    std::int64_t bestTime = INT64_MAX, worstTime = INT64_MIN;
    for (const TCarLine &line : FLines) {
        for (const int row : line.rows) {
            const TReplayRow &replay = FRows.Row(row);
            firstDate = std::min(firstDate, replay.modifiedMs);
            lastDate = std::max(lastDate, replay.modifiedMs);
            bestTime = std::min<std::int64_t>(bestTime, replay.header->TimeMs);
            worstTime = std::max<std::int64_t>(worstTime, replay.header->TimeMs);
        }
    }
    // Room around the points, and a span even for a single point.
    const std::int64_t datePad = std::max<std::int64_t>((lastDate - firstDate) / 20, kDayMs / 2);
    const std::int64_t timePad = std::max<std::int64_t>((worstTime - bestTime) / 10, 500);
    QDateTimeAxis *dates = DateAxis(firstDate - datePad, lastDate + datePad);
    QCategoryAxis *times = TimeAxis(bestTime - timePad, worstTime + timePad);
    view.addAxis(dates, Qt::AlignBottom);
    view.addAxis(times, Qt::AlignLeft);
    for (size_t l = 0; l < FLines.size(); ++l) {
        const TCarLine &line = FLines[l];
        QList<QPointF> points;
        points.reserve(qsizetype(line.rows.size()));
        for (size_t p = 0; p < line.rows.size(); ++p) {
            const TReplayRow &replay = FRows.Row(line.rows[p]);
            points << QPointF(qreal(replay.modifiedMs), qreal(replay.header->TimeMs));
            FPoints.insert(line.rows[p], {int(l), int(p)});
        }
        // Points last, so that the series lays them out once, not at each step; its colour
        // comes from the chart's theme when it is added.
        auto *series = new QLineSeries;
        const TReplayRow &best = FRows.Row(line.rows[line.best]);
        series->setName(QCoreApplication::translate("mokeran", "%1(ベスト %2)")
                            .arg(line.car, TimeText(best.header->TimeMs).trimmed()));
        series->setPointsVisible(true);
        series->setMarkerSize(kMarkerSize);
        series->setSelectedColor(palette().text().color());
        view.addSeries(series);
        series->attachAxis(dates);
        series->attachAxis(times);
        series->setPointConfiguration(
            int(line.best), {{QXYSeries::PointConfiguration::Size, 1.5 * kMarkerSize},
                             {QXYSeries::PointConfiguration::Color, series->color().darker(160)}});
        series->replace(points);
    }
    view.setTitle(FCourse);
    setRenderHint(QPainter::Antialiasing, FPoints.size() <= kMostSmoothPoints);
}

// What the chart shows, in words: a screen reader cannot read it point by point.
void TReplayChart::Describe()
{
    if (!FNotice.isEmpty()) {
        setAccessibleDescription(FNotice);
        return;
    }
    QStringList bests;
    for (const TCarLine &line : FLines) {
        const TReplayRow &best = FRows.Row(line.rows[line.best]);
        bests << QStringLiteral("%1 %2").arg(line.car, TimeText(best.header->TimeMs).trimmed());
    }
    setAccessibleDescription(QCoreApplication::translate(
                                 "mokeran", "%1 の TIME の推移、%2 点。CAR ごとのベストタイム: %3")
                                 .arg(FCourse)
                                 .arg(FPoints.size())
                                 .arg(bests.join(QCoreApplication::translate("mokeran", "、"))));
}

void TReplayChart::MarkRows(const std::vector<int> &rows)
{
    const QList<QAbstractSeries *> series = chart()->series();
    std::vector<QList<int>> marked(size_t(series.size()));
    for (const int row : rows) {
        const auto point = FPoints.constFind(row);
        if (point != FPoints.cend())
            marked[size_t(point->first)] << point->second;
    }
    for (qsizetype l = 0; l < series.size(); ++l) {
        auto &line = static_cast<QXYSeries &>(*series[l]);
        line.deselectAllPoints();
        line.selectPoints(marked[size_t(l)]);
    }
}

std::optional<QPoint> TReplayChart::PointOf(int row) const
{
    const auto point = FPoints.constFind(row);
    if (point == FPoints.cend())
        return std::nullopt;
    auto *series = static_cast<QXYSeries *>(chart()->series()[point->first]);
    const QPointF inChart = chart()->mapToPosition(series->at(point->second), series);
    return mapFromScene(chart()->mapToScene(inChart));
}

int TReplayChart::RowAt(QPointF position) const
{
    const QList<QAbstractSeries *> series = chart()->series();
    if (series.isEmpty())
        return -1;
    // The axes are linear: two points tell where every value is drawn.
    auto *first = static_cast<QXYSeries *>(series.front());
    const QPointF origin = chart()->mapToPosition({0, 0}, first);
    const QPointF unit = chart()->mapToPosition({1e12, 1e6}, first) - origin;
    const QPointF at = chart()->mapFromScene(mapToScene(position.toPoint()));
    int found = -1;
    qreal nearest = kPointingRadius * kPointingRadius;
    for (qsizetype l = 0; l < series.size(); ++l) {
        const QList<QPointF> points = static_cast<QXYSeries *>(series[l])->points();
        for (qsizetype p = 0; p < points.size(); ++p) {
            const qreal dx = origin.x() + points[p].x() * unit.x() / 1e12 - at.x();
            const qreal dy = origin.y() + points[p].y() * unit.y() / 1e6 - at.y();
            if (dx * dx + dy * dy <= nearest) {
                nearest = dx * dx + dy * dy;
                found = FLines[size_t(l)].rows[size_t(p)];
            }
        }
    }
    return found;
}

void TReplayChart::mouseMoveEvent(QMouseEvent *event)
{
    const int row = RowAt(event->position());
    if (row >= 0 && row != FPointed) {
        const TReplayRow &replay = FRows.Row(row);
        QToolTip::showText(event->globalPosition().toPoint(),
                           QStringLiteral("%1\n%2  %3")
                               .arg(TReplayRows::Text(replay, TReplayRows::Name),
                                    TReplayRows::Text(replay, TReplayRows::Time).trimmed(),
                                    TReplayRows::Text(replay, TReplayRows::Modified)),
                           this);
        Q_EMIT RowPointed(row);
    }
    FPointed = row;
    QChartView::mouseMoveEvent(event);
}

void TReplayChart::mousePressEvent(QMouseEvent *event)
{
    if (const int row = RowAt(event->position()); row >= 0)
        Q_EMIT RowPointed(row);
    QChartView::mousePressEvent(event);
}
