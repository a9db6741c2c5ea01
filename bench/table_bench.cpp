// The replay table as a player fills it: replays of 9 courses in four modes, 14 cars and a
// dozen drivers, their times getting better over the months, the files' dates in no order of
// their names.
// - BM_ReadingRows: 100,000 rows read (the table's thread, the rows taken in by the window's
//   event loop) against a bare loop of open, pread of the header's bytes, fstat and close over
//   the same files, in turns; with the memory the rows take;
// - BM_ReadingSorted: a shown table of 100,000 replays sorted by a column while its rows are
//   read: the time until all are in their places, the processes' CPU time meanwhile, how long
//   the names took to be taken in, and then the longest the window's loop waited between two
//   ticks of a 10 ms timer while the rows arrived;
// - BM_ReadingOneCourse: the same, the table narrowed to one course: the chart draws the
//   points as they come;
// - BM_SortClick: a click on a column's title once all is read;
// - BM_FirstFilterLetter: the first letter typed in the filter, the table sorted by TIME;
// - BM_ChartOfOneCourse: the chart of the rows of one course drawn;
// - BM_MillionRowsArriving: the same reading at 1,000,000 replays of real headers.
//
//   build/bench/table_bench [--benchmark_filter=...]
#include "bench_support.h"
#include "replay_chart.h"
#include "replay_table.h"
#include "vcl/FileCtrl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The CPU time of the process so far (every thread), in milliseconds.
double CpuMs()
{
    struct rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// A folder of `count` replays as a player collects them; made once per count.
const std::string &PlayersFolder(int count)
{
    static std::map<int, std::string> folders;
    std::string &folder = folders[count];
    if (!folder.empty())
        return folder;
    folder =
        (fs::temp_directory_path() / ("mokeran-players-replays-" + std::to_string(count))).string();
    if (fs::exists(folder + "/done"))
        return folder;
    static const char *const kCourses[] = {"DESERT", "MOUNTAIN", "SNOWY",  "RIVIERA", "ISOLA",
                                           "ALPINE", "LAKESIDE", "SAFARI", "CANYON"};
    static const std::uint8_t kCars[] = {0, 1, 3, 4, 5, 6, 7, 11, 12, 13, 14, 19, 27, 28};
    static const char *const kDrivers[] = {"TARO", "HANAKO", "KEN",   "YUKI",   "SORA", "RIN",
                                           "JIRO", "AKANE",  "SHOTA", "MIDORI", "DAI",  "EMI"};
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::uint64_t random = 88172645463325252ull; // xorshift: the same folder every time
    const auto next = [&random] {
        random ^= random << 13, random ^= random >> 7, random ^= random << 17;
        return random;
    };
    const std::int64_t now = 1'760'000'000; // seconds; three years of replays before it
    for (int i = 0; i < count; ++i) {
        std::string replay(348, '\0');
        const std::uint64_t pick = next();
        const int course = int(pick % 9);
        const std::uint8_t mode = std::uint8_t(pick % 10 < 7 ? 3 : 1 + (pick >> 8) % 4);
        const std::int64_t age = std::int64_t(next() % (3 * 365 * 86400));
        // Faster as the months go, with the driver's luck on the day.
        const std::int32_t time =
            std::int32_t(150000 + course * 9000 + age / 2000 + std::int64_t(next() % 8000));
        const std::string driver = kDrivers[(pick >> 16) % std::size(kDrivers)];
        replay[24] = char(mode);
        std::memcpy(&replay[28], driver.data(), driver.size());
        std::memcpy(&replay[36], &time, sizeof time);
        replay[40] = char(kCars[(pick >> 24) % std::size(kCars)]);
        replay[48] = char(course);
        std::memcpy(&replay[332], kCourses[course], std::strlen(kCourses[course]));
        const std::string path = folder + "/" + kCourses[course] + "_" + std::to_string(i) + ".sr2";
        std::ofstream(path, std::ios::binary) << replay;
        const struct timespec times[2] = {{now - age, 0}, {now - age, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    std::ofstream(folder + "/done");
    return folder;
}

constexpr int kReplays = 100000;

void BareReading(const std::vector<std::string> &paths)
{
    char buffer[348];
    for (const std::string &path : paths) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::pread(fd, buffer, sizeof buffer, 0));
        struct stat st = {};
        ::fstat(fd, &st);
        ::close(fd);
        benchmark::DoNotOptimize(st.st_mtime);
    }
}

// A shown table given the replays of `folder`, sorted by `column`.
struct Table
{
    Table(const std::string &folder, int column, const QString &filter = {})
        : FFolder(folder)
    {
        list.SetDirectory(folder);
        table.resize(900, 700);
        table.show();
        table.Table()->sortByColumn(column, Qt::AscendingOrder);
        table.FilterField()->setText(filter);
        QApplication::processEvents();
    }

    // Reads every row anew: the time the names took to be taken in, then the longest wait of
    // the window's loop while the rows arrive, in ms.
    std::pair<double, double> Read()
    {
        table.Rows()->SetFolder(TReplaySide::Sr2Folder, {}, {}); // none, so all are read anew
        QApplication::processEvents();
        const auto start = Clock::now();
        table.Rows()->SetFolder(TReplaySide::Sr2Folder, FFolder, list.Items());
        const double names = Ms(Clock::now() - start);
        double longest = 0;
        auto last = Clock::now();
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            longest = std::max(longest, Ms(Clock::now() - last));
            last = Clock::now();
        });
        tick.start();
        while (table.Rows()->Unread() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        return {names, std::max(longest, Ms(Clock::now() - last))};
    }

    std::string FFolder;
    TFileListBox list{"*.sr2"};
    TReplayTable table{nullptr};
};

void BM_ReadingRows(benchmark::State &state)
{
    const std::string &folder = PlayersFolder(kReplays);
    Table read(folder, TReplayRows::Name);
    std::vector<std::string> paths;
    for (const std::string_view name : read.list.Items())
        paths.push_back(folder + "/" + std::string(name));
    const double before = ResidentMiB();
    read.Read(); // the memory of the rows once read, before rounds that read them anew
    state.counters["rows_MiB"] = ResidentMiB() - before;
    PairedRounds rounds;
    for (auto _ : state)
        rounds.Round(
            state, [&] { BareReading(paths); }, [&] { read.Read(); });
    rounds.Report(state);
}

// Reading 100,000 replays in one column's order, the rows kept by `filter`: time, CPU and the
// longest wait.
void Reading(benchmark::State &state, int count, const QString &filter = {})
{
    Table read(PlayersFolder(count), int(state.range(0)), filter);
    for (auto _ : state) {
        const double cpu = CpuMs();
        const auto start = Clock::now();
        const auto [names, longest] = read.Read();
        state.counters["names_ms"] = names;
        state.counters["longest_wait_ms"] = longest;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["cpu_ms"] = CpuMs() - cpu;
    }
    state.counters["rows"] = read.table.Order()->rowCount();
}

void BM_ReadingSorted(benchmark::State &state)
{
    Reading(state, kReplays);
}

// The same with the rows kept of one course, so that the chart draws their points as they come.
void BM_ReadingOneCourse(benchmark::State &state)
{
    Reading(state, kReplays, QStringLiteral("time attack desert"));
}

void BM_MillionRowsArriving(benchmark::State &state)
{
    Reading(state, 1000000);
}

void BM_SortClick(benchmark::State &state)
{
    Table read(PlayersFolder(kReplays), TReplayRows::Name);
    read.Read();
    QTableView &view = *read.table.Table();
    for (auto _ : state) {
        view.sortByColumn(TReplayRows::Size, Qt::AscendingOrder);
        const auto start = Clock::now();
        view.sortByColumn(int(state.range(0)), Qt::AscendingOrder);
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

void BM_FirstFilterLetter(benchmark::State &state)
{
    Table read(PlayersFolder(kReplays), TReplayRows::Time);
    read.Read();
    QLineEdit &filter = *read.table.FilterField();
    for (auto _ : state) {
        filter.clear();
        QApplication::processEvents();
        const auto start = Clock::now();
        filter.setText(QStringLiteral("d"));
        QApplication::processEvents();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["rows"] = read.table.Order()->rowCount();
}

// The chart of the rows of one course and mode: gathered, drawn anew and painted.
void BM_ChartOfOneCourse(benchmark::State &state)
{
    Table read(PlayersFolder(kReplays), TReplayRows::Name);
    read.Read();
    read.table.ModeBox()->setCurrentIndex(read.table.ModeBox()->findData(3));
    read.table.FilterField()->setText(QStringLiteral("desert"));
    TReplayChart &chart = *read.table.Chart();
    chart.resize(800, 300);
    for (auto _ : state) {
        const auto start = Clock::now();
        chart.Redraw();
        QApplication::sendPostedEvents(); // laid out
        benchmark::DoNotOptimize(chart.grab());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["points"] = double(read.table.Order()->rowCount());
}

void Columns(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("column");
    for (const int column : {TReplayRows::Name, TReplayRows::Time, TReplayRows::Modified})
        benchmark->Arg(column);
}

BENCHMARK(BM_ReadingRows)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingSorted)
    ->Apply(Columns)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadingOneCourse)
    ->ArgName("column")
    ->Arg(TReplayRows::Time)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortClick)
    ->Apply(Columns)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFilterLetter)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartOfOneCourse)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionRowsArriving)
    ->ArgName("column")
    ->Arg(TReplayRows::Name)
    ->Arg(TReplayRows::Time)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
