#include "os/name_list.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using files::NameList;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

NameList Build(const std::vector<std::string> &names)
{
    NameList::Builder builder;
    for (const std::string &name : names)
        builder.Add(name);
    return std::move(builder).Build();
}

// ASCII letters fold to lower case, so "_" and "[" (between the upper and lower case letters)
// come before every letter; names equal but for case are ordered by their bytes.
const std::vector<std::string> kSorted = {"[",  "_", "A", "a", "A.sr2",    "a.sr2",       "a_",
                                          "ab", "B", "b", "Z", "\xc3\xa9", "\xe3\x83\xaa"};

TEST(NameList, OrderDoesNotDependOnTheFolderEntriesOrder)
{
    std::vector<std::string> given = kSorted;
    std::reverse(given.begin(), given.end());
    EXPECT_THAT(Build(given), ElementsAreArray(kSorted));
    std::rotate(given.begin(), given.begin() + 5, given.end());
    EXPECT_THAT(Build(given), ElementsAreArray(kSorted));
}

TEST(NameList, KeepsEveryNameWholeAcrossManyBlocks)
{
    // 255-byte names, the longest a folder holds, over several megabytes; the numbers decide
    // the order, and every other name keeps its upper case through the sort.
    std::vector<std::string> names;
    for (int i = 0; i < 20000; ++i)
        names.push_back(std::to_string(100000 + (i * 7919) % 20000) +
                        std::string(249, i % 2 ? 'X' : 'x'));
    const NameList list = Build(names);
    std::sort(names.begin(), names.end());
    EXPECT_TRUE(std::equal(list.begin(), list.end(), names.begin(), names.end()));
    EXPECT_THROW(NameList::Builder().Add(std::string(256, 'x')), std::length_error);
    EXPECT_THAT(Build({"", "a"}), ElementsAre("", "a"));
}

struct PrefixCase
{
    const char *prefix;
    size_t first;
    size_t last;
};

void PrintTo(const PrefixCase &c, std::ostream *os)
{
    *os << '"' << c.prefix << '"';
}

class RowsStartingWith : public testing::TestWithParam<PrefixCase>
{
};

TEST_P(RowsStartingWith, AreTheNamesWithThePrefixWithoutCase)
{
    const NameList list = Build(kSorted);
    EXPECT_EQ(list.RowsStartingWith(GetParam().prefix),
              std::make_pair(GetParam().first, GetParam().last));
}

INSTANTIATE_TEST_SUITE_P(Cases, RowsStartingWith,
                         testing::Values(PrefixCase{"", 0, 13}, PrefixCase{"a", 2, 8},
                                         PrefixCase{"A", 2, 8}, PrefixCase{"A.S", 4, 6},
                                         PrefixCase{"a.sr2x", 6, 6}, PrefixCase{"b", 8, 10},
                                         PrefixCase{"c", 10, 10}, PrefixCase{"zz", 11, 11},
                                         PrefixCase{"\xc3\xa9", 11, 12}, PrefixCase{"\xe3", 12, 13},
                                         PrefixCase{"\xff", 13, 13}));

} // namespace
