// Opening the folder-browse dialog on a folder that stands among 10,000 siblings: the dialog
// reads only the branches on the way to it.
//
//   build/bench/dialog_bench
#include "FolderDialog.h"
#include "win/BrowseDialog.h"

#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void BM_OpenAmongSiblings(benchmark::State &state)
{
    const fs::path parent = fs::temp_directory_path() / "mokeran-dialog-bench";
    fs::remove_all(parent);
    fs::create_directories(parent);
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "folder%05d", i);
        fs::create_directory(parent / name);
    }
    QWidget owner;
    TFolderDialog chooser(&owner);
    chooser.Folder = (parent / "folder05000").string();
    BROWSEINFOA info = {};
    info.lpszTitle = "bench";
    info.ulFlags = BIF_STATUSTEXT;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&chooser);
    for (auto _ : state) {
        TBrowseDialog dialog(info, &owner);
        benchmark::DoNotOptimize(dialog.SelectedPath());
    }
    fs::remove_all(parent);
}

BENCHMARK(BM_OpenAmongSiblings)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
