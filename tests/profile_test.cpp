/*
 * Tests reading and writing ini settings on real files, mostly through TIniFile and in one test
 * through GetPrivateProfileStringA. A test gets a temporary folder of its own, lays down exact
 * bytes or starts with no file, makes its calls, then compares the values read or the file's whole
 * content. A file that cannot be read gives the caller's default, while a write that cannot be
 * done throws EIniFileException and must leave what was there. The last suite runs its tests in
 * both UTF-16 byte orders.
 */
#include "TempDir.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/profile.h"

#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class ProfileFile : public testing::Test
{
protected:
    TempDir dir;
    // Built from dir, so dir has to be declared first. It is only a path: no file exists until a
    // test or a write creates one.
    std::string ini = dir.File("mokeran.ini");
};

TEST_F(ProfileFile, MissingFileGivesTheDefaultAndIsNotCreated)
{
    const TIniFile file(ini);
    EXPECT_EQ(file.ReadString("Config", "Sr2Dir", "none"), "none");
    EXPECT_EQ(file.ReadInteger("Form", "Top", 0), 0);
    EXPECT_FALSE(fs::exists(ini));
}

TEST_F(ProfileFile, LongValueIsReadWhole)
{
    // 10 << 20 is 10,485,760 letters, so a fixed-size buffer on the way would cut the value.
    const std::string folder = "/" + std::string(10 << 20, 'a');
    dir.Write("mokeran.ini", "[Config]\r\nSr2Dir=" + folder + "\r\n");
    EXPECT_EQ(TIniFile(ini).ReadString("Config", "Sr2Dir", ""), folder);
    EXPECT_EQ(TIniFile(ini).ReadString("Config", "TmpDir", std::string(5000, 'd')),
              std::string(5000, 'd'));
}

// Reading trims blanks at both ends and removes one matching pair of quotes, so a value such as
// "/games/sr2 " or '/games/sr2' with its quotes would come back changed if it were written bare.
class OddValue : public testing::TestWithParam<const char *>
{
protected:
    TempDir dir;
};

TEST_P(OddValue, ReadsBackAsWritten)
{
    const std::string value = GetParam();
    TIniFile file(dir.File("mokeran.ini"));
    file.WriteString("Config", "Sr2Dir", value);
    // A second entry shows that the odd value does not spill into the line after it.
    file.WriteString("Config", "TmpDir", "/plain");
    EXPECT_EQ(file.ReadString("Config", "Sr2Dir", ""), value);
    EXPECT_EQ(file.ReadString("Config", "TmpDir", ""), "/plain");
}

INSTANTIATE_TEST_SUITE_P(Values, OddValue,
                         testing::Values("/games/sr2 ", " /games/sr2", "/games/\tsr2\t",
                                         "\"/games/sr2\"", "'/games/sr2'", "/games/sr2\"",
                                         "'/games/sr2", "/games/\"sr2\"/x", "\"", ""));

TEST_F(ProfileFile, ValueWithBlanksAtAnEndIsWrittenInsideQuotes)
{
    TIniFile(ini).WriteString("Config", "Sr2Dir", "/games/sr2 ");
    EXPECT_EQ(dir.Read("mokeran.ini"), "[Config]\r\nSr2Dir=\"/games/sr2 \"\r\n");
}

TEST_F(ProfileFile, BufferSizeBoundsTheCopy)
{
    dir.Write("mokeran.ini", "[F]\nk=abcdef\n");
    char buffer[4];
    // One of the 4 bytes is for the ending zero, so 3 are copied, and the count leaves the zero
    // out. The default below is cut the same way.
    EXPECT_EQ(GetPrivateProfileStringA("F", "k", "", buffer, sizeof buffer, ini.c_str()), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(GetPrivateProfileStringA("F", "x", "default", buffer, sizeof buffer, ini.c_str()),
              3u);
    EXPECT_STREQ(buffer, "def");
}

TEST_F(ProfileFile, WritesCreateTheFileInOrder)
{
    TIniFile file(ini);
    // The first write finds no file and creates it. Later keys follow the last one of their
    // section, and a new section goes to the end.
    file.WriteInteger("Form", "Top", -20);
    file.WriteInteger("Form", "Left", 5000);
    file.WriteString("Config", "Sr2Dir", "/games/sr2");
    file.WriteString("Config", "TmpDir", "/");
    EXPECT_EQ(dir.Read("mokeran.ini"),
              "[Form]\r\nTop=-20\r\nLeft=5000\r\n[Config]\r\nSr2Dir=/games/sr2\r\nTmpDir=/\r\n");
    EXPECT_EQ(file.ReadInteger("Form", "Top", 0), -20);
}

// Renaming a new file over an old one asks for write permission on the folder alone, so a writer
// working that way has to check the file's own mode as well.
TEST_F(ProfileFile, ReadOnlyFileIsRefusedAndKept)
{
    dir.Write("mokeran.ini", "[Form]\nTop=1\n");
    fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read);
    TIniFile file(ini);
    try {
        file.WriteInteger("Form", "Top", 2);
        FAIL() << "write to a read-only file succeeded";
    } catch (const EIniFileException &e) {
        EXPECT_NE(std::string(e.what()).find(ini), std::string::npos);
    }
    EXPECT_EQ(dir.Read("mokeran.ini"), "[Form]\nTop=1\n");
}

