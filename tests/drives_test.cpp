/*
 * Builds small home folders on disk and checks which Wine drives FindWineDrives reports for them,
 * with their captions, paths and order. A table row lists folders, links and a prefix path; its
 * test creates them in a fresh temporary home, runs the search and compares the whole list with
 * the expected one. Further tests feed the search odd paths, cut it short through its stop
 * callback, and check that ComputerDrives shows the root once when HOME is the root.
 */
#include "TempDir.h"
#include "os/computer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Passed as the search's stop callback. It keeps answering that there is time left, so a result
// depends on the folders and not on the speed of the machine.
const auto kNoHurry = [] { return false; };

// Paths in a row are relative because the temporary home's own path is known only at run time.
// Links are made after the folders, so a row must list a link's parent folder itself, as ".steam"
// is listed for ".steam/steam".
struct PrefixCase
{
    const char *name;
    std::vector<const char *> folders;                         // made under the home folder
    std::vector<std::pair<const char *, const char *>> links;  // link → target, under home
    const char *winePrefix;                                    // under home; null: unset
    // In the order the search must report them; the caption is compared as it stands, the path
    // after the home folder is put before it.
    std::vector<std::pair<const char *, const char *>> drives; // caption, path under home
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// PrefixCase; a failing row is then shown by its name instead of its raw bytes.
void PrintTo(const PrefixCase &c, std::ostream *os)
{
    *os << c.name;
}

class WinePrefixes : public testing::TestWithParam<PrefixCase>
{
protected:
    // GoogleTest builds a new fixture for each row, so no row sees the folders of another.
    TempDir home;
};

TEST_P(WinePrefixes, AreFoundInOrderOnce)
{
    // Folders come before links because a link can be created only inside an existing folder:
    // "Games/sr2" needs "Games".
    for (const char *folder : GetParam().folders)
        fs::create_directories(home.File(folder));
    // The target is the first argument of create_symlink and need not exist, which lets the last
    // row make a dangling drive_c.
    for (const auto &[link, target] : GetParam().links)
        fs::create_symlink(home.File(target), home.File(link));
    // A null in the row reaches the search as an empty string, the same value the tests below pass
    // for no prefix.
    const std::string winePrefix = GetParam().winePrefix ? home.File(GetParam().winePrefix) : "";

    // Plain pairs of strings are used on both sides because GoogleTest can compare and print them
    // without help from TDrive.
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto &[caption, path] : GetParam().drives)
        expected.emplace_back(caption, home.File(path));
    std::vector<std::pair<std::string, std::string>> found;
    for (const TDrive &drive : FindWineDrives(home.Path(), winePrefix, kNoHurry))
        found.emplace_back(drive.caption, drive.path);
    // Comparing whole vectors also catches a wrong order, an extra drive or the same drive listed
    // twice.
    EXPECT_EQ(found, expected);
}

