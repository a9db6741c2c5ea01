// The replay commands through the main window:
// - BM_ImportOfPickedReplays: Import of 1,000 replays picked one by one (as with Ctrl+click)
//   among 100,000, both lists then re-read, against renaming the same files in a loop and
//   listing both folders bare, in turns;
// - BM_ImportCopied: Import of 300 replays of 64 KiB made to copy, as between two file systems,
//   against a careful copy of each (written beside its destination, flushed, renamed into
//   place, the source removed), in turns;
// - BM_ImportAcrossFileSystems: Import of 1,000 different replays of 64 KiB from a folder in
//   memory (/dev/shm) into one on the disk, against what `mv` does with them (each copied, its
//   time kept, the source removed) followed by one syncfs of the destination, in turns;
// - BM_ClickOnAnotherReplay: a click that moves between two replays with different headers
//   (the selection change, the header read and the panel fill).
//
//   build/bench/transfer_bench [--benchmark_filter=...]
#include "bench_support.h"
#include "main.h"
#include "os/files.h"
#include "vcl/FileCtrl.h"
#include "win/module.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The main window on an empty SR2 folder and the given holding folder, with its settings
// beside a pretended executable.
class Fixture
{
public:
    explicit Fixture(const std::string &holdingFolder)
        : FRoot(fs::temp_directory_path() / "mokeran-transfer-bench")
        , FTmp(holdingFolder)
    {
        fs::remove_all(FRoot);
        fs::create_directories(Sr2());
        OverrideModuleFileName((FRoot / "mokeran").string());
        std::ofstream(FRoot / "mokeran.ini")
            << "[Config]\r\nSr2Dir=" << Sr2() << "\r\nTmpDir=" << Tmp() << "\r\n";
        FApplication = std::make_unique<TApplication>();
        FApplication->CreateForm(FForm);
    }
    ~Fixture()
    {
        FApplication.reset();
        OverrideModuleFileName({});
        fs::remove_all(FRoot);
    }

    std::string Sr2() const { return (FRoot / "sr2").string(); }
    const std::string &Tmp() const { return FTmp; }
    TForm1 &Form() const { return *FForm; }

private:
    fs::path FRoot;
    std::string FTmp;
    std::unique_ptr<TApplication> FApplication;
    TForm1 *FForm = nullptr;
};

void MoveAll(const std::vector<std::string> &names, const std::string &from, const std::string &to)
{
    for (const std::string &name : names)
        std::rename((from + "/" + name).c_str(), (to + "/" + name).c_str());
}

void BM_ImportOfPickedReplays(benchmark::State &state)
{
    Fixture fixture(ReplayFolder("holding", 100000));
    TFileListBox &right = *fixture.Form().FileListBox2;
    std::vector<int> picked;
    std::vector<std::string> names;
    for (int row = 37; row < int(right.Items().size()) && picked.size() < 1000; row += 100) {
        picked.push_back(row);
        names.emplace_back(right.Items()[size_t(row)]);
    }
    const auto moveBack = [&] { MoveAll(names, fixture.Sr2(), fixture.Tmp()); };
    PairedRounds rounds;
    for (auto _ : state) {
        rounds.Round(
            state, moveBack,
            [&] {
                MoveAll(names, fixture.Tmp(), fixture.Sr2());
                benchmark::DoNotOptimize(BareListing(fixture.Sr2()));
                benchmark::DoNotOptimize(BareListing(fixture.Tmp()));
            },
            [&] {
                moveBack();
                right.Update();
                right.SetItemIndex(picked.front());
                for (const int row : picked)
                    right.SetSelected(row, true);
            },
            [&] { fixture.Form().btnImportClick(nullptr); });
    }
    moveBack();
    rounds.Report(state);
    state.counters["moved"] = double(fixture.Form().FileListBox1->Items().size());
}

// Each file copied into a new file beside its destination, flushed, renamed into place, and
// the source removed: what a careful move between file systems does at the least.
void CopyAll(const std::vector<std::string> &names, const std::string &from, const std::string &to)
{
    std::vector<char> buffer(1 << 16);
    for (const std::string &name : names) {
        const std::string source = from + "/" + name, temporary = to + "/." + name;
        const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            benchmark::DoNotOptimize(::write(out, buffer.data(), size_t(n)));
        ::fsync(out);
        ::close(out);
        ::close(in);
        std::rename(temporary.c_str(), (to + "/" + name).c_str());
        ::unlink(source.c_str());
    }
}

