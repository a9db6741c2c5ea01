// A list's costs at up to a million replays:
// - BM_Listing: re-reading a folder into a TFileListBox (and laying out its items) against
//   a bare listing (readdir, keep the regular *.sr2 names, sort with strcasecmp), in turns;
// - BM_TwoLists: the process's memory with no replays and with a million replays in each of
//   two lists (run it on its own, --benchmark_filter=TwoLists, for the peak to be theirs);
// - BM_TypeAhead: one key typed in a list of a million replays, each key a new search that
//   jumps to another letter;
// - BM_Following: a list of 100,000 replays following its folder when 1, 100 or 10,000 names
//   arrive in a burst: the time from the burst's last name to the list showing them, less the
//   300 ms the list waits for the burst to end, and the readings that took.
//
//   build/bench/list_bench [--benchmark_filter=...]
#include "bench_support.h"
#include "vcl/FileCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalSpy>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// A list as the main window shows one, on `folder`.
void ShowOn(TFileListBox &list, const std::string &folder)
{
    list.resize(209, 217);
    list.show();
    list.SetDirectory(folder);
}

void BM_Listing(benchmark::State &state)
{
    const std::string &folder = ReplayFolder("list", int(state.range(0)));
    TFileListBox list("*.sr2");
    ShowOn(list, folder);
    list.doItemsLayout(); // the first layout's one-off costs are not the listing's
    PairedRounds rounds;
    for (auto _ : state) {
        rounds.Round(
            state, [&] { benchmark::DoNotOptimize(BareListing(folder)); },
            [&] {
                list.Update();
                list.doItemsLayout();
            });
    }
    rounds.Report(state);
    state.counters["files"] = double(list.Items().size());
}

void BM_TwoLists(benchmark::State &state)
{
    const std::string &folder = ReplayFolder("list", int(state.range(0)));
    for (auto _ : state) {
        TFileListBox left("*.sr2"), right("*.sr2");
        for (TFileListBox *list : {&left, &right}) {
            ShowOn(*list, folder);
        }
        QApplication::processEvents(); // the lists lay out their items
        state.counters["files"] = double(left.Items().size() + right.Items().size());
        state.counters["rss_MiB"] = ResidentMiB();
    }
    state.counters["peak_MiB"] = PeakResidentMiB();
}

void BM_TypeAhead(benchmark::State &state)
{
    const std::string &folder = ReplayFolder("list", 1000000);
    TFileListBox list("*.sr2");
    ShowOn(list, folder);
    list.SetItemIndex(0);
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(-1); // every key a search of its own
    int typed = 0;
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed++ % 2 ? "c" : "m");
        QApplication::sendEvent(&list, &key);
    }
    QApplication::setKeyboardInputInterval(interval);
    state.counters["row"] = list.ItemIndex();
}

// Waits until `list` has followed its folder; the time that took.
double SecondsToFollow(TFileListBox &list)
{
    QSignalSpy followed(&list, &TFileListBox::FolderFollowed);
    QElapsedTimer clock;
    clock.start();
    if (!followed.wait(60'000))
        std::abort();
    return double(clock.nsecsElapsed()) / 1e9;
}

void BM_Following(benchmark::State &state)
{
    const std::string &folder = ReplayFolder("follow", 100000);
    TFileListBox list("*.sr2");
    ShowOn(list, folder);
    QSignalSpy readings(list.model(), &QAbstractItemModel::modelReset);
    const double debounce = std::chrono::duration<double>(TFileListBox::kFollowDelay).count();
    for (auto _ : state) {
        const auto name = [](int i) { return "/arrived" + std::to_string(i) + ".sr2"; };
        for (int i = 0; i < state.range(0); ++i)
            std::ofstream(folder + name(i)) << 'x';
        state.SetIterationTime(std::max(0.0, SecondsToFollow(list) - debounce));
        for (int i = 0; i < state.range(0); ++i)
            std::remove((folder + name(i)).c_str());
        SecondsToFollow(list); // back as it was, untimed
    }
    state.counters["readings_per_burst"] = double(readings.count()) / (2.0 * state.iterations());
}

BENCHMARK(BM_Listing)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoLists)->Arg(0)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeAhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Following)
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
