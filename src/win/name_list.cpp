#include "win/name_list.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace files {
namespace {

// Blocks grow from a page to a megabyte: a folder of a few names takes one small block, a
// million names a few dozen large ones. A name's start must fit the entry's 24 bits.
constexpr uint32_t kFirstBlockSize = 1 << 12;
constexpr uint32_t kLargestBlockSize = 1 << 20;
constexpr size_t kLongestName = 255;

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// `name` folded against `foldedPrefix` over the prefix's length: below zero when the name
// sorts before every name with that prefix, zero when it has the prefix, above zero after.
int CompareWithPrefix(std::string_view name, std::string_view foldedPrefix)
{
    const size_t common = std::min(name.size(), foldedPrefix.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned char x = Fold(name[i]), y = foldedPrefix[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return name.size() < foldedPrefix.size() ? -1 : 0;
}

} // namespace

NameList::NameList(Blocks blocks, std::vector<Entry> entries)
    : FBlocks(std::move(blocks))
    , FEntries(std::move(entries))
{
}

std::string_view NameList::operator[](size_t index) const
{
    const Entry entry = FEntries[index];
    return {FBlocks[entry.block].get() + entry.start, entry.length};
}

std::pair<size_t, size_t> NameList::RowsStartingWith(std::string_view prefix) const
{
    std::string folded(prefix);
    std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
    const auto first = std::partition_point(
        begin(), end(), [&](std::string_view name) { return CompareWithPrefix(name, folded) < 0; });
    const auto last = std::partition_point(
        first, end(), [&](std::string_view name) { return CompareWithPrefix(name, folded) == 0; });
    return {size_t(first - begin()), size_t(last - begin())};
}

void NameList::Builder::Add(std::string_view name)
{
    if (name.size() > kLongestName)
        throw std::length_error("a folder entry's name is at most 255 bytes");
    if (FUsed + name.size() > FCapacity) {
        FCapacity = FRaw.size() < 8 ? kFirstBlockSize << FRaw.size() : kLargestBlockSize;
        FRaw.push_back(std::make_unique_for_overwrite<char[]>(FCapacity));
        FFolded.push_back(std::make_unique_for_overwrite<char[]>(FCapacity));
        FUsed = 0;
    }
    const uint32_t block = uint32_t(FRaw.size() - 1);
    std::memcpy(FRaw[block].get() + FUsed, name.data(), name.size());
    std::transform(name.begin(), name.end(), FFolded[block].get() + FUsed, Fold);
    FEntries.push_back({block, FUsed, uint32_t(name.size())});
    FUsed += uint32_t(name.size());
}

NameList NameList::Builder::Build() &&
{
    // Each name is folded once here, not once per comparison.
    const auto view = [](const Blocks &blocks, Entry entry) {
        return std::string_view(blocks[entry.block].get() + entry.start, entry.length);
    };
    std::sort(FEntries.begin(), FEntries.end(), [&](Entry a, Entry b) {
        if (const int order = view(FFolded, a).compare(view(FFolded, b)))
            return order < 0;
        return view(FRaw, a) < view(FRaw, b);
    });
    FFolded.clear();
    FEntries.shrink_to_fit();
    return NameList(std::move(FRaw), std::move(FEntries));
}

} // namespace files
