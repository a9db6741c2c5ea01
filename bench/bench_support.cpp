/*
 * Makes the folders the benchmarks read, lists them the plain way, reads the process's memory from
 * /proc and sums up paired timings. A folder is made at the first request for its name and count
 * and remembered in a map shared by the whole program, so later requests get the same one. The
 * map's destructor deletes the folders at a normal exit.
 */
#include "bench_support.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <strings.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A map's nodes do not move as it grows, so the references ReplayFolder hands out stay valid until
// the program ends.
struct Folders : std::map<std::string, std::string>
{
    ~Folders()
    {
        for (const auto &[key, folder] : *this)
            fs::remove_all(folder);
    }
} folders;

// The key includes its colon, since it is compared with the first word of a line. The figure is in
// KiB, so 2048 gives 2.0; a key that is not found gives 0.
double StatusMiB(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string name;
    long kib = 0;
    while (status >> name) {
        if (name == key) {
            status >> kib;
            break;
        }
        status.ignore(1 << 10, '\n');
    }
    return double(kib) / 1024.0;
}

// Takes a copy, because sorting the caller's values would break the pairing by index that Report
// relies on. {3, 1, 2} gives 2, {1, 2, 3, 10} gives 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

const std::string &ReplayFolder(const std::string &name, int count)
{
    // The first request inserts an empty string, which marks the folder as not made yet.
    std::string &folder = folders[name + "-" + std::to_string(count)];
    if (folder.empty()) {
        folder =
            (fs::temp_directory_path() / ("mokeran-bench-" + name + "-" + std::to_string(count)))
                .string();
        // A run that ended without its destructors may have left this folder behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int i = 0; i < count; ++i) {
            char file[40];
            // Gives a, A, b, B and so on, back to a at i = 52.
            const char letter = char((i % 2 ? 'A' : 'a') + (i / 2) % 26);
            std::snprintf(file, sizeof file, "/%c Rally %07d.sr2", letter, i);
            ::close(::open((folder + file).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        }
        std::ofstream(folder + "/notes.txt") << "x";
        fs::create_directory(folder + "/folder.sr2");
    }
    return folder;
}

std::vector<std::string> BareListing(const std::string &folder)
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

double ResidentMiB()
{
    return StatusMiB("VmRSS:");
}

// The peak covers the process's whole life, so earlier benchmarks in the same run count too.
double PeakResidentMiB()
{
    return StatusMiB("VmHWM:");
}

// Needs at least one finished round: the lowest and highest ratio are read from a list that must
// not be empty.
void PairedRounds::Report(benchmark::State &state) const
{
    std::vector<double> ratios;
    for (size_t i = 0; i < FProgram.size(); ++i)
        ratios.push_back(FProgram[i] / FBaseline[i]);
    const double baseline = Median(FBaseline), program = Median(FProgram);
    state.counters["baseline_ms"] = baseline * 1e3;
    state.counters["program_ms"] = program * 1e3;
    state.counters["ratio"] = program / baseline;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
}
