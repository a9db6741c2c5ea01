/*
 * Copies added names into blocks, folded to lower case with the upper-case letters marked in a
 * parallel bitmap, sorts small entries that point at them, then restores the case in place.
 * Lookups in the built list are binary searches over that order, so they must fold and compare
 * bytes as the sort did. The character blocks stay where they were allocated, so an entry remains
 * right when the builder hands them to the list.
 */
#include "os/name_list.h"

#include "os/paths.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/mman.h>

namespace files {
namespace {

// Blocks grow from a page to a megabyte: a folder of a few names takes one small block, a
// million names a few dozen large ones. A name's start must fit the entry's 24 bits.
constexpr uint32_t kFirstBlockSize = 1 << 12;
constexpr uint32_t kLargestBlockSize = 1 << 20;
constexpr size_t kLongestName = 255;
constexpr size_t kSmallestMappedBlock = 128 << 10;

// Doubles from 4 KiB for block 0 to 512 KiB for block 7, then stays at 1 MiB. RestoreUpperCase
// asks again for a filled block's size, so the answer must depend on the index alone.
uint32_t BlockSize(size_t block)
{
    return block < 8 ? kFirstBlockSize << block : kLargestBlockSize;
}

// `name` folded against `foldedPrefix` over the prefix's length: below zero when the name
// sorts before every name with that prefix, zero when it has the prefix, above zero after.
int CompareWithPrefix(std::string_view name, std::string_view foldedPrefix)
{
    const size_t common = std::min(name.size(), foldedPrefix.size());
    for (size_t i = 0; i < common; ++i) {
        // Unsigned, as the sort's string_view comparison is: bytes above 127 come after ASCII.
        const unsigned char x = paths::FoldCase(name[i]), y = foldedPrefix[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return name.size() < foldedPrefix.size() ? -1 : 0;
}

} // namespace

void NameList::FreeBlock::operator()(char *block) const
{
    // Must be the threshold NewBlock uses: the size alone tells how the block was obtained.
    if (size < kSmallestMappedBlock)
        delete[] block;
    else
        ::munmap(block, size);
}

NameList::Block NameList::NewBlock(size_t size)
{
    if (size < kSmallestMappedBlock)
        return Block(new char[size](), FreeBlock{size});
    void *block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        throw std::bad_alloc();
    return Block(static_cast<char *>(block), FreeBlock{size});
}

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
    std::transform(folded.begin(), folded.end(), folded.begin(), paths::FoldCase);
    // With the rows a, Ab, abc, b, the prefix AB gives first = 1 and last = 3. An empty prefix
    // matches every row.
    const auto first = std::partition_point(
        begin(), end(), [&](std::string_view name) { return CompareWithPrefix(name, folded) < 0; });
    const auto last = std::partition_point(
        first, end(), [&](std::string_view name) { return CompareWithPrefix(name, folded) == 0; });
    return {size_t(first - begin()), size_t(last - begin())};
}

size_t NameList::RowOf(std::string_view name) const
{
    const auto [first, last] = RowsStartingWith(name);
    // The range also holds case variants and longer names, hence the exact comparison.
    for (size_t row = first; row < last; ++row) {
        if ((*this)[row] == name)
            return row;
    }
    return size();
}

void NameList::Builder::Add(std::string_view name)
{
    if (name.size() > kLongestName)
        throw std::length_error("a folder entry's name is at most 255 bytes");
    // A name never spans two blocks, so one view can show it. The empty() test gives even an empty
    // first name a block to point into.
    if (FBytes.empty() || FUsed + name.size() > FCapacity) {
        FCapacity = BlockSize(FBytes.size());
        FBytes.push_back(NewBlock(FCapacity));
        FUpper.push_back(NewBlock(FCapacity / 8));
        FUsed = 0;
    }
    const uint32_t block = uint32_t(FBytes.size() - 1);
    char *bytes = FBytes[block].get();
    char *upper = FUpper[block].get();
    for (const char c : name) {
        bytes[FUsed] = paths::FoldCase(c);
        if (bytes[FUsed] != c)
            upper[FUsed / 8] |= char(1 << FUsed % 8);
        ++FUsed;
    }
    FEntries.push_back({block, FUsed - uint32_t(name.size()), uint32_t(name.size())});
}

bool NameList::Builder::IsUpper(Entry entry, size_t i) const
{
    const size_t at = entry.start + i;
    return FUpper[entry.block][at / 8] >> at % 8 & 1;
}

void NameList::Builder::RestoreUpperCase()
{
    for (size_t block = 0; block < FBytes.size(); ++block) {
        // A filled block is read to its full size: the unused tail has no bits set, since blocks
        // start zeroed.
        const size_t used = block + 1 < FBytes.size() ? BlockSize(block) : FUsed;
        for (size_t eight = 0; eight < (used + 7) / 8; ++eight) {
            // Each round clears the lowest set bit: 0b101 restores bytes 0 and 2 of the eight. The
            // cast keeps a negative char from adding bits above the eighth.
            for (unsigned bits = uint8_t(FUpper[block][eight]); bits != 0; bits &= bits - 1) {
                char &c = FBytes[block][eight * 8 + size_t(std::countr_zero(bits))];
                c = char(c - 'a' + 'A');
            }
        }
    }
}

NameList NameList::Builder::Build() &&
{
    const auto key = [this](Entry entry) {
        return std::string_view(FBytes[entry.block].get() + entry.start, entry.length);
    };
    std::sort(FEntries.begin(), FEntries.end(), [&](Entry a, Entry b) {
        // Equal keys have equal lengths, so a.length serves both below. README comes before
        // Readme: at index 1 only the first is upper case.
        if (const int order = key(a).compare(key(b)))
            return order < 0;
        // The same but for case: by their bytes, where an upper-case letter comes first.
        for (size_t i = 0; i < a.length; ++i) {
            if (IsUpper(a, i) != IsUpper(b, i))
                return IsUpper(a, i);
        }
        return false;
    });
    // Only after the sort, whose keys are the folded bytes, and before the bitmap is dropped.
    RestoreUpperCase();
    FUpper.clear();
    FEntries.shrink_to_fit();
    return NameList(std::move(FBytes), std::move(FEntries));
}

} // namespace files
