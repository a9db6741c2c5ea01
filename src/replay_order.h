// The replay table's order and filter over its rows: every column sorts (names without regard
// to case as the lists sort them, times by their number, rows without a header last either
// way), and the rows kept are chosen by words, a mode, a car, a driver and best times only.
// Each change moves the rows in one step (a layout change, the selection and the current row
// carried along): a filter is one pass over the rows in their order, a sort one sort of a key
// kept for each row, and rows read while the table is shown are merged into their places in
// batches, never one by one.
#pragma once

#include "replay_rows.h"

#include <QAbstractProxyModel>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class TReplayOrder : public QAbstractProxyModel
{
    Q_OBJECT
public:
    // Rows read are merged into their places this long after the first of a batch arrived.
    static constexpr std::chrono::milliseconds kMergeDelay{100};

    explicit TReplayOrder(TReplayRows &rows, QObject *parent = nullptr);

    // What the rows kept must be: every word of `text` somewhere in their name, mode, driver,
    // course or car, without regard to case; of the mode `mode` (any when -1), the car whose code
    // is `car` (any when -1) and the driver `driver` (any when empty); with `bestOnly`, only the
    // shortest time of each mode, course and car among those.
    struct TFilter
    {
        QString text;
        int mode = -1;
        int car = -1;
        QString driver;
        bool bestOnly = false;
    };
    void SetFilter(const TFilter &filter);
    const TFilter &Filter() const { return FFilter; }

    // Whether the row `sourceRow` of the rows is shown.
    bool Keeps(int sourceRow) const { return FPlace[size_t(sourceRow)] >= 0; }

    // Why the rows last moved: the user's sort or filter, or rows that were read or re-read.
    enum class Change
    {
        Sorted,
        Filtered,
        RowsChanged
    };
    Change LastChange() const { return FLastChange; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int SortColumn() const { return FColumn; }
    Qt::SortOrder SortOrder() const { return FOrder; }

    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Column titles as the rows give them; a row is headed by its replay's name.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Whether `row` passes the filter, best times aside.
    bool Passes(const TReplayRow &row) const;
    // The key of `row` in the sorted column; what compares through the names for the name.
    std::int64_t Key(int row) const;
    bool Before(int a, int b) const;
    void MakeKeys();
    bool KeysOfEveryCourseAndDriver() const;
    void FindBest();
    // The rows kept, in their order, and where each is shown.
    void Show();

    void BeginMove();
    void EndMove(Change change);
    // Rows read: merged into their places now (ApplyChanged within a move).
    void ApplyChanged();
    void MergeChanged();
    void TakeChanged(const QModelIndex &first, const QModelIndex &last);
    void RowsComing(int first, int last);
    void RowsCame(int first, int last);
    void RowsGoing(int first, int last);
    void RowsWent(int first, int last);

    TReplayRows &FRows;
    TFilter FFilter;
    std::vector<std::string> FWords; // the text's words, case-folded, in UTF-8
    int FDriver = -1;                // the number of the filter's driver; -1 any, -2 none
    int FColumn = TReplayRows::Name;
    Qt::SortOrder FOrder = Qt::AscendingOrder;
    Change FLastChange = Change::Sorted;

    // The places of the courses and the drivers in their columns' order, by their numbers.
    std::vector<std::int64_t> FCourseRanks;
    std::vector<std::int64_t> FDriverRanks;
    // By row of the rows:
    std::vector<std::int64_t> FKeys; // in the sorted column, where it has numbers
    std::vector<char> FPasses;
    std::vector<char> FBest;
    std::vector<int> FPlace; // where it is shown; -1 when it is not
    // Rows of the rows:
    std::vector<int> FSorted;  // every one, in the order
    std::vector<int> FShown;   // those kept, in the order
    std::vector<int> FChanged; // read since the last merge
    QTimer FMergeTimer;

    // The persistent indexes while the rows move: where they were, as rows of the rows.
    QModelIndexList FMoving;
    std::vector<int> FMovingRows;
};
