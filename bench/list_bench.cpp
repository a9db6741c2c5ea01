// Listing a folder of replays into a TFileListBox against a bare baseline (read the folder,
// keep the regular *.sr2 names, sort them without regard to case), at 1,000, 10,000 and
// 100,000 files. The list's run also reports the process's resident memory.
//
//   build/bench/list_bench [--benchmark_filter=...]
#include "vcl/FileCtrl.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <strings.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Removed when the program ends.
struct Folders : std::map<int, std::string>
{
    ~Folders()
    {
        for (const auto &[files, folder] : *this)
            fs::remove_all(folder);
    }
} folders;

// One folder per size, made once: replays, plus a few names the list must leave out.
const std::string &Folder(int files)
{
    auto &folder = folders[files];
    if (folder.empty()) {
        folder = (fs::temp_directory_path() / ("mokeran-bench-" + std::to_string(files))).string();
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < files; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i % 2 ? "Replay%06d.SR2" : "replay%06d.sr2", i);
            std::ofstream(folder + "/" + name) << "x";
        }
        std::ofstream(folder + "/notes.txt") << "x";
        fs::create_directory(folder + "/folder.sr2");
    }
    return folder;
}

std::vector<std::string> Baseline(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    while (const dirent *entry = ::readdir(dir)) {
        const size_t length = std::strlen(entry->d_name);
        if (entry->d_name[0] != '.' && length > 4 &&
            ::strcasecmp(entry->d_name + length - 4, ".sr2") == 0 && entry->d_type == DT_REG)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string &a, const std::string &b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return 0;
}

void BM_Baseline(benchmark::State &state)
{
    const std::string &folder = Folder(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Baseline(folder));
}

void BM_FileListBox(benchmark::State &state)
{
    const std::string &folder = Folder(int(state.range(0)));
    TFileListBox list("*.sr2");
    list.resize(209, 217);
    list.show();
    list.SetDirectory(folder);
    for (auto _ : state) {
        list.Update();
        list.doItemsLayout();
    }
    state.counters["files"] = double(list.Items().size());
    state.counters["rss_MiB"] = double(ResidentKiB()) / 1024.0;
}

BENCHMARK(BM_Baseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileListBox)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
