/*
 * Draws the times of the kept replays against their dates, a line of points for each car, or shows
 * a message in place of them. Redraw runs the whole path: Gather groups the rows, Clear drops the
 * old series and axes, Draw builds new ones, and the legend and the description in words follow
 * from the same lines. While points are drawn, FLines, FMarkers and FBestMarkers share their line
 * numbers, and FPoints leads from a model row to its line and point. FitAxes runs again when the
 * plot area changes. The mouse goes the other way, from a position through RowAt to RowPointed.
 */
#include "replay_chart.h"

#include "replay_order.h"
#include "replay_rows.h"

#include <QCategoryAxis>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <tuple>

namespace {

constexpr qreal kMarkerSize = 7;
constexpr qreal kBestSize = 1.5 * kMarkerSize;
// Smooth edges cost more than the points themselves past a few thousand.
constexpr int kMostSmoothPoints = 2000;
constexpr qreal kPointingRadius = 6; // pixels around a point that count as on it
constexpr std::int64_t kMaxTimeLabels = 6;
constexpr std::int64_t kDayMs = 24 * 3600 * 1000;

// The step between two labels of the time axis over `span` milliseconds: one that reads well
// as minutes, seconds and thousandths.
std::int64_t TimeStep(std::int64_t span)
{
    // The first step that leaves fewer than six whole steps in the span is taken. For 20000 ms,
    // 2000 would give 10 and is passed over; 5000 gives 4.
    static constexpr std::int64_t kSteps[] = {
        1,    2,     5,     10,    20,    50,     100,    200,    500,    1000,    2000,
        5000, 10000, 15000, 30000, 60000, 120000, 300000, 600000, 900000, 1800000, 3600000};
    for (const std::int64_t step : kSteps) {
        if (span / step < kMaxTimeLabels)
            return step;
    }
    // From six hours on the largest step grows tenfold until it fits: 100000000 ms holds 27 steps
    // of an hour, but 2 of ten hours.
    std::int64_t step = kSteps[std::size(kSteps) - 1];
    while (span / step >= kMaxTimeLabels)
        step *= 10;
    return step;
}

// The time axis from `low` to `high` milliseconds, labelled in the panel's time text.
void LabelTimes(QCategoryAxis &axis, std::int64_t low, std::int64_t high)
{
    // The axis keeps its labels when its range changes, so the old ones go first. The loop runs
    // over a list returned by value, which the removals do not disturb.
    for (const QString &label : axis.categoriesLabels())
        axis.remove(label);
    axis.setRange(qreal(low), qreal(high));
    axis.setStartValue(qreal(low));
    const std::int64_t step = TimeStep(high - low);
    // The first multiple of the step inside the range. Upwards from 0 it has to be rounded up:
    // 81234 with a step of 5000 gives 85000. Below 0 the division truncates toward zero, which is
    // already upwards: -7000 gives -5000.
    const std::int64_t first = low >= 0 ? (low + step - 1) / step * step : low / step * step;
    // Counted in 64 bits, so that the last step past INT32_MAX ends the loop instead of
    // overflowing.
    for (std::int64_t value = first; value <= std::min<std::int64_t>(high, INT32_MAX);
         value += step) {
        if (value >= INT32_MIN) // a header's time is 32 bits: the room around it may not be
            axis.append(TimeText(std::int32_t(value)).trimmed(), qreal(value));
    }
}

// Room around the points `low` to `high` for a marker of `room` pixels on a side of `pixels`:
// the range drawn, never less than `least` either side.
std::pair<std::int64_t, std::int64_t> Padded(std::int64_t low, std::int64_t high, qreal pixels,
                                             qreal room, std::int64_t least)
{
    const qreal span = qreal(high - low);
    // pad / (span + 2 pad) * pixels >= room
    const qreal pad = pixels > 4 * room ? span * room / (pixels - 2 * room) : span;
    // With a single point the span and the pad are 0; `least` then keeps the range from being
    // empty.
    const std::int64_t padding = std::max(least, std::int64_t(std::ceil(pad)));
    return {low - padding, high + padding};
}

// A marker of the shape of `look` filled with `fill`, `size` pixels across at `scale` pixels of
// the screen to one: drawn by the series itself for each point (a graphics item for each, as
// the scatter series makes, holds the window a few times longer).
QImage MarkerImage(const TReplayChart::TCarLook &look, qreal size, const QColor &fill,
                   const QColor &outline, qreal scale)
{
    // Size in pixels of the screen, rounded up so that nothing is cut off: 7 at a scale of 1.25 is
    // 8.75, so 9.
    const int pixels = int(std::ceil(size * scale));
    QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(fill);
    // Half a pixel in from each edge, so that the outline, one pixel wide and centred on the
    // shape's edge, stays inside the picture.
    const QRectF box(0.5, 0.5, size - 1, size - 1);
    const QPointF c = box.center();
    switch (look.marker) {
    case QScatterSeries::MarkerShapeRectangle:
        painter.drawRect(box);
        break;
    case QScatterSeries::MarkerShapeRotatedRectangle:
        painter.drawPolygon(QPolygonF{
            {c.x(), box.top()}, {box.right(), c.y()}, {c.x(), box.bottom()}, {box.left(), c.y()}});
        break;
    case QScatterSeries::MarkerShapeTriangle:
        painter.drawPolygon(
            QPolygonF{{c.x(), box.top()}, {box.right(), box.bottom()}, {box.left(), box.bottom()}});
        break;
    case QScatterSeries::MarkerShapeStar: {
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between the full radius and 0.4 of it. The
        // first is at -90 degrees, which is the top, since y grows downwards.
        for (int i = 0; i < 10; ++i) {
            const qreal radius = (i % 2 ? 0.4 : 1.0) * box.width() / 2;
            const qreal angle = M_PI / 5 * i - M_PI / 2;
            star << c + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        }
        painter.drawPolygon(star);
        break;
    }
    default:
        painter.drawEllipse(box);
        break;
    }
    painter.end();
    // Set only after the painting: a painter on an image with a ratio scales by it on its own, and
    // the scale above would then count twice.
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace

// The colour changes with each car number, the marker after every seven: car 9 has colour 9 % 7 =
// 2 and marker 9 / 7 = 1, the rectangle. The 35 pairs begin again at car 35. The number must not
// be negative, or the indexes would be too.
TReplayChart::TCarLook TReplayChart::LookOf(int car)
{
    // Paul Tol's "bright" colours.
    static const QColor kColours[] = {QColor(0x4477AA), QColor(0x66CCEE), QColor(0x228833),
                                      QColor(0xCCBB44), QColor(0xEE6677), QColor(0xAA3377),
                                      QColor(0xBBBBBB)};
    static const QScatterSeries::MarkerShape kMarkers[] = {
        QScatterSeries::MarkerShapeCircle, QScatterSeries::MarkerShapeRectangle,
        QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
        QScatterSeries::MarkerShapeStar};
    constexpr int kColourCount = int(std::size(kColours));
    return {kColours[car % kColourCount], kMarkers[car / kColourCount % int(std::size(kMarkers))]};
}

TReplayChart::TReplayChart(const TReplayRows &rows, const TReplayOrder &order, QWidget *parent)
    : QChartView(parent)
    , FRows(rows)
    , FOrder(order)
    , FLegend(new QListWidget(this))
{
    if (palette().window().color().lightness() < 128)
        chart()->setTheme(QChart::ChartThemeDark);
    chart()->layout()->setContentsMargins(0, 0, 0, 0);
    chart()->setBackgroundRoundness(0);
    chart()->legend()->hide(); // it cuts what it has no room for: ours beside the chart
    FLegend->setAccessibleName(QCoreApplication::translate("mokeran", "凡例"));
    FLegend->setFocusPolicy(Qt::NoFocus);
    FLegend->setSelectionMode(QAbstractItemView::NoSelection);
    FLegend->setTextElideMode(Qt::ElideNone);
    FLegend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLegend->setFrameShape(QFrame::NoFrame);
    // The legend lies over the chart's right margin and lets the chart's own background show
    // through.
    FLegend->viewport()->setAutoFillBackground(false);
    // New labels on an axis can change the plot area, which calls FitAxes again; it leaves a range
    // that already fits alone, and so the calls come to an end.
    connect(chart(), &QChart::plotAreaChanged, this, &TReplayChart::FitAxes);
    setMouseTracking(true);
    setAccessibleName(QCoreApplication::translate("mokeran", "TIME の推移のグラフ"));
    // No one outside can be connected yet, so the Gathered of this first drawing reaches no owner.
    Redraw();
}

void TReplayChart::Redraw()
{
    // Gather comes first, as the rest depends on FLines and FNotice. Clear comes before the
    // signal, so that a resize made in answer to it has no points to lay out. The new series start
    // with nothing selected: MarkRows has to be called again for marks to show.
    Gather();
    Clear();
    Q_EMIT Gathered();
    if (FNotice.isEmpty())
        Draw();
    else
        chart()->setTitle(FNotice);
    FillLegend();
    Describe();
    viewport()->update(); // the whole of it: nothing of the points before may stay
}

void TReplayChart::Clear()
{
    QChart &view = *chart();
    // Set to null before the axes go: taking things out of the chart can change the plot area, and
    // FitAxes would otherwise use an axis already deleted.
    FDates = nullptr;
    FTimes = nullptr;
    // The chart deletes its series here, which leaves the pointers in FMarkers and FBestMarkers
    // dangling until they are cleared below.
    view.removeAllSeries();
    for (QAbstractAxis *axis : view.axes()) {
        // removeAxis hands the axis back to the caller, who then has to delete it.
        view.removeAxis(axis);
        delete axis;
    }
    FMarkers.clear();
    FBestMarkers.clear();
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
        // A row without a header has no time to draw.
        if (!row.header || !FOrder.Keeps(source))
            continue;
        // The first row kept sets the course that the others are held against, and the title.
        if (FLines.empty()) {
            course = row.course;
            FCourse = (ModeName(row.header->GameMode) + QLatin1Char(' ') +
                       SecondLine(*row.header).trimmed())
                          .trimmed();
        } else if (row.course != course) {
            // The lines begun so far are dropped, so that the legend is hidden and FLines agrees
            // with the message.
            FLines.clear();
            FNotice = QCoreApplication::translate(
                "mokeran", "COURSE が二つ以上あります。絞り込みで COURSE を一つにすると、"
                           "TIME の推移をグラフにします。");
            return;
        }
        const int car = row.header->CarNumber;
        auto line = lineOfCar.find(car);
        if (line == lineOfCar.end()) {
            // The line is remembered by its index, since push_back may move the lines in memory.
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
        // Rows of the same date stay in the order of the model.
        std::stable_sort(line.rows.begin(), line.rows.end(), [this](int a, int b) {
            return FRows.Row(a).modifiedMs < FRows.Row(b).modifiedMs;
        });
        // min_element gives the first of equal times, which is the oldest after the sort above.
        const auto best =
            std::min_element(line.rows.begin(), line.rows.end(), [this](int a, int b) {
                return FRows.Row(a).header->TimeMs < FRows.Row(b).header->TimeMs;
            });
        line.best = size_t(best - line.rows.begin());
    }
    // Several codes share the name UNKNOWN, so the code settles their order. The indexes in
    // lineOfCar no longer hold after this sort.
    std::sort(FLines.begin(), FLines.end(), [](const TCarLine &a, const TCarLine &b) {
        return std::tie(a.car, a.code) < std::tie(b.car, b.code);
    });
}

void TReplayChart::Draw()
{
    QChart &view = *chart();
    // Start values that any row replaces. Draw runs only without a message, so there is at least
    // one line with a row. The extremes are found before the axes exist, as FitAxes may be called
    // as soon as both do.
    FFirstDate = FBestTime = INT64_MAX;
    FLastDate = FWorstTime = INT64_MIN;
    for (const TCarLine &line : FLines) {
        for (const int row : line.rows) {
            const TReplayRow &replay = FRows.Row(row);
            FFirstDate = std::min(FFirstDate, replay.modifiedMs);
            FLastDate = std::max(FLastDate, replay.modifiedMs);
            FBestTime = std::min<std::int64_t>(FBestTime, replay.header->TimeMs);
            FWorstTime = std::max<std::int64_t>(FWorstTime, replay.header->TimeMs);
        }
    }
    FDates = new QDateTimeAxis;
    FDates->setTickCount(5);
    FDates->setTitleText(QCoreApplication::translate("mokeran", "日時"));
    FTimes = new QCategoryAxis;
    FTimes->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    FTimes->setTitleText(QStringLiteral("TIME"));
    // From here on the chart owns the axes; FDates and FTimes only point to them.
    view.addAxis(FDates, Qt::AlignBottom);
    view.addAxis(FTimes, Qt::AlignLeft);
    const QColor outline = palette().text().color();
    std::vector<QList<QPointF>> lines;
    for (size_t l = 0; l < FLines.size(); ++l) {
        const TCarLine &line = FLines[l];
        QList<QPointF> points;
        points.reserve(qsizetype(line.rows.size()));
        for (size_t p = 0; p < line.rows.size(); ++p) {
            const TReplayRow &replay = FRows.Row(line.rows[p]);
            points << QPointF(qreal(replay.modifiedMs), qreal(replay.header->TimeMs));
            // The point's number is its place in line.rows, so the points have to be added in that
            // same order.
            FPoints.insert(line.rows[p], {int(l), int(p)});
        }
        const TCarLook look = LookOf(line.code);
        const qreal scale = devicePixelRatioF();
        // The car's points on its line, and its best larger, on top, a series of its own.
        auto *path = new QLineSeries;
        auto *best = new QLineSeries;
        for (QLineSeries *series : {path, best}) {
            // A series has to be in the chart before an axis of that chart can be attached to it.
            view.addSeries(series);
            series->attachAxis(FDates);
            series->attachAxis(FTimes);
        }
        QPen pen(look.colour, 1.5);
        pen.setCosmetic(true); // drawn as it is, not stroked segment by segment
        path->setPen(pen);
        path->setMarkerSize(kMarkerSize);
        path->setLightMarker(MarkerImage(look, kMarkerSize, look.colour, outline, scale));
        path->setSelectedLightMarker(MarkerImage(look, kMarkerSize, outline, outline, scale));
        // The series has a single point and needs no line, only its marker.
        best->setPen(Qt::NoPen);
        best->setMarkerSize(kBestSize);
        best->setLightMarker(MarkerImage(look, kBestSize, look.colour.darker(160), outline, scale));
        best->setSelectedLightMarker(MarkerImage(look, kBestSize, outline, outline, scale));
        FMarkers.push_back(path);
        FBestMarkers.push_back(best);
        lines.push_back(std::move(points));
    }
    // Each change of a range or of the plot area lays out every point again, the line's outline
    // made anew: the axes fitted and laid out first, the points given last, laid out once.
    FitAxes();
    // Settles the plot area now; if it changes, plotAreaChanged calls FitAxes before the points
    // are there.
    view.layout()->activate();
    for (size_t l = 0; l < FLines.size(); ++l) {
        FMarkers[l]->replace(lines[l]);
        // One point alone, so its index in this series is 0, which MarkRows relies on.
        FBestMarkers[l]->replace({lines[l][qsizetype(FLines[l].best)]});
    }
    view.setTitle(FCourse);
    setRenderHint(QPainter::Antialiasing, FPoints.size() <= kMostSmoothPoints);
}

void TReplayChart::FitAxes()
{
    // The plot area also changes while a message is shown or the axes are being built; there is
    // nothing to fit then.
    if (!FDates || !FTimes)
        return;
    const QRectF area = chart()->plotArea();
    // 10.5 / 2 + 2 = 7.25 pixels.
    const qreal room = kBestSize / 2 + 2; // the best's marker, and a little more
    // Half a day at least on either side of the dates and 500 ms of the times: a single point
    // stands in the middle of one day and one second.
    const auto [firstDate, lastDate] =
        Padded(FFirstDate, FLastDate, area.width(), room, kDayMs / 2);
    const auto [bestTime, worstTime] = Padded(FBestTime, FWorstTime, area.height(), room, 500);
    // A range is set only when it differs, as setting it lays out the chart again and may lead
    // back here.
    if (FDates->min() != QDateTime::fromMSecsSinceEpoch(firstDate) ||
        FDates->max() != QDateTime::fromMSecsSinceEpoch(lastDate)) {
        // Under two days the date alone would repeat from label to label, so the hour is shown
        // too.
        FDates->setFormat(lastDate - firstDate >= 2 * kDayMs ? QStringLiteral("yyyy-MM-dd")
                                                             : QStringLiteral("MM-dd HH:mm"));
        FDates->setRange(QDateTime::fromMSecsSinceEpoch(firstDate),
                         QDateTime::fromMSecsSinceEpoch(lastDate));
    }
    if (FTimes->min() != qreal(bestTime) || FTimes->max() != qreal(worstTime))
        LabelTimes(*FTimes, bestTime, worstTime);
}

// Each car's marker, name and best time, whole.
void TReplayChart::FillLegend()
{
    // With a message there are no lines: the list stays empty and is hidden.
    FLegend->clear();
    const int iconSize = fontMetrics().height();
    FLegend->setIconSize(QSize(iconSize, iconSize));
    for (const TCarLine &line : FLines) {
        const TReplayRow &best = FRows.Row(line.rows[line.best]);
        const TCarLook look = LookOf(line.code);
        const QImage marker =
            MarkerImage(look, iconSize, look.colour, palette().text().color(), devicePixelRatioF());
        FLegend->addItem(
            new QListWidgetItem(QIcon(QPixmap::fromImage(marker)),
                                QCoreApplication::translate("mokeran", "%1(ベスト %2)")
                                    .arg(line.car, TimeText(best.header->TimeMs).trimmed())));
    }
    FLegend->setVisible(!FLines.empty());
    PlaceLegend();
}

// The legend as wide as its longest entry, at the right; the chart draws beside it.
void TReplayChart::PlaceLegend()
{
    // Room for the vertical scroll bar is always counted in, so that it covers no entry when the
    // list is too long for the height.
    const int width = FLines.empty() ? 0
                                     : FLegend->sizeHintForColumn(0) + 2 * FLegend->frameWidth() +
                                           FLegend->verticalScrollBar()->sizeHint().width();
    FLegend->setGeometry(this->width() - width, 0, width, height());
    // The right margin equals the legend's width, which keeps the plot from running under it.
    chart()->setMargins(QMargins(0, 0, width, 0));
}

void TReplayChart::resizeEvent(QResizeEvent *event)
{
    // The base class fits the chart to the new size first; the legend is then placed by the new
    // width and height.
    QChartView::resizeEvent(event);
    PlaceLegend();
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
    // Gathered by line first, so that each series is given its selection in one call. Rows that
    // are not drawn are passed over, and with a message on show there are no series and nothing
    // happens.
    std::vector<QList<int>> marked(FMarkers.size());
    for (const int row : rows) {
        const auto point = FPoints.constFind(row);
        if (point != FPoints.cend())
            marked[size_t(point->first)] << point->second;
    }
    for (size_t l = 0; l < FMarkers.size(); ++l) {
        FMarkers[l]->deselectAllPoints();
        FMarkers[l]->selectPoints(marked[l]);
        FBestMarkers[l]->deselectAllPoints();
        // The best time is drawn in both series, its larger marker over the other, so it has to be
        // selected in both.
        if (marked[l].contains(int(FLines[l].best)))
            FBestMarkers[l]->selectPoint(0);
    }
}

std::optional<QPoint> TReplayChart::PointOf(int row) const
{
    const auto point = FPoints.constFind(row);
    if (point == FPoints.cend())
        return std::nullopt;
    QLineSeries *series = FMarkers[size_t(point->first)];
    // The position goes from the values of the axes to the chart, then to the scene, then to the
    // viewport.
    const QPointF inChart = chart()->mapToPosition(series->at(point->second), series);
    return mapFromScene(chart()->mapToScene(inChart));
}

// Goes through all points drawn and takes the nearest within the radius. The scale of the axes is
// worked out once and applied by hand, which spares a call of mapToPosition for each point at each
// move of the mouse.
int TReplayChart::RowAt(QPointF position) const
{
    if (FMarkers.empty())
        return -1;
    // The axes are linear: two points tell where every value is drawn.
    QLineSeries *first = FMarkers.front();
    const QPointF origin = chart()->mapToPosition({0, 0}, first);
    // The two points lie far apart, 1e12 ms in date and 1e6 ms in time, so that dividing by these
    // distances loses little precision.
    const QPointF unit = chart()->mapToPosition({1e12, 1e6}, first) - origin;
    const QPointF at = chart()->mapFromScene(mapToScene(position.toPoint()));
    int found = -1;
    qreal nearest = kPointingRadius * kPointingRadius;
    for (size_t l = 0; l < FMarkers.size(); ++l) {
        const QList<QPointF> points = FMarkers[l]->points();
        for (qsizetype p = 0; p < points.size(); ++p) {
            const qreal dx = origin.x() + points[p].x() * unit.x() / 1e12 - at.x();
            const qreal dy = origin.y() + points[p].y() * unit.y() / 1e6 - at.y();
            // Squares are compared, so no root is needed: 3 and 4 pixels off give 25, within the
            // 36 allowed. Of points equally near, the one gone through last wins.
            if (dx * dx + dy * dy <= nearest) {
                nearest = dx * dx + dy * dy;
                found = FLines[l].rows[size_t(p)];
            }
        }
    }
    return found;
}

void TReplayChart::mouseMoveEvent(QMouseEvent *event)
{
    const int row = RowAt(event->position());
    // Only a change of row is told, not each move over the same point. Leaving the points sets
    // FPointed to -1, so that coming back names the row again.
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
    // A click names the row even when the mouse has already named it by moving there.
    if (const int row = RowAt(event->position()); row >= 0)
        Q_EMIT RowPointed(row);
    QChartView::mousePressEvent(event);
}
