// The chart under the replay table: the times of the rows the table keeps against their
// dates, a line of points for each car, for one course at a time (times on two courses do not
// compare). Each car has a colour and a marker of its own, the same wherever it is drawn and in
// any theme; the best time of each car stands out. Every point lies inside the plot area, and
// the legend beside it is as wide as its longest entry. Pointing at a point, or clicking it,
// names its row; the rows selected in the table are marked.
#pragma once

#include <QChartView>
#include <QHash>
#include <QLineSeries>
#include <QScatterSeries>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QCategoryAxis;
class QDateTimeAxis;
class QListWidget;
class TReplayOrder;
class TReplayRows;

class TReplayChart : public QChartView
{
    Q_OBJECT
public:
    // A car's points.
    struct TCarLine
    {
        QString car; // its name, as the game's own folder spells it
        int code;
        std::vector<int> rows; // rows of the table's model, oldest first
        size_t best = 0;       // among `rows`: the shortest time, the oldest of equal ones
    };

    // How a car's points look: seven colours told apart by colour-blind eyes too, and five
    // markers, so that no two of the game's cars look alike.
    struct TCarLook
    {
        QColor colour;
        QScatterSeries::MarkerShape marker;
    };
    static TCarLook LookOf(int car);

    TReplayChart(const TReplayRows &rows, const TReplayOrder &order, QWidget *parent = nullptr);

    // Draws the rows the order keeps now.
    void Redraw();
    // Marks the points of `rows` (rows of the table's model) as selected, and only them.
    void MarkRows(const std::vector<int> &rows);

    const std::vector<TCarLine> &Lines() const { return FLines; }
    // Each line's series of the chart, and the series of its best point.
    const std::vector<QLineSeries *> &Markers() const { return FMarkers; }
    const std::vector<QLineSeries *> &BestMarkers() const { return FBestMarkers; }
    QListWidget *Legend() const { return FLegend; }
    // The line of text shown instead of points, when there is one.
    const QString &Notice() const { return FNotice; }
    // Where the point of `row` is drawn, in the viewport; nothing when it is not drawn.
    std::optional<QPoint> PointOf(int row) const;

Q_SIGNALS:
    // The mouse came over the point of `row`, or clicked it.
    void RowPointed(int row);
    // What the chart is to show is known, points or a message (Notice()), and no point is drawn
    // yet: the time to size it, while that costs nothing.
    void Gathered();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Gather();
    void Clear();
    void Draw();
    // The axes' ranges: room around the points for their markers, in pixels of the plot area.
    void FitAxes();
    void FillLegend();
    void PlaceLegend();
    void Describe();
    // The row of the point under `position`, or -1.
    int RowAt(QPointF position) const;

    const TReplayRows &FRows;
    const TReplayOrder &FOrder;
    QString FCourse; // the mode and the course, as the title says them
    QString FNotice;
    std::vector<TCarLine> FLines;
    std::vector<QLineSeries *> FMarkers;
    std::vector<QLineSeries *> FBestMarkers; // the chart's, a series for each line
    QHash<int, std::pair<int, int>> FPoints; // a row's line and point
    QDateTimeAxis *FDates = nullptr;         // the chart's, while it draws points
    QCategoryAxis *FTimes = nullptr;
    std::int64_t FFirstDate = 0, FLastDate = 0, FBestTime = 0, FWorstTime = 0;
    QListWidget *FLegend;
    int FPointed = -1;
};
