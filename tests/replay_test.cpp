/*
 * Checks how the header of a replay is read and how its fields become text. The car, year and mode
 * tests describe a replay as ReplayBytes, have MakeReplay build the bytes, parse them through
 * Parse and compare the texts with tables. The ReadHeader tests write such bytes to a file in a
 * TempDir instead and call ReadReplayHeader, which throws EInOutError where ParseReplayHeader
 * returns an empty optional.
 */
#include "ReplayFixture.h"
#include "TempDir.h"
#include "replay.h"
#include "vcl/SysUtils.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TimeCase
{
    std::int32_t timeMs;
    const char *text;
};

// GoogleTest finds this by the argument's type and prints the case with it. Without it a failure
// would show the raw bytes of the struct, pointer included.
void PrintTo(const TimeCase &c, std::ostream *os)
{
    *os << c.timeMs;
}

class TimeTextTest : public testing::TestWithParam<TimeCase>
{
};

// Minutes and seconds are padded to two places, milliseconds to three, and each part carries its
// own sign. 65123 is 1 min, 5 s and 123 ms; -1500 has 0 whole minutes, then -1 s and -500 ms.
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

// The game's cars by code, as its own lists name them; the right list spells car 11 in
// capitals.
const char *const kCars[] = {"COROLLA WRC",      "306 MAXI",          "KEROLLA WRC",
                             "IMPREZA WRC",      "LANCER EVO.V",      "STRATOS",
                             "CELICA ST205",     "DELTA HF",          "037 RALLY",
                             "DELTA 16V",        "ABALTH 131",        "205 Turbo 16",
                             "106 MAXI",         "ALPINE A110",       "MAXI MEGANE",
                             "CELICA ST185",     "LANCER EVO.III",    "LANCER EVO.IV",
                             "CARISMA GT",       "IMPREZA 555",       "CELICA ST185(REPSOL)",
                             "STRATOS HF 1975",  "COROLLA WRC(TEIN)", "UNKNOWN",
                             "UNKNOWN",          "UNKNOWN",           "UNKNOWN",
                             "LANCER EVOLUTION", "IMPREZA WRC(99)"};

// Indexed by the year code, which counts from zero: code 2 is the third year. The leading blank
// keeps all the texts the same width as the tenth.
const char *const kYears[] = {" 1st Year", " 2nd Year", " 3rd Year", " 4th Year", " 5th Year",
                              " 6th Year", " 7th Year", " 8th Year", " 9th Year", "10th Year"};

// A function that returns a value cannot use ASSERT_TRUE, so a replay that fails to parse is
// reported here and the caller goes on with a default header.
ReplayHeader Parse(const ReplayBytes &replay)
{
    const std::optional<ReplayHeader> header = ParseReplayHeader(MakeReplay(replay));
    EXPECT_TRUE(header.has_value());
    return header.value_or(ReplayHeader{});
}

class CarCode : public testing::TestWithParam<int>
{
};

TEST_P(CarCode, NamesTheCarOnBothSides)
{
    const int code = GetParam();
    const std::uint8_t car = Parse({.car = std::uint8_t(code)}).CarNumber;
    // The table ends at code 28; 29, 100 and 255 lie past it and must read like the unnamed codes
    // inside it.
    const QString name =
        QString::fromLatin1(code < int(std::size(kCars)) ? kCars[code] : "UNKNOWN");
    EXPECT_EQ(CarName(car, TReplaySide::Sr2Folder), name);
    EXPECT_EQ(CarName(car, TReplaySide::TmpFolder),
              code == 11 ? QStringLiteral("205 TURBO 16") : name);
}

INSTANTIATE_TEST_SUITE_P(EveryCodeAndBeyond, CarCode,
                         testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                         17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 100,
                                         255));

class YearCode : public testing::TestWithParam<int>
{
};

TEST_P(YearCode, IsTheSecondLineOfATenYearChampionship)
{
    const int code = GetParam();
    const ReplayHeader header = Parse({.mode = 4, .year = std::uint8_t(code)});
    // Codes 0 to 9 have a text. From 10 on the line is empty, and the comparison does not tell a
    // null QString from an empty one.
    EXPECT_EQ(SecondLine(header),
              code < int(std::size(kYears)) ? QString::fromLatin1(kYears[code]) : QString());
}

INSTANTIATE_TEST_SUITE_P(EveryCodeAndBeyond, YearCode,
                         testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 255));

struct ModeCase
{
    int mode;
    const char *name;
    const char *secondLine; // from a header whose course is "COURSE" and year code 2
};

void PrintTo(const ModeCase &c, std::ostream *os)
{
    *os << "mode " << c.mode;
}

class GameMode : public testing::TestWithParam<ModeCase>
{
};

TEST_P(GameMode, NamesTheModeAndPicksTheSecondLine)
{
    const ModeCase &c = GetParam();
    const ReplayHeader header =
        Parse({.mode = std::uint8_t(c.mode), .year = 2, .course = "COURSE"});
    EXPECT_EQ(ModeName(header.GameMode), QString::fromLatin1(c.name));
    EXPECT_EQ(SecondLine(header), QString::fromLatin1(c.secondLine));
}

// Year code 2 and the course are given in every case, so an empty second line shows that the mode
// left them out, not that they were missing. Modes 0, 5 and 255 have no name either.
INSTANTIATE_TEST_SUITE_P(Cases, GameMode,
                         testing::Values(ModeCase{0, "", ""}, ModeCase{1, "CHAMPIONSHIP", ""},
                                         ModeCase{2, "PRACTICE", "COURSE"},
                                         ModeCase{3, "TIME ATTACK", "COURSE"},
                                         ModeCase{4, "10 YEAR CHAMPIONSHIP", " 3rd Year"},
                                         ModeCase{5, "", ""}, ModeCase{255, "", ""}));

