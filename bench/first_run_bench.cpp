// The first run's search for the game's folder, within its budget of 300 ms:
// - in a prefix's C: drive of 2,000 and of 100,000 folders, the game three levels down in
//   both: the small one must be searched whole well within the budget, the large one given
//   up at the budget ("found" tells whether the game was reached by then);
// - in a C: drive whose first folder holds 100,000 entries (a folder of downloads, say);
// - looking for the prefixes in a home whose ~/Games holds 100,000 folders.
//
//   build/bench/first_run_bench
#include "os/drives.h"
#include "os/game_folder.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

// A folder of the benchmark's own, made once per name and removed when the program ends.
class Folder
{
public:
    Folder(const std::string &name, const std::function<void(const fs::path &)> &make)
        : FPath(fs::temp_directory_path() / ("mokeran-first-run-bench-" + name))
    {
        fs::remove_all(FPath);
        make(FPath);
    }
    ~Folder() { fs::remove_all(FPath); }

    const fs::path &Path() const { return FPath; }

private:
    fs::path FPath;
};

const fs::path &FolderOf(const std::string &name, const std::function<void(const fs::path &)> &make)
{
    static std::map<std::string, Folder> folders;
    return folders.try_emplace(name, name, make).first->second.Path();
}

void MakeGame(const fs::path &drive)
{
    fs::create_directories(drive / "Program Files/SEGA/SEGA Rally 2");
    std::ofstream(drive / "Program Files/SEGA/SEGA Rally 2/SR2_SAVE.DAT") << "save";
}

// A C: drive of `folders` folders (a tenth under "windows", the rest under "users", a hundred
// folders to a level), with the game in "Program Files/SEGA/SEGA Rally 2".
const fs::path &DriveOf(int folders)
{
    return FolderOf("drive-" + std::to_string(folders), [folders](const fs::path &drive) {
        for (int i = 0; i < folders / 100; ++i) {
            const char *top = i < folders / 1000 ? "windows" : "users";
            for (int j = 0; j < 100; ++j)
                fs::create_directories(drive / top / std::to_string(i) / std::to_string(j));
        }
        MakeGame(drive);
    });
}

void Search(benchmark::State &state, const fs::path &drive)
{
    bool found = true;
    for (auto _ : state) {
        const auto deadline = std::chrono::steady_clock::now() + files::kGameFolderBudget;
        found &= !files::FindGameFolder({drive.string()}, deadline).empty();
    }
    state.counters["found"] = found;
}

void BM_FindGameFolder(benchmark::State &state)
{
    Search(state, DriveOf(int(state.range(0))));
}

BENCHMARK(BM_FindGameFolder)
    ->ArgName("folders")
    ->Arg(2000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A C: drive whose "users" folder holds 100,000 files, and the game beside it.
void BM_FindGameFolderPastAWideFolder(benchmark::State &state)
{
    Search(state, FolderOf("wide", [](const fs::path &drive) {
               fs::create_directories(drive / "users");
               for (int i = 0; i < 100000; ++i)
                   std::ofstream(drive / "users" / ("download " + std::to_string(i) + ".zip"));
               MakeGame(drive);
           }));
}

BENCHMARK(BM_FindGameFolderPastAWideFolder)->Unit(benchmark::kMillisecond);

// A home whose ~/Games holds 100,000 folders, none of them a prefix, and ~/.wine.
void BM_FindWineDrivesInALargeHome(benchmark::State &state)
{
    const fs::path &home = FolderOf("home", [](const fs::path &folder) {
        fs::create_directories(folder / ".wine/drive_c");
        for (int i = 0; i < 100000; ++i)
            fs::create_directories(folder / "Games" / std::to_string(i));
    });
    size_t drives = 0;
    for (auto _ : state) {
        const auto deadline = std::chrono::steady_clock::now() + kWineDrivesBudget;
        drives = FindWineDrives(home.string(), "", [deadline] {
                     return std::chrono::steady_clock::now() >= deadline;
                 }).size();
    }
    state.counters["drives"] = double(drives);
}

BENCHMARK(BM_FindWineDrivesInALargeHome)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
