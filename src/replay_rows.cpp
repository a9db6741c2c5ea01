#include "replay_rows.h"

#include "os/cp932.h"
#include "os/files.h"
#include "os/paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <stop_token>
#include <unistd.h>
#include <unordered_set>

namespace {

// Read rows reach the table in chunks: often enough to be seen arriving, seldom enough that
// the table is not busy taking them in.
constexpr size_t kChunkRows = 512;
constexpr std::chrono::milliseconds kChunkTime{50};
// The rows taken in on one turn of the window's loop at most (a few milliseconds' work).
constexpr size_t kTurnRows = 2048;

} // namespace

std::string TReplayRows::Folded(const TReplayRow &row)
{
    QString text = paths::DisplayText(row.name);
    if (row.header) {
        for (const int column :
             {TReplayRows::Mode, TReplayRows::Driver, TReplayRows::Course, TReplayRows::Car})
            text += QLatin1Char('\n') + TReplayRows::Text(row, column);
    }
    return text.toCaseFolded().toStdString();
}

// A file as the thread read it: its row made there with its header parsed, all but its name,
// which the row in the table keeps, and its folded text.
struct TReplayRows::TReadResult
{
    int offset = 0; // the row's, among its side's rows
    TReplayRow row;
};

// A chunk of results as a reading handed it over.
struct TReplayRows::TArrival
{
    TReplaySide side;
    unsigned generation;
    std::vector<TReadResult> results;
};

TReplayRows::TReplayRows(QObject *parent)
    : QAbstractTableModel(parent)
{
}

TReplayRows::~TReplayRows() = default;

int TReplayRows::First(TReplaySide side) const
{
    return side == TReplaySide::Sr2Folder ? 0 : FCounts[0];
}

void TReplayRows::SetFolder(TReplaySide side, const std::string &folder,
                            const files::NameList &names)
{
    FReadings[Index(side)] = {}; // its results would fall on rows that moved
    const int first = First(side);
    if (folder != FFolders[Index(side)]) {
        FFolders[Index(side)] = folder;
        if (Count(side) > 0)
            RemoveRows(first, first + Count(side) - 1);
    }
    std::vector<std::string_view> added;
    if (Count(side) == 0) // a first reading: nothing to compare with
        added.assign(names.begin(), names.end());
    else
        added = DropGone(side, names);
    AppendRows(side, added);
    StartReading(side);
}

// Removes the rows of `side` whose names are not among `names` and returns the names that have
// no row.
std::vector<std::string_view> TReplayRows::DropGone(TReplaySide side, const files::NameList &names)
{
    const int first = First(side);
    // Runs of rows whose names went, from the end so that the rows before keep their places.
    const std::unordered_set<std::string_view> fresh(names.begin(), names.end());
    for (int row = first + Count(side) - 1; row >= first;) {
        const int last = row;
        while (row >= first && !fresh.count(FRows[size_t(row)].name))
            --row;
        if (row < last)
            RemoveRows(row + 1, last);
        else
            --row;
    }
    std::unordered_set<std::string_view> kept;
    for (int row = first; row < first + Count(side); ++row)
        kept.insert(FRows[size_t(row)].name);
    std::vector<std::string_view> added;
    for (const std::string_view name : names) {
        if (!kept.count(name))
            added.push_back(name);
    }
    return added;
}

void TReplayRows::RemoveRows(int first, int last)
{
    beginRemoveRows({}, first, last);
    const auto begin = FRows.begin() + first, end = FRows.begin() + last + 1;
    for (auto row = begin; row != end; ++row)
        --FCounts[Index(row->side)];
    FRows.erase(begin, end);
    endRemoveRows();
}

void TReplayRows::AppendRows(TReplaySide side, const std::vector<std::string_view> &names)
{
    if (names.empty())
        return;
    const int at = First(side) + Count(side);
    beginInsertRows({}, at, at + int(names.size()) - 1);
    // Made in place at the end, then moved before the other side's rows if they must be.
    const size_t end = FRows.size();
    FRows.reserve(end + names.size());
    for (const std::string_view name : names) {
        TReplayRow &row = FRows.emplace_back();
        row.side = side;
        row.name = name;
    }
    std::rotate(FRows.begin() + at, FRows.begin() + std::ptrdiff_t(end), FRows.end());
    FCounts[Index(side)] += int(names.size());
    endInsertRows();
}

