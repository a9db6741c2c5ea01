/*
 * Sorts and filters the rows of TReplayRows for a view without moving them in that model. FSorted
 * holds the row numbers in sorted order, FShown those of them that are visible, and FPlace leads
 * from a row back to its place in FShown; FKeys and FPasses are indexed by row number. A change
 * runs between BeginMove and EndMove, so that persistent indexes follow their rows, and Show
 * rebuilds FShown and FPlace in between. Rows reported as changed gather in FChanged until a
 * timer, the end of the reading or another change merges them.
 */
#include "replay_order.h"

#include "os/paths.h"

#include <QStringList>
#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

// The key of a row that has nothing in the sorted column: last, whichever the order.
constexpr std::int64_t kMissing = INT64_MAX;

// -1, 0 or 1 as `a` goes before, with or after `b` in the ascending order.
template <class T> int Compare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Compares the folded bytes as unsigned, so that those of 0x80 and above come after ASCII. Where
// one name begins the other, the shorter goes first. Names that differ only in case are told apart
// by their plain bytes at the end, which gives them a fixed order. Only the sign of the result
// counts.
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

// The places of `count` things in the order `before` puts them, alike ones in one place.
template <class Before> std::vector<std::int64_t> Ranks(size_t count, Before before)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<std::int64_t> ranks(count);
    // A thing takes the rank of the one before it unless that one goes strictly before it. For b,
    // a, a the order is 1, 2, 0 and the ranks are 2, 0, 0: the next rank after a tie skips ahead.
    for (size_t i = 0; i < count; ++i)
        ranks[order[i]] =
            i > 0 && !before(order[i - 1], order[i]) ? ranks[order[i - 1]] : std::int64_t(i);
    return ranks;
}

// Cars in the order of their names as the game's own folder spells them.
const std::vector<std::int64_t> &CarRanks()
{
    // Worked out once, for all 256 values a byte can have, so that any car number is a valid
    // index. Cars of the same name share a rank.
    static const std::vector<std::int64_t> ranks = Ranks(256, [](size_t a, size_t b) {
        return CarName(std::uint8_t(a), TReplaySide::Sr2Folder) <
               CarName(std::uint8_t(b), TReplaySide::Sr2Folder);
    });
    return ranks;
}

// The case-folded words of `text`, between blanks of any kind (the ideographic space too).
std::vector<std::string> Words(const QString &text)
{
    std::vector<std::string> words;
    // simplified turns each run of blanks into one space, so a split at spaces is enough. Text of
    // blanks alone gives no words, and the filter then lets every text pass.
    for (const QString &word :
         text.toCaseFolded().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    return words;
}

} // namespace

TReplayOrder::TReplayOrder(TReplayRows &rows, QObject *parent)
    : QAbstractProxyModel(parent)
    , FRows(rows)
{
    QAbstractProxyModel::setSourceModel(&rows);
    FMergeTimer.setSingleShot(true);
    FMergeTimer.setInterval(kMergeDelay);
    connect(&FMergeTimer, &QTimer::timeout, this, &TReplayOrder::MergeChanged);
    connect(&rows, &QAbstractItemModel::dataChanged, this, &TReplayOrder::TakeChanged);
    connect(&rows, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { RowsComing(first, last); });
    connect(&rows, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { RowsCame(first, last); });
    connect(&rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { RowsGoing(first, last); });
    connect(&rows, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) { RowsWent(first, last); });
}

// Every word has to occur somewhere in the row's text, in any order. A negative mode or car and an
// empty driver switch that test off; with one of them on, a row without a header does not pass.
bool TReplayOrder::Passes(const TReplayRow &row) const
{
    if (!FWords.empty()) {
        // A row not read yet has no folded text: its name is folded here.
        const std::string folded = row.read ? std::string() : TReplayRows::Folded(row);
        const std::string &text = row.read ? row.folded : folded;
        for (const std::string &word : FWords) {
            if (text.find(word) == std::string::npos)
                return false;
        }
    }
    if (FFilter.mode >= 0 && (!row.header || row.header->GameMode != FFilter.mode))
        return false;
    if (FFilter.car >= 0 && (!row.header || row.header->CarNumber != FFilter.car))
        return false;
    return FFilter.driver.isEmpty() ||
           (row.header && FRows.DriverText(row.driver) == FFilter.driver);
}

