// Import of 1,000 selected replays through the main window (moves, then both lists re-read)
// against moving the same files with rename(2) in a loop; and one click in a list (header read
// and panel fill).
//
//   build/bench/transfer_bench
#include "main.h"
#include "vcl/FileCtrl.h"
#include "win/module.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Temporary SR2 and holding folders beside a pretended executable, and the main window on
// them.
class Fixture
{
public:
    Fixture()
        : FRoot(fs::temp_directory_path() / "mokeran-transfer-bench")
    {
        fs::remove_all(FRoot);
        fs::create_directories(Sr2());
        fs::create_directories(Tmp());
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
    std::string Tmp() const { return (FRoot / "tmp").string(); }
    TForm1 &Form() const { return *FForm; }

    // Empties the SR2 folder and puts `count` replays into the holding folder.
    void PrepareHoldingFolder(int count) const
    {
        fs::remove_all(Sr2());
        fs::create_directories(Sr2());
        std::string replay(348, '\0');
        replay[24] = 1;
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/replay%04d.sr2", i);
            std::ofstream(Tmp() + name, std::ios::binary) << replay;
        }
    }

private:
    fs::path FRoot;
    std::unique_ptr<TApplication> FApplication;
    TForm1 *FForm = nullptr;
};

void SelectAllOnTheRight(TForm1 &form)
{
    TFileListBox &list = *form.FileListBox2;
    list.Update();
    list.SetItemIndex(0);
    list.selectAll();
}

void BM_Import(benchmark::State &state)
{
    Fixture fixture;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.PrepareHoldingFolder(count);
        SelectAllOnTheRight(fixture.Form());
        state.ResumeTiming();
        fixture.Form().btnImportClick(nullptr);
    }
    state.counters["moved"] = double(fixture.Form().FileListBox1->Items().size());
}

void BM_RenameLoop(benchmark::State &state)
{
    Fixture fixture;
    const int count = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        fixture.PrepareHoldingFolder(count);
        state.ResumeTiming();
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "/replay%04d.sr2", i);
            std::rename((fixture.Tmp() + name).c_str(), (fixture.Sr2() + name).c_str());
        }
    }
}

void BM_ClickShowsHeader(benchmark::State &state)
{
    Fixture fixture;
    fixture.PrepareHoldingFolder(1);
    SelectAllOnTheRight(fixture.Form());
    for (auto _ : state)
        fixture.Form().FileListBox2Click(nullptr);
}

BENCHMARK(BM_Import)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameLoop)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickShowsHeader)->Unit(benchmark::kMicrosecond);

} // namespace
