#include "ReplayFixture.h"
#include "TempDir.h"
#include "replay.h"
#include "vcl/SysUtils.h"

#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TimeCase
{
    std::int32_t timeMs;
    const char *text;
};

void PrintTo(const TimeCase &c, std::ostream *os)
{
    *os << c.timeMs;
}

class TimeTextTest : public testing::TestWithParam<TimeCase>
{
};

TEST_P(TimeTextTest, PadsWithBlanksAndTruncatesTowardZero)
{
    EXPECT_EQ(TimeText(GetParam().timeMs).toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeTextTest,
    testing::Values(TimeCase{65123, " 1' 5\"123"}, TimeCase{754012, "12'34\" 12"},
                    TimeCase{45, " 0' 0\" 45"}, TimeCase{600000, "10' 0\"  0"},
                    TimeCase{6000000, "100' 0\"  0"}, TimeCase{-1500, " 0'-1\"-500"},
                    TimeCase{-65123, "-1'-5\"-123"}, TimeCase{0, " 0' 0\"  0"},
                    TimeCase{INT_MAX, "35791'23\"647"}, TimeCase{INT_MIN, "-35791'-23\"-648"}));

TEST(CodeTables, ModesYearsAndCars)
{
    EXPECT_EQ(ModeName(1), QStringLiteral("CHAMPIONSHIP"));
    EXPECT_EQ(ModeName(2), QStringLiteral("PRACTICE"));
    EXPECT_EQ(ModeName(3), QStringLiteral("TIME ATTACK"));
    EXPECT_EQ(ModeName(4), QStringLiteral("10 YEAR CHAMPIONSHIP"));
    for (int mode : {0, 5, 7, 255})
        EXPECT_TRUE(ModeName(std::uint8_t(mode)).isEmpty()) << mode;

    EXPECT_EQ(YearText(0), QStringLiteral(" 1st Year"));
    EXPECT_EQ(YearText(2), QStringLiteral(" 3rd Year"));
    EXPECT_EQ(YearText(9), QStringLiteral("10th Year"));
    for (int year : {10, 12, 255})
        EXPECT_TRUE(YearText(std::uint8_t(year)).isEmpty()) << year;

    EXPECT_EQ(CarName(0, TReplaySide::Sr2Folder), QStringLiteral("COROLLA WRC"));
    EXPECT_EQ(CarName(11, TReplaySide::Sr2Folder), QStringLiteral("205 Turbo 16"));
    EXPECT_EQ(CarName(11, TReplaySide::TmpFolder), QStringLiteral("205 TURBO 16"));
    EXPECT_EQ(CarName(20, TReplaySide::TmpFolder), QStringLiteral("CELICA ST185(REPSOL)"));
    EXPECT_EQ(CarName(22, TReplaySide::Sr2Folder), QStringLiteral("COROLLA WRC(TEIN)"));
    EXPECT_EQ(CarName(27, TReplaySide::Sr2Folder), QStringLiteral("LANCER EVOLUTION"));
    EXPECT_EQ(CarName(28, TReplaySide::TmpFolder), QStringLiteral("IMPREZA WRC(99)"));
    for (int car : {23, 24, 25, 26, 29, 100, 255})
        EXPECT_EQ(CarName(std::uint8_t(car), TReplaySide::Sr2Folder), QStringLiteral("UNKNOWN"));
}

TEST(DecodeCp932, DecodesWindowsJapaneseAndReplacesBrokenCharacters)
{
    EXPECT_EQ(DecodeCp932("ABC"), QStringLiteral("ABC"));
    EXPECT_EQ(DecodeCp932("\x83\x65\x83\x58\x83\x67"), QStringLiteral("テスト"));
    EXPECT_EQ(DecodeCp932("\xC3\xBD\xC4"), QStringLiteral("ﾃｽﾄ"));
    EXPECT_EQ(DecodeCp932("\x81\x60"), QString(QChar(0xFF5E)));
    EXPECT_EQ(DecodeCp932("AB\x83"), QStringLiteral("AB\uFFFD")); // cut at the end
    EXPECT_EQ(DecodeCp932("\x81\x7F"
                          "A"),
              QStringLiteral("\uFFFD\x7F"
                             "A")); // bad trail
    EXPECT_EQ(DecodeCp932("<b>&amp;"), QStringLiteral("<b>&amp;"));
}

class ReadHeader : public testing::Test
{
protected:
    ReplayHeader Read(const ReplayBytes &replay)
    {
        return ReadReplayHeader(dir.Write("r.sr2", MakeReplay(replay)));
    }
    TempDir dir;
};

TEST_F(ReadHeader, ReadsTheFieldsTheModeNeeds)
{
    const ReplayHeader practice = Read(
        {.mode = 2, .driver = "ABCDEFG", .timeMs = -1500, .car = 11, .course = "0123456789ABCDEF"});
    EXPECT_EQ(practice.DriverName, "ABCDEFG"); // byte 35 is never part of the name
    EXPECT_EQ(practice.CourseName, "0123456789ABCDEF");
    EXPECT_EQ(practice.TimeMs, -1500);
    EXPECT_EQ(practice.CarNumber, 11);

    const ReplayHeader championship = Read({.mode = 1, .driver = "", .year = 3});
    EXPECT_EQ(championship.DriverName, "");
    EXPECT_TRUE(championship.CourseName.empty());
    EXPECT_EQ(championship.YearIndex, 0); // not read outside mode 4

    const ReplayHeader tenYear = Read({.mode = 4, .year = 12, .length = 49});
    EXPECT_EQ(tenYear.YearIndex, 12);
    EXPECT_TRUE(SecondLine(tenYear).isEmpty());
}

struct LengthCase
{
    int mode;
    size_t length;
    bool complete;
};

void PrintTo(const LengthCase &c, std::ostream *os)
{
    *os << "mode " << c.mode << ", " << c.length << " bytes";
}

class ShortFile : public ReadHeader, public testing::WithParamInterface<LengthCase>
{
};

TEST_P(ShortFile, IsReadWholeOrNotAtAll)
{
    const LengthCase &c = GetParam();
    const ReplayBytes replay{.mode = std::uint8_t(c.mode), .length = c.length};
    if (c.complete) {
        EXPECT_EQ(Read(replay).GameMode, c.mode);
    } else {
        EXPECT_THROW(Read(replay), EInOutError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortFile,
    testing::Values(LengthCase{1, 0, false}, LengthCase{1, 24, false}, LengthCase{1, 25, false},
                    LengthCase{1, 34, false}, LengthCase{1, 37, false}, LengthCase{1, 40, false},
                    LengthCase{1, 41, true}, LengthCase{7, 40, false}, LengthCase{7, 41, true},
                    LengthCase{0, 41, true}, LengthCase{255, 41, true}, LengthCase{4, 48, false},
                    LengthCase{4, 49, true}, LengthCase{2, 347, false}, LengthCase{2, 348, true},
                    LengthCase{3, 100, false}, LengthCase{3, 348, true}));

TEST_F(ReadHeader, ReadOnlyReplayShowsItsHeader)
{
    const std::string path = dir.Write("r.sr2", MakeReplay({.driver = "RO"}));
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadReplayHeader(path).DriverName, "RO");
}

TEST_F(ReadHeader, SparseFourGigabyteReplayReadsOnlyItsHeader)
{
    const std::string path = dir.Write("big.sr2", MakeReplay({.driver = "BIG"}));
    ASSERT_EQ(::truncate(path.c_str(), off_t(4) << 30), 0);
    EXPECT_EQ(ReadReplayHeader(path).DriverName, "BIG");
}

TEST_F(ReadHeader, MissingFolderOrFifoIsAnIoErrorAndNeverHangs)
{
    EXPECT_THROW(ReadReplayHeader(dir.File("gone.sr2")), EInOutError);
    fs::create_directory(dir.File("dir.sr2"));
    EXPECT_THROW(ReadReplayHeader(dir.File("dir.sr2")), EInOutError);
    ASSERT_EQ(::mkfifo(dir.File("fifo.sr2").c_str(), 0644), 0);
    EXPECT_THROW(ReadReplayHeader(dir.File("fifo.sr2")), EInOutError);
}

} // namespace