// Turns the sorted column into one number per row, so that sorting compares integers instead of
// texts. Names have no key: Before compares them directly.
std::int64_t TReplayOrder::Key(int row) const
{
    const TReplayRow &replay = FRows.Row(row);
    switch (FColumn) {
    case TReplayRows::Folder:
        return std::int64_t(replay.side);
    case TReplayRows::Modified:
        return replay.found ? replay.modifiedMs : kMissing;
    case TReplayRows::Size:
        return replay.found ? replay.size : kMissing;
    default:
        break;
    }
    if (!replay.header)
        return kMissing;
    const ReplayHeader &header = *replay.header;
    switch (FColumn) {
    case TReplayRows::Mode:
        return header.GameMode;
    case TReplayRows::Course:
        // The ranks have to reach as far as the row's course. When a reading brings a new one,
        // ApplyChanged makes the ranks anew before it sorts by them.
        return FCourseRanks[replay.course];
    case TReplayRows::Driver:
        return FDriverRanks[replay.driver];
    case TReplayRows::Time:
        return header.TimeMs;
    case TReplayRows::Car:
        return CarRanks()[header.CarNumber];
    default:
        return kMissing;
    }
}

bool TReplayOrder::Before(int a, int b) const
{
    if (FColumn == TReplayRows::Name) {
        const int order = CompareNames(FRows.Row(a).name, FRows.Row(b).name);
        return FOrder == Qt::AscendingOrder ? order < 0 : order > 0;
    }
    const std::int64_t x = FKeys[size_t(a)], y = FKeys[size_t(b)];
    // Two rows without a value count as alike; otherwise the one with a value goes first in either
    // order, which is why this stands before the test of FOrder.
    if (x == kMissing || y == kMissing)
        return y == kMissing && x != kMissing;
    // Descending swaps the operands rather than negating the result: equal keys must give false
    // both ways for the sort and the merge to be valid.
    return FOrder == Qt::AscendingOrder ? x < y : y < x;
}

void TReplayOrder::MakeKeys()
{
    // The ranks come before the keys, since Key looks them up.
    FCourseRanks = Ranks(FRows.CourseCount(), [this](size_t a, size_t b) {
        return FRows.CourseText(std::uint32_t(a)) < FRows.CourseText(std::uint32_t(b));
    });
    FDriverRanks = Ranks(FRows.DriverCount(), [this](size_t a, size_t b) {
        return CompareNames(FRows.DriverBytes(std::uint32_t(a)),
                            FRows.DriverBytes(std::uint32_t(b))) < 0;
    });
    FKeys.resize(size_t(FRows.rowCount()));
    for (int row = 0; row < FRows.rowCount(); ++row)
        FKeys[size_t(row)] = Key(row);
}

void TReplayOrder::FindBest()
{
    // An empty FBest tells Show that the filter for best times is off.
    FBest.clear();
    if (!FFilter.bestOnly)
        return;
    FBest.assign(size_t(FRows.rowCount()), false);
    std::unordered_map<std::uint64_t, int> best; // the best row of each mode, course and car
    for (int i = 0; i < FRows.rowCount(); ++i) {
        const TReplayRow &row = FRows.Row(i);
        // FPasses has to be up to date here: the best is sought among the rows that pass, not
        // among all.
        if (!row.header || !FPasses[size_t(i)])
            continue;
        // The car number fills the low eight bits and the course lies above them: course 3 and car
        // 11 give 3 * 256 + 11 = 779.
        const std::uint64_t key = std::uint64_t(row.course) << 8 | row.header->CarNumber;
        const auto [known, added] = best.try_emplace(key, i);
        // Strictly less, so of equal times the row with the lowest number stays.
        if (!added && row.header->TimeMs < FRows.Row(known->second).header->TimeMs)
            known->second = i;
    }
    for (const auto &[key, row] : best)
        FBest[size_t(row)] = true;
}

void TReplayOrder::Show()
{
    FShown.clear();
    for (const int row : FSorted) {
        if (FBest.empty() ? FPasses[size_t(row)] : FBest[size_t(row)])
            FShown.push_back(row);
    }
    // FPlace is the inverse of FShown, with -1 for hidden rows: of four rows with FShown {2, 0} it
    // is {1, -1, 0, -1}.
    FPlace.assign(size_t(FRows.rowCount()), -1);
    for (size_t place = 0; place < FShown.size(); ++place)
        FPlace[size_t(FShown[place])] = int(place);
}

// Notes the source row behind each persistent index while FShown still has the old order. It has
// to run before anything changes FShown, and EndMove has to follow.
void TReplayOrder::BeginMove()
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    FMoving = persistentIndexList();
    FMovingRows.clear();
    for (const QModelIndex &index : FMoving)
        FMovingRows.push_back(index.isValid() ? FShown[size_t(index.row())] : -1);
}

