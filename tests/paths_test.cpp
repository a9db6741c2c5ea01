/*
 * Checks the path helpers on byte strings, without touching the disk. Table cases split a path
 * into folder and name and join them again, while the other tests call one helper directly with
 * its edge inputs. Only the DisplayText test turns bytes into a QString.
 */
#include "os/paths.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct PathCase
{
    const char *path;
    const char *folder; // FolderOf
    const char *name;   // NameOf
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << '"' << c.path << '"';
}

class SplitPath : public testing::TestWithParam<PathCase>
{
};

// Splitting and joining again gives the path back, the root included.
TEST_P(SplitPath, IntoFolderAndNameThatJoinBack)
{
    const PathCase &c = GetParam();
    EXPECT_EQ(paths::FolderOf(c.path), c.folder);
    EXPECT_EQ(paths::NameOf(c.path), c.name);
    // A bare name is not joined back: its folder is given as ".", and "./a.sr2" is not the path
    // passed in.
    if (std::string(c.path).find('/') != std::string::npos && std::string(c.path) != "/") {
        EXPECT_EQ(paths::Join(c.folder, c.name), c.path);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitPath,
                         testing::Values(PathCase{"/home/p/SR2/a.sr2", "/home/p/SR2", "a.sr2"},
                                         PathCase{"/a.sr2", "/", "a.sr2"}, PathCase{"/", "/", "/"},
                                         PathCase{"a.sr2", ".", "a.sr2"},
                                         PathCase{"/p/\x83\x65.sr2", "/p", "\x83\x65.sr2"}));

TEST(Join, PutsOneSeparatorBetween)
{
    EXPECT_EQ(paths::Join("/home/p", "a.sr2"), "/home/p/a.sr2");
    EXPECT_EQ(paths::Join("/", "a.sr2"), "/a.sr2");
    EXPECT_EQ(paths::Join("/home/p/", "a.sr2"), "/home/p/a.sr2");
    EXPECT_EQ(paths::Join("/home/p", ""), "/home/p/");
}

TEST(SameFolded, FoldsAsciiLettersOnly)
{
    EXPECT_TRUE(paths::SameFolded("Config", "CONFIG"));
    EXPECT_TRUE(paths::SameFolded("", ""));
    EXPECT_FALSE(paths::SameFolded("Config", "Configs"));
    EXPECT_FALSE(paths::SameFolded("[", "{")); // one letter's distance apart, but no letters
    // The bytes A9 and 89 differ by 0x20 just as "a" and "A" do, so folding has to test for a
    // letter first.
    EXPECT_FALSE(paths::SameFolded("\xc3\xa9", "\xc3\x89")); // é and É
}

TEST(CopyToBuffer, CopiesWhatFitsAndEndsWithAZeroByte)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(paths::CopyToBuffer("ab", buffer, 4), 2u);
    EXPECT_STREQ(buffer, "ab");
    EXPECT_EQ(paths::CopyToBuffer("abcdef", buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");
    // The copy ends at the first zero byte, so the count is 1 and not 3.
    EXPECT_EQ(paths::CopyToBuffer(std::string("a\0b", 3), buffer, 4), 1u);
    EXPECT_STREQ(buffer, "a");
    // Size 0 leaves no room even for the zero byte; the check below relies on the "a" from the
    // step before.
    EXPECT_EQ(paths::CopyToBuffer("abc", buffer, 0), 0u);
    EXPECT_STREQ(buffer, "a"); // untouched
}

TEST(DisplayText, DecodesUtf8AndReplacesBrokenBytes)
{
    EXPECT_EQ(paths::DisplayText("\xe3\x83\xaa.sr2"), QStringLiteral("リ.sr2"));
    // 0x83 cannot start a UTF-8 character and becomes one U+FFFD, while 0x65 is kept as "e".
    EXPECT_EQ(paths::DisplayText("\x83\x65.sr2"), QStringLiteral("\uFFFDe.sr2"));
}

} // namespace
