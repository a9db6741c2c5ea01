/*
 * Checks whole-number parsing, path handling and the wording of system errors. In the parsing
 * table 0 is both the default and the result expected of a refused text, so a separate test with
 * the default 77 tells a refusal from a parsed zero. The error tests find a cause without words of
 * its own by looking for the numbered fallback wording.
 */
#include "vcl/SysUtils.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

struct IntCase
{
    const char *text;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter.
void PrintTo(const IntCase &c, std::ostream *os)
{
    *os << '"' << c.text << '"';
}

class StrToInt : public testing::TestWithParam<IntCase>
{
};

TEST_P(StrToInt, ParsesLikeTheFormLibrary)
{
    EXPECT_EQ(StrToIntDef(GetParam().text, 0), GetParam().expected) << GetParam().text;
}

// "-$10" is a minus sign before hexadecimal 10, so -16. "$80000000" is 2147483648, one more than
// an int holds, and gives the default instead of wrapping to a negative number. Leading blanks are
// skipped, but a trailing one refuses the text. The lowest int is written as a subtraction because
// 2147483648 is no int literal.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrToInt,
    testing::Values(IntCase{"0", 0}, IntCase{"100", 100}, IntCase{"-20", -20},
                    IntCase{"+5000", 5000}, IntCase{"  \t42", 42}, IntCase{"007", 7},
                    IntCase{"$64", 100}, IntCase{"x64", 100}, IntCase{"X64", 100},
                    IntCase{"0x64", 100}, IntCase{"0X64", 100}, IntCase{"-$10", -16},
                    IntCase{"$aBc", 0xABC}, IntCase{"2147483647", 2147483647},
                    IntCase{"-2147483648", -2147483647 - 1}, IntCase{"2147483648", 0},
                    IntCase{"-2147483649", 0}, IntCase{"$80000000", 0},
                    IntCase{"99999999999999999999", 0}, IntCase{"", 0}, IntCase{"abc", 0},
                    IntCase{"12abc", 0}, IntCase{"12 ", 0}, IntCase{"-", 0}, IntCase{"$", 0},
                    IntCase{"0x", 0}, IntCase{"- 1", 0}, IntCase{"--1", 0}, IntCase{"1.5", 0},
                    IntCase{"$G", 0}));

TEST(StrToIntDef, GivesTheDefaultForNoNumber)
{
    EXPECT_EQ(StrToIntDef("letters", 77), 77);
    EXPECT_EQ(StrToIntDef("8", 77), 8);
}

TEST(ChangeFileExt, ReplacesOrAppendsTheExtension)
{
    EXPECT_EQ(ChangeFileExt("/opt/tools/mokeran", ".ini"), "/opt/tools/mokeran.ini");
    EXPECT_EQ(ChangeFileExt("/opt/tools/x.exe", ".ini"), "/opt/tools/x.ini");
    // The dot belongs to a folder, so the extension is appended and the folder's name stays whole.
    EXPECT_EQ(ChangeFileExt("/opt/v1.2/mokeran", ".ini"), "/opt/v1.2/mokeran.ini");
    EXPECT_EQ(ChangeFileExt("/opt/a.b.c", ".ini"), "/opt/a.b.ini");
}

TEST(ExtractFilePath, KeepsTheSeparator)
{
    EXPECT_EQ(ExtractFilePath("/opt/tools/mokeran"), "/opt/tools/");
    EXPECT_EQ(ExtractFilePath("/mokeran"), "/");
}

TEST(EInOutError, NamesThePathAndTheCause)
{
    const EInOutError e(ENOENT, "/gone");
    EXPECT_EQ(e.ErrorCode, ENOENT);
    EXPECT_STREQ(e.what(), "「/gone」: ファイルが見つかりません。");
    EXPECT_STREQ(EInOutError(EIO, "/x").what(), "「/x」: 入出力エラー 5。");
}

// Each cause the file code can meet is told in words of its own, not by its number.
class SysErrorWords : public testing::TestWithParam<int>
{
};

TEST_P(SysErrorWords, AreWordsOfTheirOwn)
{
    const std::string words = SysErrorMessage(GetParam());
    EXPECT_EQ(words.find("入出力エラー"), std::string::npos) << words;
    // The words must also differ from those of four common causes; a cause is not compared with
    // itself.
    for (const int other : {ENOENT, ENOSPC, EACCES, EEXIST}) {
        if (other != GetParam()) {
            EXPECT_NE(words, SysErrorMessage(other));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, SysErrorWords,
                         testing::Values(EINVAL, EXDEV, ENOTDIR, ELOOP, ENAMETOOLONG, EROFS, EBUSY,
                                         EEXIST, EISDIR, EMLINK, ETXTBSY, EDQUOT, ENOSPC, EACCES,
                                         ENOENT, EOPNOTSUPP, EILSEQ));

} // namespace
