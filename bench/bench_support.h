// What the benchmark programs share: folders of replays, a bare listing to compare the lists
// with, memory figures, and rounds that time two ways of doing one job in turn.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

// A folder of `count` empty files named like replays ("%c Rally %07d.sr2", the letter running
// through the alphabet in both cases), plus a text file and a folder named like a replay that
// a list leaves out. Made once per name and count; removed when the program ends.
const std::string &ReplayFolder(const std::string &name, int count);

// Reads `folder`, keeps the names of the regular *.sr2 files and sorts them with strcasecmp:
// what a list must do at the least.
std::vector<std::string> BareListing(const std::string &folder);

// The process's resident memory now and at its peak, in MiB.
double ResidentMiB();
double PeakResidentMiB();

// Times a baseline and the program round by round, each round running both (which one goes
// first alternates), so that a change of load on the machine weighs on both alike. The
// benchmark's own time is the program's (register it with UseManualTime).
class PairedRounds
{
public:
    template <class Baseline, class Program>
    void Round(benchmark::State &state, Baseline &&baseline, Program &&program)
    {
        const auto nothing = [] {};
        Round(state, nothing, baseline, nothing, program);
    }

    // Each `prepare` runs, untimed, just before its job.
    template <class PrepareBaseline, class Baseline, class PrepareProgram, class Program>
    void Round(benchmark::State &state, PrepareBaseline &&prepareBaseline, Baseline &&baseline,
               PrepareProgram &&prepareProgram, Program &&program)
    {
        const bool baselineFirst = FBaseline.size() % 2 == 0;
        if (baselineFirst)
            FBaseline.push_back(Seconds(prepareBaseline, baseline));
        FProgram.push_back(Seconds(prepareProgram, program));
        if (!baselineFirst)
            FBaseline.push_back(Seconds(prepareBaseline, baseline));
        state.SetIterationTime(FProgram.back());
    }

    // Counters: each one's median (ms), the ratio of the medians, and the lowest and highest
    // ratio of a single round.
    void Report(benchmark::State &state) const;

private:
    template <class Prepare, class Job> static double Seconds(Prepare &&prepare, Job &&job)
    {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        job();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::vector<double> FBaseline;
    std::vector<double> FProgram;
};
