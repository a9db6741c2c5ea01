// The rows of the replay table: every replay of the two lists' folders with its file's date and
// size and its header. A row shows its name at once; its file is read on a thread of its own
// (one read of the header's bytes), and the row fills in when it has been.
#pragma once

#include "os/name_list.h"
#include "replay.h"

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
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
    // Nothing when the file was unreadable or too short; apart, so that a row not yet read
    // (a million may be made at once) takes little room.
    std::unique_ptr<const ReplayHeader> header;
    // With a header: the numbers of its mode and course (or year), and of its driver, among
    // those of the rows (rows alike share them).
    std::uint32_t course = 0;
    std::uint32_t driver = 0;
    // Name, mode, driver, course and car, case-folded, in UTF-8: what the filter looks through.
    // Made when the row is read.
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
    // Of those, the rows whose files the threads have read and that wait to be taken in.
    int Waiting() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QString Text(const TReplayRow &row, int column);
    // What `folded` holds for `row`.
    static std::string Folded(const TReplayRow &row);
    // The course (or year) of the course number `course`, as the COURSE column says it, and the
    // driver of the driver number `driver`.
    const QString &CourseText(std::uint32_t course) const { return FCourses[course].text; }
    std::uint8_t CourseMode(std::uint32_t course) const { return FCourses[course].mode; }
    const QString &DriverText(std::uint32_t driver) const { return FDrivers[driver].text; }
    const std::string &DriverBytes(std::uint32_t driver) const { return FDrivers[driver].bytes; }
    size_t CourseCount() const { return FCourses.size(); }
    size_t DriverCount() const { return FDrivers.size(); }

Q_SIGNALS:
    // More rows have been read.
    void ReadingProgressed();

private:
    struct TReadResult;
    struct TArrival;

    static size_t Index(TReplaySide side) { return side == TReplaySide::Sr2Folder ? 0 : 1; }
    int First(TReplaySide side) const;
    int Count(TReplaySide side) const { return FCounts[Index(side)]; }
    std::vector<std::string_view> DropGone(TReplaySide side, const files::NameList &names);
    void RemoveRows(int first, int last);
    void AppendRows(TReplaySide side, const std::vector<std::string_view> &names);
    void StartReading(TReplaySide side);
    static void ReadFiles(std::stop_token stop, TReplaySide side, const std::string &folder,
                          const std::string &names, const std::vector<size_t> &ends,
                          const std::function<void(std::vector<TReadResult>)> &take);
    void Arrive(TReplaySide side, unsigned generation, std::vector<TReadResult> results);
    void TakeArrivals();
    void TakeResults(TReplaySide side, unsigned generation, std::vector<TReadResult> results);

    // Gives a row read its course and driver numbers.
    void Number(TReplayRow &row);

    std::vector<TReplayRow> FRows; // the SR2 folder's rows, then the holding folder's
    struct TCourse
    {
        std::uint8_t mode;
        QString text;
    };
    std::vector<TCourse> FCourses;
    std::map<std::pair<std::uint8_t, std::string>, std::uint32_t> FCourseNumbers;
    struct TDriver
    {
        std::string bytes; // code page 932, as the header has them
        QString text;
    };
    std::vector<TDriver> FDrivers;
    std::map<std::string, std::uint32_t> FDriverNumbers;
    int FCounts[2] = {};
    std::string FFolders[2];
    mutable std::mutex FArrivalsLock;
    std::vector<TArrival> FArrivals; // chunks read, not yet taken in
    bool FTakingAsked = false;       // the window's thread will take them on its next turn
    std::jthread FReadings[2];       // a reading that goes is stopped and waited for
    unsigned FGenerations[2] = {};
    int FUnread[2] = {};
};
