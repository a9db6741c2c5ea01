// The rows of the replay table: every replay of the two lists' folders with its file's date and
// size and its header. A row shows its name at once; its file is read on a thread of its own
// (one read of the header's bytes), and the row fills in when it has been.
#pragma once

#include "os/name_list.h"
#include "replay.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

struct TReplayRow
{
    TReplaySide side = TReplaySide::Sr2Folder;
    std::string name; // as in the folder
    bool read = false;
    bool found = false; // when read: the file was there to be read, its date and size known
    std::int64_t size = 0;
    std::int64_t modifiedMs = 0;
    std::optional<ReplayHeader> header; // nothing when the file was unreadable or too short
    // Name, driver, course and car, case-folded, in UTF-8: what the filter looks through. Made
    // when the row is read.
    std::string folded;
};

class TReplayRows : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        Folder,
        Name,
        Modified,
        Size,
        Mode,
        Course,
        Driver,
        Time,
        Car,
        ColumnCount
    };

    explicit TReplayRows(QObject *parent = nullptr);
    // Stops the reading.
    ~TReplayRows() override;

    // The replays `names` of `folder` shown on `side` instead of those before. Rows of names
    // still there keep their place and their last reading until they are read again; every
    // file of the side is read anew.
    void SetFolder(TReplaySide side, const std::string &folder, const files::NameList &names);

    const TReplayRow &Row(int row) const { return FRows[size_t(row)]; }
    const std::string &FolderOf(TReplaySide side) const { return FFolders[Index(side)]; }
    // The rows whose files are still to be read (again).
    int Unread() const { return FUnread[0] + FUnread[1]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString Text(const TReplayRow &row, int column);
    // What `folded` holds for `row`.
    static std::string Folded(const TReplayRow &row);
    // The mode and the course (or year) of a row with a header: rows with the same were driven
    // on the same course.
    static QString CourseKey(const TReplayRow &row);

Q_SIGNALS:
    // More rows have been read.
    void ReadingProgressed();

private:
    struct TReadResult;

    static size_t Index(TReplaySide side) { return side == TReplaySide::Sr2Folder ? 0 : 1; }
    int First(TReplaySide side) const;
    int Count(TReplaySide side) const { return FCounts[Index(side)]; }
    std::vector<std::string_view> DropGone(TReplaySide side, const files::NameList &names);
    void RemoveRows(int first, int last);
    void AppendRows(TReplaySide side, const std::vector<std::string_view> &names);
    void StartReading(TReplaySide side);
    static void ReadFiles(std::stop_token stop, const std::string &folder, const std::string &names,
                          const std::vector<size_t> &ends,
                          const std::function<void(std::vector<TReadResult>)> &take);
    void TakeResults(TReplaySide side, unsigned generation, std::vector<TReadResult> results);

    std::vector<TReplayRow> FRows; // the SR2 folder's rows, then the holding folder's
    int FCounts[2] = {};
    std::string FFolders[2];
    std::jthread FReadings[2]; // a reading that goes is stopped and waited for
    unsigned FGenerations[2] = {};
    int FUnread[2] = {};
};