void TReplayRows::StartReading(TReplaySide side)
{
    const unsigned generation = ++FGenerations[Index(side)];
    FUnread[Index(side)] = Count(side);
    // The names back to back: two blocks, not one string per name.
    std::string names;
    std::vector<size_t> ends;
    ends.reserve(size_t(Count(side)));
    for (int row = First(side); row < First(side) + Count(side); ++row) {
        names += FRows[size_t(row)].name;
        ends.push_back(names.size());
    }
    const auto take = [this, side, generation](std::vector<TReadResult> results) {
        Arrive(side, generation, std::move(results));
    };
    FReadings[Index(side)] =
        std::jthread(ReadFiles, side, FolderOf(side), std::move(names), std::move(ends), take);
}

// On the reading's thread: the files `names` of `folder` on `side`, each ending where `ends`
// says, read in turn and handed to `take` in chunks, until all are read or the reading is stopped.
void TReplayRows::ReadFiles(std::stop_token stop, TReplaySide side, const std::string &folder,
                            const std::string &names, const std::vector<size_t> &ends,
                            const std::function<void(std::vector<TReadResult>)> &take)
{
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const auto closeFolder = qScopeGuard([&] {
        if (folderFd >= 0)
            ::close(folderFd);
    });
    std::vector<TReadResult> chunk;
    auto sent = std::chrono::steady_clock::now();
    std::string name;
    for (size_t i = 0; i < ends.size() && !stop.stop_requested(); ++i) {
        const size_t start = i == 0 ? 0 : ends[i - 1];
        name.assign(names, start, ends[i] - start);
        TReadResult &result = chunk.emplace_back();
        result.offset = int(i);
        TReplayRow &row = result.row;
        row.side = side;
        row.read = true;
        if (const auto head = files::ReadFileHead(folderFd, name, kReplayHeaderSize)) {
            row.found = true;
            row.size = head->size;
            row.modifiedMs = head->modifiedMs;
            if (std::optional<ReplayHeader> header = ParseReplayHeader(head->bytes))
                row.header = std::make_unique<const ReplayHeader>(std::move(*header));
        }
        if (chunk.size() >= kChunkRows || std::chrono::steady_clock::now() - sent > kChunkTime) {
            take(std::exchange(chunk, {}));
            sent = std::chrono::steady_clock::now();
        }
    }
    if (!chunk.empty() && !stop.stop_requested())
        take(std::move(chunk));
}

// On a reading's thread: a chunk read, left for the window's thread.
void TReplayRows::Arrive(TReplaySide side, unsigned generation, std::vector<TReadResult> results)
{
    const std::lock_guard lock(FArrivalsLock);
    FArrivals.push_back({side, generation, std::move(results)});
    if (!std::exchange(FTakingAsked, true))
        QMetaObject::invokeMethod(this, &TReplayRows::TakeArrivals, Qt::QueuedConnection);
}

// The chunks read so far, a few on each turn of the window's loop: it paints and answers between
// them, however many a busy moment left waiting.
void TReplayRows::TakeArrivals()
{
    std::vector<TArrival> taken;
    {
        const std::lock_guard lock(FArrivalsLock);
        size_t count = 0;
        for (size_t rows = 0; count < FArrivals.size() && rows < kTurnRows; ++count)
            rows += FArrivals[count].results.size();
        const auto end = FArrivals.begin() + std::ptrdiff_t(count);
        taken.assign(std::make_move_iterator(FArrivals.begin()), std::make_move_iterator(end));
        FArrivals.erase(FArrivals.begin(), end);
    }
    for (TArrival &arrival : taken)
        TakeResults(arrival.side, arrival.generation, std::move(arrival.results));
    const std::lock_guard lock(FArrivalsLock);
    FTakingAsked = !FArrivals.empty();
    if (FTakingAsked)
        QMetaObject::invokeMethod(this, &TReplayRows::TakeArrivals, Qt::QueuedConnection);
}

