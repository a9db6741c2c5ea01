/*
 * Builds the hidden and kept names, recognises the hidden ones by their shape alone, and queues
 * notices in a list that each thread has for itself.
 */
#include "os/own_files.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <utility>

namespace files {
namespace {

constexpr std::string_view kPrefix = ".mokeran-";
constexpr size_t kRandomLength = 6;
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

thread_local std::vector<Notice> tNotices;

} // namespace

std::string TemporaryName()
{
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, hence the minus one.
    std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
    std::string name(kPrefix);
    for (size_t i = 0; i < kRandomLength; ++i)
        name += kLetters[pick(generator)];
    return name;
}

std::string AsideName(std::string_view name)
{
    return TemporaryName() + '.' + std::string(name);
}

// After the prefix and six letters or digits, ".mokeran-aB3xY9" has no original,
// ".mokeran-aB3xY9.a.txt" gives "a.txt", and ".mokeran-aB3xY9x" is refused. The original is a view
// into `name`, so it is valid only as long as those characters are.
std::optional<OwnName> ParseOwnName(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    if (name.size() < kRandomLength ||
        !std::all_of(name.begin(), name.begin() + kRandomLength,
                     [](char c) { return kLetters.find(c) != std::string_view::npos; }))
        return std::nullopt;
    name.remove_prefix(kRandomLength);
    if (name.empty())
        return OwnName{};
    const std::string_view original = name.substr(1);
    if (!name.starts_with('.') || original.empty() || original == "." || original == "..")
        return std::nullopt;
    return OwnName{original};
}

// For "song", number 1 gives "song.mokeran-kept" and 2 gives "song.mokeran-kept-2".
std::string KeptName(const std::string &path, int number)
{
    const std::string kept = path + ".mokeran-kept";
    return number <= 1 ? kept : kept + '-' + std::to_string(number);
}

void Notify(Notice notice)
{
    tNotices.push_back(std::move(notice));
}

std::vector<Notice> TakeNotices()
{
    // Leaves an empty list behind, so no notice is handed out twice.
    return std::exchange(tNotices, {});
}

} // namespace files