TEST_F(ProfileFile, RewriteKeepsPermissionsAndLeavesNoTemporaryFile)
{
    dir.Write("mokeran.ini", "[Form]\nTop=1\n");
    fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
    TIniFile(ini).WriteInteger("Form", "Top", 2);
    // A file newly made for the rewrite would take its mode from the umask, so the old mode has to
    // be carried over.
    EXPECT_EQ(fs::status(ini).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

// Renaming over the link would turn it into an ordinary file and leave real.ini with its old
// content, so the link has to be followed first.
TEST_F(ProfileFile, WriteThroughSymbolicLinkReplacesItsTarget)
{
    const std::string real = dir.Write("real.ini", "[Form]\nTop=1\n");
    fs::create_symlink(real, ini);
    TIniFile(ini).WriteInteger("Form", "Top", 2);
    EXPECT_TRUE(fs::is_symlink(ini));
    EXPECT_EQ(dir.Read("real.ini"), "[Form]\nTop=2\n");
}

TEST_F(ProfileFile, FolderOrFifoInsteadOfAFileNeitherHangsNorIsReplaced)
{
    // A blocking open of a FIFO for reading waits until a writer comes, so a plain open would hang
    // here.
    ASSERT_EQ(::mkfifo(ini.c_str(), 0644), 0);
    TIniFile file(ini);
    EXPECT_EQ(file.ReadString("Form", "Top", "d"), "d");
    EXPECT_THROW(file.WriteString("Form", "Top", "1"), EIniFileException);
    EXPECT_TRUE(fs::is_fifo(ini));

    const std::string folder = dir.File("folder.ini");
    fs::create_directory(folder);
    EXPECT_THROW(TIniFile(folder).WriteString("Form", "Top", "1"), EIniFileException);
}

// Written as it stands, this value would add a [Form] section with Top=9. The refusal comes before
// the file is created, and Failures gets one text that starts with the key.
TEST_F(ProfileFile, LineBreakInValueIsRefusedNamingTheValue)
{
    TIniFile file(ini);
    try {
        file.WriteString("Config", "Sr2Dir", "/a\n[Form]\nTop=9");
        FAIL() << "a line break was written";
    } catch (const EIniFileException &e) {
        EXPECT_EQ(e.Failures, std::vector<std::string>{"Sr2Dir: 改行を含む値は書き込めません。"});
    }
    EXPECT_FALSE(fs::exists(ini));
}

// UTF-16 bytes of UTF-8 `text`, with the byte-order mark first.
std::string Utf16(const std::u16string &text, bool littleEndian)
{
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char16_t unit : text) {
        // For example, U+65E5 becomes E5 65 in little-endian order and 65 E5 in big-endian. Units
        // are split one by one, so a lone surrogate passes through unchanged.
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += littleEndian ? std::string{low, high} : std::string{high, low};
    }
    return bytes;
}

class Utf16File : public testing::TestWithParam<bool>
{
protected:
    TempDir dir;
    std::string ini = dir.File("mokeran.ini");
};

TEST_P(Utf16File, IsReadAndWrittenInUtf16KeepingEveryOtherLine)
{
    const bool little = GetParam();
    dir.Write("mokeran.ini",
              Utf16(u"[Form]\r\nTop=100\r\n; コメント\r\n[他]\r\nx=日本\r\n", little));
    TIniFile file(ini);
    EXPECT_EQ(file.ReadInteger("Form", "Top", 0), 100);
    // The rewrite has to encode the whole text again in the byte order it was read in, mark
    // included, or the lines it did not touch would change.
    file.WriteInteger("Form", "Top", 7);
    file.WriteString("Config", "Sr2Dir", "/ゲーム/SR2");
    EXPECT_EQ(dir.Read("mokeran.ini"),
              Utf16(u"[Form]\r\nTop=7\r\n; "
                    u"コメント\r\n[他]\r\nx=日本\r\n[Config]\r\nSr2Dir=/ゲーム/SR2\r\n",
                    little));
    EXPECT_EQ(file.ReadString("Config", "Sr2Dir", ""), "/ゲーム/SR2");
}

TEST_P(Utf16File, LongJapaneseFolderIsReadWhole)
{
    // Longer in UTF-8 than the whole file is in UTF-16.
    std::u16string folder = u"/";
    // From 1 unit, adding 3 at a time, the loop stops at 3001. That is 9001 bytes in UTF-8 against
    // 6042 for the whole file, so a buffer sized by the file would be too small.
    while (folder.size() < 3000)
        folder += u"ゲーム";
    dir.Write("mokeran.ini", Utf16(u"[Config]\r\nSr2Dir=" + folder + u"\r\n", GetParam()));
    const std::string read = TIniFile(ini).ReadString("Config", "Sr2Dir", "");
    EXPECT_EQ(QString::fromStdString(read), QString::fromStdU16String(folder));
}

TEST_P(Utf16File, NotWellFormedIsReadAsEmptyAndNeverWritten)
{
    const bool little = GetParam();
    // The second text has a high surrogate with no low one after it. Neither text decodes whole,
    // so writing it back could lose content; the write must throw and leave the bytes alone.
    for (const std::string &broken :
         {Utf16(u"[Form]\r\nTop=1\r\n", little) + "x", // an odd byte at the end
          Utf16(std::u16string(u"[Form]\r\nTop=1") + char16_t(0xD800) + u"\r\n", little)}) {
        dir.Write("mokeran.ini", broken);
        TIniFile file(ini);
        EXPECT_EQ(file.ReadInteger("Form", "Top", 0), 0);
        EXPECT_THROW(file.WriteInteger("Form", "Top", 2), EIniFileException);
        EXPECT_EQ(dir.Read("mokeran.ini"), broken);
    }
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, Utf16File, testing::Values(true, false), [](const auto &row) {
    return std::string(row.param ? "little_endian" : "big_endian");
});

} // namespace