int TReplayRows::Waiting() const
{
    const std::lock_guard lock(FArrivalsLock);
    int rows = 0;
    for (const TArrival &arrival : FArrivals) {
        if (arrival.generation == FGenerations[Index(arrival.side)])
            rows += int(arrival.results.size());
    }
    return rows;
}

void TReplayRows::TakeResults(TReplaySide side, unsigned generation,
                              std::vector<TReadResult> results)
{
    if (generation != FGenerations[Index(side)] || results.empty())
        return; // for rows that have moved since
    const int first = First(side);
    FUnread[Index(side)] -= int(results.size());
    for (TReadResult &result : results) {
        TReplayRow &row = FRows[size_t(first + result.offset)];
        result.row.name = std::move(row.name);
        row = std::move(result.row);
        if (row.header)
            Number(row);
        // Here: on the reading's thread it made the reading half as long again.
        row.folded = Folded(row);
    }
    Q_EMIT dataChanged(index(first + results.front().offset, 0),
                       index(first + results.back().offset, ColumnCount - 1));
    Q_EMIT ReadingProgressed();
}

int TReplayRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(FRows.size());
}

int TReplayRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TReplayRows::Text(const TReplayRow &row, int column)
{
    switch (column) {
    case Folder:
        return row.side == TReplaySide::Sr2Folder ? QStringLiteral("SR2")
                                                  : QCoreApplication::translate("mokeran", "一時");
    case Name:
        return paths::DisplayText(row.name);
    case Modified:
        return row.found ? QDateTime::fromMSecsSinceEpoch(row.modifiedMs)
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                         : QString();
    case Size:
        return row.found ? QString::number(row.size) : QString();
    default:
        break;
    }
    if (!row.header)
        return row.read && column == Mode ? QCoreApplication::translate("mokeran", "読めません")
                                          : QString();
    const ReplayHeader &header = *row.header;
    switch (column) {
    case Mode:
        return ModeName(header.GameMode);
    case Course:
        return SecondLine(header);
    case Driver:
        return DecodeCp932(header.DriverName);
    case Time:
        return TimeText(header.TimeMs);
    case Car:
        return CarName(header.CarNumber, row.side);
    default:
        return {};
    }
}

void TReplayRows::Number(TReplayRow &row)
{
    const ReplayHeader &header = *row.header;
    // The bytes a course is told by in its mode: its name, or its year.
    std::string course = header.GameMode == 4 ? std::string(1, char(header.YearIndex))
                         : header.GameMode == 2 || header.GameMode == 3 ? header.CourseName
                                                                        : std::string();
    const auto [known, added] = FCourseNumbers.try_emplace({header.GameMode, std::move(course)},
                                                           std::uint32_t(FCourses.size()));
    if (added)
        FCourses.push_back({header.GameMode, SecondLine(header)});
    row.course = known->second;
    const auto [driver, newDriver] =
        FDriverNumbers.try_emplace(header.DriverName, std::uint32_t(FDrivers.size()));
    if (newDriver)
        FDrivers.push_back({header.DriverName, DecodeCp932(header.DriverName)});
    row.driver = driver->second;
}

QVariant TReplayRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TReplayRow &row = Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return Text(row, index.column());
    case Qt::ToolTipRole:
        return index.column() == Name ? Text(row, Name) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == Size ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant TReplayRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char *const kTitles[ColumnCount] = {QT_TRANSLATE_NOOP("mokeran", "フォルダ"),
                                                     QT_TRANSLATE_NOOP("mokeran", "ファイル名"),
                                                     QT_TRANSLATE_NOOP("mokeran", "日時"),
                                                     QT_TRANSLATE_NOOP("mokeran", "サイズ"),
                                                     "MODE",
                                                     "COURSE",
                                                     "DRIVER",
                                                     "TIME",
                                                     "CAR"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QCoreApplication::translate("mokeran", kTitles[section]);
}
