// The names of a folder's entries, packed back to back in large blocks and sorted without
// regard to ASCII case: a million names cost a few hundred allocations, not a million.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace files {

// A list's order: bytes compared with ASCII letters folded to lower case, a shorter name
// before a longer one it starts; names that differ only in case by their bytes, so that the
// order never depends on the order of the folder's entries.
class NameList
{
public:
    class Builder;
    class const_iterator;
    using value_type = std::string_view;

    NameList() = default;

    size_t size() const { return FEntries.size(); }
    bool empty() const { return FEntries.empty(); }
    std::string_view operator[](size_t index) const;
    const_iterator begin() const;
    const_iterator end() const;

    // The rows [first, last) of the names that start with `prefix` without regard to ASCII
    // case (an empty range where none does).
    std::pair<size_t, size_t> RowsStartingWith(std::string_view prefix) const;

    // The row of `name` itself, byte for byte; size() when it is not listed.
    size_t RowOf(std::string_view name) const;

private:
    // Where a name is: its block, its start in the block and its length (at most 255 bytes,
    // as a folder entry's name is).
    struct Entry
    {
        uint32_t block;
        uint32_t start : 24;
        uint32_t length : 8;
    };
    // Blocks of 128 KiB and more are mapped straight from the system, so that a large list's
    // memory goes back to it when the list is read anew, whatever the heap did meanwhile.
    struct FreeBlock
    {
        size_t size;
        void operator()(char *block) const;
    };
    using Block = std::unique_ptr<char[], FreeBlock>;
    using Blocks = std::vector<Block>;
    // Zeroed.
    static Block NewBlock(size_t size);

    NameList(Blocks blocks, std::vector<Entry> entries);

    Blocks FBlocks;
    std::vector<Entry> FEntries; // in the list's order
};

// Gathers names in any order; Build sorts them.
class NameList::Builder
{
public:
    // Throws std::length_error for a name longer than a folder entry's 255 bytes.
    void Add(std::string_view name);
    NameList Build() &&;

private:
    // The sort key is each name with its ASCII letters folded to lower case, kept in the
    // name's own place until Build; a bit per byte remembers the upper-case letters, a small
    // fraction of a second copy of the names.
    bool IsUpper(Entry entry, size_t i) const;
    void RestoreUpperCase();

    Blocks FBytes;
    Blocks FUpper;          // bit i % 8 of byte i / 8: byte i of the block was upper case
    uint32_t FCapacity = 0; // the size of the last block of FBytes
    uint32_t FUsed = 0;     // the bytes used in it
    std::vector<Entry> FEntries;
};

class NameList::const_iterator
{
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    const_iterator() = default;
    const_iterator(const NameList *list, size_t index)
        : FList(list)
        , FIndex(index)
    {
    }

    std::string_view operator*() const { return (*FList)[FIndex]; }
    std::string_view operator[](difference_type n) const { return (*FList)[FIndex + n]; }
    const_iterator &operator++() { return ++FIndex, *this; }
    const_iterator operator++(int) { return {FList, FIndex++}; }
    const_iterator &operator--() { return --FIndex, *this; }
    const_iterator operator--(int) { return {FList, FIndex--}; }
    const_iterator &operator+=(difference_type n) { return FIndex += n, *this; }
    const_iterator &operator-=(difference_type n) { return FIndex -= n, *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator &a, const const_iterator &b)
    {
        return difference_type(a.FIndex) - difference_type(b.FIndex);
    }
    friend bool operator==(const const_iterator &a, const const_iterator &b)
    {
        return a.FIndex == b.FIndex;
    }
    friend auto operator<=>(const const_iterator &a, const const_iterator &b)
    {
        return a.FIndex <=> b.FIndex;
    }

private:
    const NameList *FList = nullptr;
    size_t FIndex = 0;
};

inline NameList::const_iterator NameList::begin() const
{
    return {this, 0};
}

inline NameList::const_iterator NameList::end() const
{
    return {this, size()};
}

} // namespace files