TEST(ParseReplayHeader, ReadsTheFieldsTheModeNeeds)
{
    const ReplayHeader practice = Parse(
        {.mode = 2, .driver = "ABCDEFG", .timeMs = -1500, .car = 11, .course = "0123456789ABCDEF"});
    EXPECT_EQ(practice.DriverName, "ABCDEFG"); // byte 35 is never part of the name
    EXPECT_EQ(practice.CourseName, "0123456789ABCDEF");
    EXPECT_EQ(practice.TimeMs, -1500);
    EXPECT_EQ(practice.CarNumber, 11);

    const ReplayHeader championship = Parse({.mode = 1, .driver = "", .year = 3});
    EXPECT_EQ(championship.DriverName, "");
    EXPECT_TRUE(championship.CourseName.empty());
    EXPECT_EQ(championship.YearIndex, 0); // not read outside mode 4

    // The four bytes of this time all differ, so a swapped or dropped byte would change the value.
    const ReplayHeader tenYear = Parse({.mode = 4, .timeMs = 0x12345678, .course = "X"});
    EXPECT_EQ(tenYear.TimeMs, 0x12345678);
    EXPECT_TRUE(tenYear.CourseName.empty()); // not read in mode 4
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

class HeaderLength : public testing::TestWithParam<LengthCase>
{
};

TEST_P(HeaderLength, IsParsedWholeOrNotAtAll)
{
    const LengthCase &c = GetParam();
    const std::optional<ReplayHeader> header =
        ParseReplayHeader(MakeReplay({.mode = std::uint8_t(c.mode), .length = c.length}));
    // Must be an ASSERT: the header is dereferenced below when the case is a complete one.
    ASSERT_EQ(header.has_value(), c.complete);
    if (c.complete) {
        EXPECT_EQ(header->GameMode, c.mode);
    }
}

// The shortest complete header depends on the mode: 348 bytes for 2 and 3, which carry a course,
// 49 for 4, which carries a year, and 41 for the others tried here. Each limit is tested together
// with the length one byte below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderLength,
    testing::Values(LengthCase{1, 0, false}, LengthCase{1, 24, false}, LengthCase{1, 25, false},
                    LengthCase{1, 34, false}, LengthCase{1, 37, false}, LengthCase{1, 40, false},
                    LengthCase{1, 41, true}, LengthCase{7, 40, false}, LengthCase{7, 41, true},
                    LengthCase{0, 41, true}, LengthCase{255, 41, true}, LengthCase{4, 48, false},
                    LengthCase{4, 49, true}, LengthCase{2, 347, false}, LengthCase{2, 348, true},
                    LengthCase{3, 100, false}, LengthCase{3, 348, true}));

class ReadHeader : public testing::Test
{
protected:
    TempDir dir;
};

TEST_F(ReadHeader, ReadsTheFileAndRefusesOneTooShortForItsMode)
{
    const ReplayHeader tenYear = ReadReplayHeader(
        dir.Write("ten.sr2", MakeReplay({.mode = 4, .driver = "D", .year = 9, .length = 49})));
    EXPECT_EQ(tenYear.DriverName, "D");
    EXPECT_EQ(tenYear.YearIndex, 9);
    const std::string cut = dir.Write("cut.sr2", MakeReplay({.mode = 2, .length = 347}));
    // EXPECT_THROW would not show the error code. ENODATA tells a replay that is too short from
    // one that could not be opened, and the ADD_FAILURE catches a read that returns as if all were
    // well.
    try {
        ReadReplayHeader(cut);
        ADD_FAILURE() << "a cut replay was read";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.ErrorCode, ENODATA);
    }
}

TEST_F(ReadHeader, ReadOnlyReplayShowsItsHeader)
{
    const std::string path = dir.Write("r.sr2", MakeReplay({.driver = "RO"}));
    // Takes the write permission away, so that opening the file for writing as well would fail for
    // any user but root.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadReplayHeader(path).DriverName, "RO");
}

TEST_F(ReadHeader, SparseFourGigabyteReplayReadsOnlyItsHeader)
{
    const std::string path = dir.Write("big.sr2", MakeReplay({.driver = "BIG"}));
    // Lengthens the file to 4294967296 bytes, one more than 32 bits can count, with a hole that
    // holds no data. The cast comes before the shift because 4 << 30 does not fit an int.
    ASSERT_EQ(::truncate(path.c_str(), off_t(4) << 30), 0);
    EXPECT_EQ(ReadReplayHeader(path).DriverName, "BIG");
}

TEST_F(ReadHeader, MissingFolderOrFifoIsAnIoErrorAndNeverHangs)
{
    EXPECT_THROW(ReadReplayHeader(dir.File("gone.sr2")), EInOutError);
    fs::create_directory(dir.File("dir.sr2"));
    // A folder can be opened for reading; it is the read that fails, so checking the open alone
    // would not be enough.
    EXPECT_THROW(ReadReplayHeader(dir.File("dir.sr2")), EInOutError);
    // Nobody ever opens this FIFO for writing. A plain blocking open for reading would wait for a
    // writer forever and hang the test.
    ASSERT_EQ(::mkfifo(dir.File("fifo.sr2").c_str(), 0644), 0);
    EXPECT_THROW(ReadReplayHeader(dir.File("fifo.sr2")), EInOutError);
}

} // namespace
