#include "replay_order.h"

#include "os/paths.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {

// -1, 0 or 1 as `a` goes before, with or after `b` in the ascending order.
template <class T> int Compare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareNames(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (const int order = Compare(static_cast<unsigned char>(paths::FoldCase(a[i])),
                                      static_cast<unsigned char>(paths::FoldCase(b[i]))))
            return order;
    }
    if (const int order = Compare(a.size(), b.size()))
        return order;
    return a.compare(b);
}

// The number a row sorts by in a numeric column (`missing` for a row without a header);
// nothing in the other columns.
std::optional<std::int64_t> NumericKey(const TReplayRow &row, int column, std::int64_t missing)
{
    switch (column) {
    case TReplayRows::Folder:
        return std::int64_t(row.side);
    case TReplayRows::Modified:
        return row.modifiedMs;
    case TReplayRows::Size:
        return row.size;
    case TReplayRows::Mode:
        return row.header ? row.header->GameMode : missing;
    case TReplayRows::Time:
        return row.header ? row.header->TimeMs : missing;
    default:
        return std::nullopt;
    }
}

int CompareRows(const TReplayRow &a, const TReplayRow &b, int column)
{
    if (const auto key = NumericKey(a, column, 0))
        return Compare(*key, *NumericKey(b, column, 0));
    if (column == TReplayRows::Name)
        return CompareNames(a.name, b.name);
    if (column == TReplayRows::Driver)
        return CompareNames(a.header->DriverName, b.header->DriverName);
    return TReplayRows::Text(a, column).compare(TReplayRows::Text(b, column));
}

} // namespace

TReplayOrder::TReplayOrder(TReplayRows &rows, QObject *parent)
    : QSortFilterProxyModel(parent)
    , FRows(rows)
{
    const auto dropKeys = [this] { FKeys.clear(); };
    connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, this, dropKeys);
    connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, dropKeys);
    connect(&rows, &QAbstractItemModel::dataChanged, this, dropKeys);
    setSourceModel(&rows);
    // Rows read or gone change which is best.
    const auto findBestAgain = [this] {
        if (FFilter.bestOnly) {
            FindBest();
            invalidateRowsFilter();
        }
    };
    connect(&rows, &QAbstractItemModel::rowsInserted, this, findBestAgain);
    connect(&rows, &QAbstractItemModel::rowsRemoved, this, findBestAgain);
    connect(&rows, &QAbstractItemModel::dataChanged, this, findBestAgain);
}

void TReplayOrder::SetFilter(const TFilter &filter)
{
    FFilter = filter;
    FNeedle = filter.text.toCaseFolded().toStdString();
    FindBest();
    invalidateRowsFilter();
}

void TReplayOrder::SetFilterText(const QString &text)
{
    TFilter filter = FFilter;
    filter.text = text;
    SetFilter(filter);
}

bool TReplayOrder::Kept(const TReplayRow &row) const
{
    const auto holdsNeedle = [this](const std::string &folded) {
        return folded.find(FNeedle) != std::string::npos;
    };
    // A row not read yet has no folded text: its name is folded here.
    if (!FNeedle.empty() &&
        !(row.read ? holdsNeedle(row.folded) : holdsNeedle(TReplayRows::Folded(row))))
        return false;
    if (FFilter.mode >= 0 && (!row.header || row.header->GameMode != FFilter.mode))
        return false;
    return FFilter.car.isEmpty() ||
           (row.header && CarName(row.header->CarNumber, row.side) == FFilter.car);
}

void TReplayOrder::FindBest()
{
    FBest.clear();
    if (!FFilter.bestOnly)
        return;
    FBest.assign(size_t(FRows.rowCount()), false);
    QHash<QString, int> best; // the best row of each mode, course and car
    for (int i = 0; i < FRows.rowCount(); ++i) {
        const TReplayRow &row = FRows.Row(i);
        if (!row.header || !Kept(row))
            continue;
        const QString key = TReplayRows::CourseKey(row) + QLatin1Char('\n') +
                            TReplayRows::Text(row, TReplayRows::Car);
        const auto known = best.find(key);
        if (known == best.end())
            best.insert(key, i);
        else if (row.header->TimeMs < FRows.Row(*known).header->TimeMs)
            *known = i;
    }
    for (const int row : best)
        FBest[size_t(row)] = true;
}

bool TReplayOrder::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (FFilter.bestOnly)
        return size_t(sourceRow) < FBest.size() && FBest[size_t(sourceRow)];
    return Kept(FRows.Row(sourceRow));
}

void TReplayOrder::sort(int column, Qt::SortOrder order)
{
    // Rows without a header last in either order: the view reverses the order sorting down.
    const std::int64_t missing = order == Qt::AscendingOrder ? INT64_MAX : INT64_MIN;
    FKeys.clear();
    for (int i = 0; i < FRows.rowCount(); ++i) {
        const auto key = NumericKey(FRows.Row(i), column, missing);
        if (!key) {
            FKeys.clear(); // not a numeric column
            break;
        }
        FKeys.push_back(*key);
    }
    QSortFilterProxyModel::sort(column, order);
}

bool TReplayOrder::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (FKeys.size() == size_t(FRows.rowCount()))
        return FKeys[size_t(left.row())] < FKeys[size_t(right.row())];
    const TReplayRow &a = FRows.Row(left.row()), &b = FRows.Row(right.row());
    const int column = left.column();
    if (column >= TReplayRows::Mode && (!a.header || !b.header)) {
        if (a.header.has_value() == b.header.has_value())
            return false;
        // Last in either order: the view reverses what this says when it sorts down.
        return a.header.has_value() == (sortOrder() == Qt::AscendingOrder);
    }
    return CompareRows(a, b, column) < 0;
}
