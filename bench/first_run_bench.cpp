// The first run's search for the game's folder in a Wine prefix's C: drive of 2,000 folders
// (a prefix with a few programs) and of 100,000 folders, the game three levels down in both:
// the small one must be searched whole well within the budget of 300 ms, the large one given
// up at the budget ("found" tells whether the game was reached by then).
//
//   build/bench/first_run_bench
#include "os/game_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// A C: drive of `folders` folders (a tenth under "windows", the rest under "users", a hundred
// folders to a level), with the game in "Program Files/SEGA/SEGA Rally 2". Made once per
// size; removed when the program ends.
class Drive
{
public:
    explicit Drive(int folders)
        : FPath(fs::temp_directory_path() / ("mokeran-first-run-bench-" + std::to_string(folders)))
    {
        fs::remove_all(FPath);
        for (int i = 0; i < folders / 100; ++i) {
            const char *top = i < folders / 1000 ? "windows" : "users";
            for (int j = 0; j < 100; ++j)
                fs::create_directories(FPath / top / std::to_string(i) / std::to_string(j));
        }
        fs::create_directories(FPath / "Program Files/SEGA/SEGA Rally 2");
        std::ofstream(FPath / "Program Files/SEGA/SEGA Rally 2/SR2_SAVE.DAT") << "save";
    }
    ~Drive() { fs::remove_all(FPath); }

    const fs::path &Path() const { return FPath; }

private:
    fs::path FPath;
};

const Drive &DriveOf(int folders)
{
    static std::map<int, Drive> drives;
    return drives.try_emplace(folders, folders).first->second;
}

void BM_FindGameFolder(benchmark::State &state)
{
    const fs::path &drive = DriveOf(int(state.range(0))).Path();
    bool found = true;
    for (auto _ : state)
        found &= !files::FindGameFolder({drive.string()}).empty();
    state.counters["found"] = found;
}

BENCHMARK(BM_FindGameFolder)
    ->ArgName("folders")
    ->Arg(2000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

} // namespace