void TReplayOrder::EndMove(Change change)
{
    QModelIndexList to;
    to.reserve(FMoving.size());
    for (qsizetype i = 0; i < FMoving.size(); ++i) {
        const int row = FMovingRows[size_t(i)];
        // A row that was removed or is now hidden has no place, and its persistent index becomes
        // invalid.
        const int place = row >= 0 ? FPlace[size_t(row)] : -1;
        to << (place >= 0 ? index(place, FMoving[i].column()) : QModelIndex());
    }
    changePersistentIndexList(FMoving, to);
    FMoving.clear();
    // Set before the signal, so that its receivers can already tell what kind of change it was.
    FLastChange = change;
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TReplayOrder::SetFilter(const TFilter &filter)
{
    BeginMove();
    // Rows still waiting are put in their places first; the loop below then tests all rows against
    // the new filter.
    ApplyChanged();
    FFilter = filter;
    FWords = Words(filter.text);
    FPasses.resize(size_t(FRows.rowCount()));
    for (int row = 0; row < FRows.rowCount(); ++row)
        FPasses[size_t(row)] = Passes(FRows.Row(row));
    FindBest();
    Show();
    EndMove(Change::Filtered);
}

void TReplayOrder::sort(int column, Qt::SortOrder order)
{
    // A view may pass -1 for no sorted column; the order then stays as it is.
    if (column < 0 || column >= TReplayRows::ColumnCount)
        return;
    BeginMove();
    FColumn = column;
    FOrder = order;
    ApplyChanged();
    MakeKeys();
    // Stable, so rows alike in this column keep the order they have at this point.
    std::stable_sort(FSorted.begin(), FSorted.end(), [this](int a, int b) { return Before(a, b); });
    Show();
    EndMove(Change::Sorted);
}

// Whether the places of the courses and drivers are those of all the rows have: a row read may
// bring a course or a driver new to them.
bool TReplayOrder::KeysOfEveryCourseAndDriver() const
{
    // Comparing the counts is enough as long as courses and drivers are added and not replaced.
    return FCourseRanks.size() == FRows.CourseCount() && FDriverRanks.size() == FRows.DriverCount();
}

// The rows read since the last merge, in their places.
void TReplayOrder::ApplyChanged()
{
    if (FChanged.empty())
        return;
    // A row may have been reported more than once since the last merge; left in twice, it would be
    // merged in twice and shown twice.
    std::sort(FChanged.begin(), FChanged.end());
    FChanged.erase(std::unique(FChanged.begin(), FChanged.end()), FChanged.end());
    for (const int row : FChanged)
        FPasses[size_t(row)] = Passes(FRows.Row(row));
    const auto before = [this](int a, int b) { return Before(a, b); };
    if (!KeysOfEveryCourseAndDriver() &&
        (FColumn == TReplayRows::Course || FColumn == TReplayRows::Driver)) {
        // A new course in the middle shifts the ranks of those after it, so the keys of unchanged
        // rows are out of date too and a merge would not do.
        MakeKeys(); // a course or a driver new to the rows: the places of all of them anew
        std::stable_sort(FSorted.begin(), FSorted.end(), before);
    } else if (FColumn != TReplayRows::Name && FColumn != TReplayRows::Folder) {
        // Taken out, then merged back among the others, which keep their order.
        std::vector<char> changed(FKeys.size(), false);
        for (const int row : FChanged) {
            changed[size_t(row)] = true;
            FKeys[size_t(row)] = Key(row);
        }
        // The changed rows leave before any comparison with their new keys, so that what remains
        // is still sorted, as std::merge requires. Sorting the few and merging them costs less
        // than sorting everything again. By name or folder a changed row keeps its place, and only
        // its passing is tested anew.
        std::erase_if(FSorted, [&changed](int row) { return changed[size_t(row)]; });
        std::stable_sort(FChanged.begin(), FChanged.end(), before);
        std::vector<int> merged(FSorted.size() + FChanged.size());
        std::merge(FSorted.begin(), FSorted.end(), FChanged.begin(), FChanged.end(), merged.begin(),
                   before);
        FSorted = std::move(merged);
    }
    FChanged.clear();
    FindBest();
    Show();
}

void TReplayOrder::MergeChanged()
{
    // Nothing is waiting, so the views are spared a layout change.
    if (FChanged.empty())
        return;
    BeginMove();
    ApplyChanged();
    EndMove(Change::RowsChanged);
}

void TReplayOrder::TakeChanged(const QModelIndex &first, const QModelIndex &last)
{
    for (int row = first.row(); row <= last.row(); ++row)
        FChanged.push_back(row);
    // The last rows of a reading take their places at once.
    if (FRows.Unread() == 0) {
        FMergeTimer.stop();
        // Without waiting for the timer, which would only delay the final order.
        MergeChanged();
    } else if (!FMergeTimer.isActive()) {
        // A running timer is not started again: otherwise a steady stream of changes would keep
        // putting the merge off.
        FMergeTimer.start();
    }
}

void TReplayOrder::RowsComing(int, int)
{
    // Done before the model changes, while the numbers in FShown and FChanged still mean the rows
    // they were taken from. RowsCame ends the move begun here.
    BeginMove();
    ApplyChanged();
}

void TReplayOrder::RowsCame(int first, int last)
{
    const int count = last - first + 1;
    // With rows 3 and 4 inserted, old row 5 becomes 7 and row 2 stays. The -1 of an index without
    // a row is below any `first` and stays too.
    const auto shift = [first, count](int &row) {
        if (row >= first)
            row += count;
    };
    std::for_each(FSorted.begin(), FSorted.end(), shift);
    std::for_each(FMovingRows.begin(), FMovingRows.end(), shift);
    // Room is made at the rows' own positions, which moves the later entries along with their new
    // numbers; the real values follow below.
    FKeys.insert(FKeys.begin() + first, size_t(count), kMissing);
    FPasses.insert(FPasses.begin() + first, size_t(count), false);
    std::vector<int> added(static_cast<size_t>(count));
    std::iota(added.begin(), added.end(), first);
    for (const int row : added) {
        FKeys[size_t(row)] = Key(row);
        FPasses[size_t(row)] = Passes(FRows.Row(row));
    }
    const auto before = [this](int a, int b) { return Before(a, b); };
    if (!std::is_sorted(added.begin(), added.end(), before)) // the names come sorted
        std::stable_sort(added.begin(), added.end(), before);
    std::vector<int> merged(FSorted.size() + added.size());
    // The shift left the order of the old rows as it was, so both lists are sorted. Among equal
    // rows the old ones come before the new.
    std::merge(FSorted.begin(), FSorted.end(), added.begin(), added.end(), merged.begin(), before);
    FSorted = std::move(merged);
    FindBest();
    Show();
    EndMove(Change::RowsChanged);
}

void TReplayOrder::RowsGoing(int, int)
{
    // As in RowsComing, waiting changes are settled while the old row numbers still hold; RowsWent
    // ends the move.
    BeginMove();
    ApplyChanged();
}

void TReplayOrder::RowsWent(int first, int last)
{
    const int count = last - first + 1;
    // The removed rows leave first; only then can the later ones take over their numbers. With 3
    // and 4 gone, row 7 becomes 5.
    std::erase_if(FSorted, [first, last](int row) { return row >= first && row <= last; });
    for (int &row : FSorted) {
        if (row > last)
            row -= count;
    }
    for (int &row : FMovingRows)
        row = row < first ? row : row > last ? row - count : -1;
    FKeys.erase(FKeys.begin() + first, FKeys.begin() + last + 1);
    FPasses.erase(FPasses.begin() + first, FPasses.begin() + last + 1);
    FindBest();
    Show();
    EndMove(Change::RowsChanged);
}

QModelIndex TReplayOrder::mapToSource(const QModelIndex &proxyIndex) const
{
    if (!proxyIndex.isValid() || size_t(proxyIndex.row()) >= FShown.size())
        return {};
    return FRows.index(FShown[size_t(proxyIndex.row())], proxyIndex.column());
}

QModelIndex TReplayOrder::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || size_t(sourceIndex.row()) >= FPlace.size())
        return {};
    // A place of -1 means that the row is filtered out, so it has no index here.
    const int place = FPlace[size_t(sourceIndex.row())];
    return place >= 0 ? index(place, sourceIndex.column()) : QModelIndex();
}

QModelIndex TReplayOrder::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || size_t(row) >= FShown.size() || column < 0 ||
        column >= TReplayRows::ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex TReplayOrder::parent(const QModelIndex &) const
{
    return {};
}

int TReplayOrder::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FShown.size());
}

int TReplayOrder::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TReplayRows::ColumnCount;
}

QVariant TReplayOrder::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns are the same in both models, so their headers pass straight through. A vertical
    // section is a place in the shown order and has to be led through FShown to the row whose name
    // it gives.
    if (orientation == Qt::Horizontal)
        return FRows.headerData(section, orientation, role);
    if (role != Qt::DisplayRole || section < 0 || size_t(section) >= FShown.size())
        return {};
    return TReplayRows::Text(FRows.Row(FShown[size_t(section)]), TReplayRows::Name);
}
