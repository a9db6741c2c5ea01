// Reading and writing a settings file as start-up and closing do (four values read, four
// written) when the file holds many megabytes of line ends, as a damaged or hand-edited file
// may. Time and the process's peak memory at 1, 10 and 100 MB: both should grow linearly.
//
//   build/bench/settings_bench
#include "vcl/IniFiles.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

void BM_StartAndClose(benchmark::State &state)
{
    const fs::path file = fs::temp_directory_path() / "mokeran-settings-bench.ini";
    const std::string lineEnds(size_t(state.range(0)) << 20, '\n');
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(file, std::ios::binary) << "[Form]\r\nTop=10\r\nLeft=20\r\n"
                                              << lineEnds << "[Config]\r\nSr2Dir=/a\r\n";
        state.ResumeTiming();

        TIniFile ini(file.string());
        benchmark::DoNotOptimize(ini.ReadInteger("Form", "Top", 0));
        benchmark::DoNotOptimize(ini.ReadInteger("Form", "Left", 0));
        benchmark::DoNotOptimize(ini.ReadString("Config", "Sr2Dir", ""));
        benchmark::DoNotOptimize(ini.ReadString("Config", "TmpDir", ""));
        ini.WriteInteger("Form", "Top", 11);
        ini.WriteInteger("Form", "Left", 21);
        ini.WriteString("Config", "Sr2Dir", "/b");
        ini.WriteString("Config", "TmpDir", "/c");
    }
    rusage usage = {};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = double(usage.ru_maxrss) / 1024;
    fs::remove(file);
}

BENCHMARK(BM_StartAndClose)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