void BM_ImportCopied(benchmark::State &state)
{
    const std::string holding = (fs::temp_directory_path() / "mokeran-copied-bench").string();
    fs::remove_all(holding);
    fs::create_directories(holding);
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("run " + std::to_string(i) + ".sr2");
        std::ofstream(holding + "/" + names.back(), std::ios::binary)
            << std::string(65536, char('a' + i % 26));
    }
    {
        Fixture fixture(holding);
        TFileListBox &right = *fixture.Form().FileListBox2;
        const auto moveBack = [&] { MoveAll(names, fixture.Sr2(), holding); };
        PairedRounds rounds;
        for (auto _ : state) {
            rounds.Round(
                state, moveBack, [&] { CopyAll(names, holding, fixture.Sr2()); },
                [&] {
                    moveBack();
                    right.Update();
                    right.SetItemIndex(0);
                    for (int row = 0; row < int(names.size()); ++row)
                        right.SetSelected(row, true);
                },
                [&] {
                    files::Faults().forceCopy = true;
                    fixture.Form().btnImportClick(nullptr);
                    files::Faults().forceCopy = false;
                });
        }
        moveBack();
        rounds.Report(state);
        state.counters["moved"] = double(fixture.Form().FileListBox1->Items().size());
    }
    fs::remove_all(holding);
}

// A replay of mode 1 whose driver, time and car tell it from another.
std::string Replay(const char *driver, int timeMs, char car)
{
    std::string replay(348, '\0');
    replay[24] = 1;
    std::memcpy(&replay[28], driver, std::strlen(driver));
    std::memcpy(&replay[36], &timeMs, sizeof timeMs);
    replay[40] = car;
    return replay;
}

// What `mv` does with a file across file systems, without a flush: copied with its times, the
// source removed.
void MoveUnflushed(const std::string &from, const std::string &to)
{
    std::vector<char> buffer(1 << 16);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
        benchmark::DoNotOptimize(::write(out, buffer.data(), size_t(n)));
    struct stat source = {};
    ::fstat(in, &source);
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    ::futimens(out, times);
    ::close(out);
    ::close(in);
    ::unlink(from.c_str());
}

void SyncFileSystemOf(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(fd);
    ::close(fd);
}

void BM_ImportAcrossFileSystems(benchmark::State &state)
{
    const fs::path memory = "/dev/shm";
    if (!fs::is_directory(memory)) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    const std::string holding = (memory / "mokeran-across-bench").string();
    fs::remove_all(holding);
    fs::create_directories(holding);
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("run " + std::to_string(i) + ".sr2");
    // Each round starts from new replays in memory and a destination with nothing to flush.
    const auto prepare = [&](const std::string &destination) {
        for (size_t i = 0; i < names.size(); ++i) {
            fs::remove(destination + "/" + names[i]);
            std::ofstream(holding + "/" + names[i], std::ios::binary)
                << Replay("MOKE", int(i), char(i % 30)) << std::string(65536 - 348, char(i));
        }
        SyncFileSystemOf(destination);
    };
    {
        Fixture fixture(holding);
        TFileListBox &right = *fixture.Form().FileListBox2;
        PairedRounds rounds;
        for (auto _ : state) {
            rounds.Round(
                state, [&] { prepare(fixture.Sr2()); },
                [&] {
                    for (const std::string &name : names)
                        MoveUnflushed(holding + "/" + name, fixture.Sr2() + "/" + name);
                    SyncFileSystemOf(fixture.Sr2());
                },
                [&] {
                    prepare(fixture.Sr2());
                    right.Update();
                    right.SetItemIndex(0);
                    for (int row = 0; row < int(names.size()); ++row)
                        right.SetSelected(row, true);
                },
                [&] { fixture.Form().btnImportClick(nullptr); });
        }
        rounds.Report(state);
        state.counters["moved"] = double(fixture.Form().FileListBox1->Items().size());
    }
    fs::remove_all(holding);
}

void BM_ClickOnAnotherReplay(benchmark::State &state)
{
    const fs::path folder = fs::temp_directory_path() / "mokeran-click-bench";
    fs::create_directories(folder);
    std::ofstream(folder / "a.sr2", std::ios::binary) << Replay("MOKE", 83456, 3);
    std::ofstream(folder / "b.sr2", std::ios::binary) << Replay("RAN", 91002, 7);
    {
        Fixture fixture(folder.string());
        TForm1 &form = fixture.Form();
        int row = 0;
        for (auto _ : state) {
            form.FileListBox2->SetItemIndex(row ^= 1);
            form.FileListBox2Click(nullptr);
        }
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_ImportOfPickedReplays)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCopied)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportAcrossFileSystems)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickOnAnotherReplay)->Unit(benchmark::kMicrosecond);

} // namespace
