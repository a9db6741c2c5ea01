// The replay table's order and filter over its rows: every column sorts (names without regard
// to case as the lists sort them, times by their number, rows without a header last), and the
// rows kept are chosen by a text, a mode, a car, and best times only.
#pragma once

#include "replay_rows.h"

#include <QSortFilterProxyModel>
#include <cstdint>
#include <vector>

class TReplayOrder : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit TReplayOrder(TReplayRows &rows, QObject *parent = nullptr);

    // What the rows kept must be: their name, driver, course or car holding `text` without
    // regard to case, of the mode `mode` (any when -1) and the car named `car` (any when
    // empty); with `bestOnly`, only the shortest time of each mode, course and car among those.
    struct TFilter
    {
        QString text;
        int mode = -1;
        QString car;
        bool bestOnly = false;
    };
    void SetFilter(const TFilter &filter);
    const TFilter &Filter() const { return FFilter; }
    void SetFilterText(const QString &text);

    // Whether the row `sourceRow` of the rows is kept.
    bool Keeps(int sourceRow) const { return filterAcceptsRow(sourceRow, {}); }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool Kept(const TReplayRow &row) const;
    // The best rows, when only they are kept: to be found again after a change of the rows.
    void FindBest();

    TReplayRows &FRows;
    TFilter FFilter;
    std::string FNeedle; // the text, case-folded, in UTF-8
    std::vector<bool> FBest;
    // A number for each row that orders it in the column being sorted, when that column has
    // one: a sort of 100,000 rows compares in the cache instead of across the rows. Cleared
    // when a row changes, before the order hears of it.
    std::vector<std::int64_t> FKeys;
};
