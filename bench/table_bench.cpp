// The replay table at 100,000 replays of different headers:
// - BM_ReadingRows: every row read (the table's thread, the rows taken in by the window's
//   event loop) against a bare loop of open, pread of the header's bytes, fstat and close over
//   the same files, in turns; with the memory the rows take;
// - BM_SortByTime: the table sorted by TIME (from the name order);
// - BM_FilterKeystroke: one more letter typed in the filter;
// - BM_ChartOfOneCourse: the chart of the rows of one course drawn;
// - BM_MillionRowsArriving: a table of 1,000,000 replays staying responsive while it reads.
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
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kReplays = 100000;

// A folder of replays whose headers differ in mode, driver, time, car and course; made once.
const std::string &HeaderFolder()
{
    static const std::string folder = [] {
        const std::string path = (fs::temp_directory_path() / "mokeran-table-bench").string();
        if (fs::exists(path + "/done"))
            return path;
        fs::remove_all(path);
        fs::create_directories(path);
        for (int i = 0; i < kReplays; ++i) {
            std::string replay(400, '\0');
            replay[24] = char(1 + i % 4);
            const std::string driver = "D" + std::to_string(i % 977);
            std::memcpy(&replay[28], driver.data(), driver.size());
            const int time = 60000 + (i * 7919) % 240000;
            std::memcpy(&replay[36], &time, sizeof time);
            replay[40] = char(i % 29);
            replay[48] = char(i % 10);
            const std::string course = "COURSE " + std::to_string(i % 37);
            std::memcpy(&replay[332], course.data(), course.size());
            std::ofstream(path + "/Run " + std::to_string(i) + ".sr2", std::ios::binary) << replay;
        }
        std::ofstream(path + "/done");
        return path;
    }();
    return folder;
}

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

// A table whose every row has been read.
struct ReadTable
{
    ReadTable()
    {
        list.SetDirectory(HeaderFolder());
        Read();
    }
    void Read()
    {
        table.Rows()->SetFolder(TReplaySide::Sr2Folder, {}, {}); // none, so all are read anew
        table.Rows()->SetFolder(TReplaySide::Sr2Folder, HeaderFolder(), list.Items());
        while (table.Rows()->Unread() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    TFileListBox list{"*.sr2"};
    TReplayTable table{nullptr};
};

void BM_ReadingRows(benchmark::State &state)
{
    TFileListBox list("*.sr2");
    list.SetDirectory(HeaderFolder());
    std::vector<std::string> paths;
    for (const std::string_view name : list.Items())
        paths.push_back(HeaderFolder() + "/" + std::string(name));
    auto table = std::make_unique<TReplayTable>(nullptr);
    const auto readAll = [&] {
        table->Rows()->SetFolder(TReplaySide::Sr2Folder, {}, {});
        table->Rows()->SetFolder(TReplaySide::Sr2Folder, HeaderFolder(), list.Items());
        while (table->Rows()->Unread() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    const double before = ResidentMiB();
    readAll(); // the memory of the rows once read, before rounds that read them anew
    state.counters["rows_MiB"] = ResidentMiB() - before;
    PairedRounds rounds;
    for (auto _ : state)
        rounds.Round(
            state, [&] { BareReading(paths); }, readAll);
    rounds.Report(state);
    state.counters["rows"] = table->Rows()->rowCount();
}

void BM_SortByTime(benchmark::State &state)
{
    ReadTable read;
    QTableView &view = *read.table.Table();
    for (auto _ : state) {
        view.sortByColumn(TReplayRows::Name, Qt::AscendingOrder);
        const auto start = std::chrono::steady_clock::now();
        view.sortByColumn(TReplayRows::Time, Qt::AscendingOrder);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_FilterKeystroke(benchmark::State &state)
{
    ReadTable read;
    QLineEdit &filter = *read.table.FilterField();
    for (auto _ : state) {
        filter.setText(QStringLiteral("run 1"));
        const auto start = std::chrono::steady_clock::now();
        filter.setText(QStringLiteral("run 12"));
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

// The chart of the 25,000 CHAMPIONSHIP replays (one course, 29 cars): gathered, drawn anew
// and painted.
void BM_ChartOfOneCourse(benchmark::State &state)
{
    ReadTable read;
    read.table.ModeBox()->setCurrentIndex(read.table.ModeBox()->findData(1));
    TReplayChart &chart = *read.table.Chart();
    chart.resize(800, 300);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        chart.Redraw();
        QApplication::sendPostedEvents(); // laid out
        benchmark::DoNotOptimize(chart.grab());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["points"] = double(read.table.Order()->rowCount());
}

// A shown table given a folder of 1,000,000 replays: how long the window is held by the
// names being taken in, then the longest the window's loop waits between two ticks of a 10 ms
// timer while the rows arrive, and how long they take to arrive.
void BM_MillionRowsArriving(benchmark::State &state)
{
    const std::string &folder = ReplayFolder("table", 1000000);
    TFileListBox list("*.sr2");
    list.SetDirectory(folder);
    TReplayTable table(nullptr);
    table.show();
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        table.Rows()->SetFolder(TReplaySide::Sr2Folder, {}, {});
        QApplication::processEvents();
        const auto start = Clock::now();
        table.Rows()->SetFolder(TReplaySide::Sr2Folder, folder, list.Items());
        state.counters["names_ms"] = ms(Clock::now() - start);
        double longest = 0;
        auto last = Clock::now();
        QTimer tick;
        tick.setInterval(10);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            longest = std::max(longest, ms(Clock::now() - last));
            last = Clock::now();
        });
        tick.start();
        while (table.Rows()->Unread() > 0)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["longest_wait_ms"] = longest;
    }
}

BENCHMARK(BM_ReadingRows)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTime)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterKeystroke)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartOfOneCourse)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillionRowsArriving)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