// What a row leaves out of its expected drives matters as much as what it lists. In
// "every_place_sorted", Games/deep/a/b lies three levels under Games and is not expected, and
// neither is the drive_c nested inside the drive_c of Games/lutris/sr2. In the Heroic row,
// Games/Heroic/Prefixes/default/b is expected although it lies four levels down, and Games/x/y is
// expected beside Games/x, which is a prefix itself. "none" has a .wine without a drive_c, which
// does not count.
INSTANTIATE_TEST_SUITE_P(
    Homes, WinePrefixes,
    testing::Values(
        PrefixCase{"none", {".wine", "Games/no_prefix"}, {}, nullptr, {}},
        PrefixCase{"dot_wine", {".wine/drive_c"}, {}, nullptr, {{"C: (~/.wine)", ".wine/drive_c"}}},
        PrefixCase{"wineprefix_first",
                   {".wine/drive_c", "custom/drive_c"},
                   {},
                   "custom/",
                   {{"C: (~/custom)", "custom/drive_c"}, {"C: (~/.wine)", ".wine/drive_c"}}},
        PrefixCase{"wineprefix_that_is_dot_wine",
                   {".wine/drive_c"},
                   {},
                   ".wine/",
                   {{"C: (~/.wine)", ".wine/drive_c"}}},
        PrefixCase{"wineprefix_missing", {}, {}, "missing", {}},
        PrefixCase{"every_place_sorted",
                   {".local/share/wineprefixes/b/drive_c", ".local/share/wineprefixes/A/drive_c",
                    ".local/share/bottles/bottles/steam/drive_c",
                    ".PlayOnLinux/wineprefix/sr2/drive_c", "Games/sega-rally/drive_c",
                    "Games/lutris/sr2/drive_c", "Games/lutris/sr2/drive_c/x/drive_c",
                    "Games/deep/a/b/drive_c"},
                   {},
                   nullptr,
                   {{"C: (~/.local/share/wineprefixes/A)", ".local/share/wineprefixes/A/drive_c"},
                    {"C: (~/.local/share/wineprefixes/b)", ".local/share/wineprefixes/b/drive_c"},
                    {"C: (~/.local/share/bottles/bottles/steam)",
                     ".local/share/bottles/bottles/steam/drive_c"},
                    {"C: (~/.PlayOnLinux/wineprefix/sr2)", ".PlayOnLinux/wineprefix/sr2/drive_c"},
                    {"C: (~/Games/lutris/sr2)", "Games/lutris/sr2/drive_c"},
                    {"C: (~/Games/sega-rally)", "Games/sega-rally/drive_c"}}},
        PrefixCase{
            "flatpak_bottles_and_hidden_names",
            {".var/app/com.usebottles.bottles/data/bottles/bottles/sr2/drive_c",
             ".local/share/wineprefixes/.sr2/drive_c"},
            {},
            nullptr,
            {{"C: (~/.local/share/wineprefixes/.sr2)", ".local/share/wineprefixes/.sr2/drive_c"},
             {"C: (~/.var/app/com.usebottles.bottles/data/bottles/bottles/sr2)",
              ".var/app/com.usebottles.bottles/data/bottles/bottles/sr2/drive_c"}}},
        PrefixCase{
            "heroic_and_a_prefix_holding_prefixes",
            {"Games/Heroic/Prefixes/sr2/drive_c", "Games/Heroic/Prefixes/default/b/drive_c",
             "Games/x/drive_c", "Games/x/y/drive_c"},
            {},
            nullptr,
            {{"C: (~/Games/x)", "Games/x/drive_c"},
             {"C: (~/Games/x/y)", "Games/x/y/drive_c"},
             {"C: (~/Games/Heroic/Prefixes/default/b)", "Games/Heroic/Prefixes/default/b/drive_c"},
             {"C: (~/Games/Heroic/Prefixes/sr2)", "Games/Heroic/Prefixes/sr2/drive_c"}}},
        // ~/.steam/steam is the same Steam, by a link.
        PrefixCase{"proton_prefixes_by_number",
                   {".local/share/Steam/steamapps/compatdata/228980/pfx/drive_c",
                    ".local/share/Steam/steamapps/compatdata/1001/pfx/drive_c", ".steam",
                    ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/"
                    "pfx/drive_c"},
                   {{".steam/steam", ".local/share/Steam"}},
                   nullptr,
                   {{"C: (~/.local/share/Steam/steamapps/compatdata/1001/pfx)",
                     ".local/share/Steam/steamapps/compatdata/1001/pfx/drive_c"},
                    {"C: (~/.local/share/Steam/steamapps/compatdata/228980/pfx)",
                     ".local/share/Steam/steamapps/compatdata/228980/pfx/drive_c"},
                    {"C: (~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/"
                     "compatdata/7/pfx)",
                     ".var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/compatdata/7/"
                     "pfx/drive_c"}}},
        PrefixCase{"same_real_path_once",
                   {".wine/drive_c", "Games"},
                   {{"Games/sr2", ".wine"}},
                   nullptr,
                   {{"C: (~/.wine)", ".wine/drive_c"}}},
        PrefixCase{
            "drive_c_a_dangling_link", {".wine"}, {{".wine/drive_c", "nowhere"}}, nullptr, {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(WinePrefixFinder, SurvivesOddEnvironments)
{
    TempDir home;
    // An existing path that is a regular file, so looking for a drive_c below it must fail
    // quietly.
    const std::string file = home.Write("file", "x");
    EXPECT_TRUE(FindWineDrives(home.Path(), file, kNoHurry).empty());
    EXPECT_TRUE(FindWineDrives(home.Path(), "/", kNoHurry).empty());
    EXPECT_TRUE(FindWineDrives(home.Path(), "relative/prefix", kNoHurry).empty());
    // Here the home folder itself does not exist, and the search must still return an empty list
    // instead of throwing.
    EXPECT_TRUE(FindWineDrives(home.File("missing"), "", kNoHurry).empty());

    // A prefix outside the home folder keeps its full path in the caption.
    TempDir elsewhere;
    fs::create_directories(elsewhere.File("drive_c"));
    const auto drives = FindWineDrives(home.Path(), elsewhere.Path(), kNoHurry);
    // An assertion that ends the test, since the next line reads the first element.
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].caption, "C: (" + elsewhere.Path() + ")");
}

// Looking for prefixes stops once its time is up, with the drives found by then: ~/.wine and
// $WINEPREFIX come first, a home of many folders under ~/Games is not looked through.
TEST(WinePrefixFinder, StopsWhenTheTimeIsUp)
{
    TempDir home;
    fs::create_directories(home.File(".wine/drive_c"));
    // These twenty prefixes and ~/.wine make the 21 drives that the unhurried search at the end
    // must find.
    for (int i = 0; i < 20; ++i)
        fs::create_directories(home.File("Games/" + std::to_string(i) + "/drive_c"));
    int looks = 0;
    // The callback counts its own calls: the first three answer false, and from the fourth on it
    // answers true.
    const auto drives = FindWineDrives(home.Path(), "", [&looks] { return ++looks > 3; });
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].caption, "C: (~/.wine)");
    // The bound is loose on purpose of the check: how often the search asks per folder is left
    // open, but it must stop far short of 21.
    EXPECT_LT(drives.size(), 5u);
    EXPECT_EQ(FindWineDrives(home.Path(), "", kNoHurry).size(), 21u);
}

TEST(ComputerDrives, AHomeThatIsTheRootIsShownOnce)
{
    // Copied into a string before HOME is changed, because setenv may invalidate the pointer that
    // getenv returned.
    const std::string saved = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", "/", 1);
    // HOME belongs to the whole process, so it is put back right after this call and before the
    // result is checked.
    const std::vector<TDrive> drives = ComputerDrives();
    ::setenv("HOME", saved.c_str(), 1);
    // With HOME at "/", the root and the home folder are the same path, which could otherwise
    // appear as two drives.
    EXPECT_EQ(std::count_if(drives.begin(), drives.end(),
                            [](const TDrive &drive) { return drive.path == "/"; }),
              1);
}

} // namespace
