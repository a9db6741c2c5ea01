#include "TempDir.h"
#include "os/game_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Two prefixes' C: drives, "a" and "b", under a folder of the test's own.
struct GameFolderCase
{
    const char *name;
    std::vector<std::pair<const char *, int>> files;          // path, its age in minutes
    std::vector<std::pair<const char *, const char *>> links; // link → target
    const char *chosen;                                       // "": none
};

void PrintTo(const GameFolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class GameFolder : public testing::TestWithParam<GameFolderCase>
{
protected:
    void SetUp() override
    {
        fs::create_directories(root.File("a"));
        fs::create_directories(root.File("b"));
    }

    std::vector<std::string> Drives() const { return {root.File("a"), root.File("b")}; }

    void Make(const std::string &path, int ageInMinutes) const
    {
        fs::create_directories(fs::path(path).parent_path());
        TempDir::WriteFile(path, "");
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::minutes(ageInMinutes));
    }

    TempDir root;
};

TEST_P(GameFolder, IsTheOneWithTheLatestSave)
{
    for (const auto &[path, age] : GetParam().files)
        Make(root.File(path), age);
    for (const auto &[link, target] : GetParam().links)
        fs::create_symlink(root.File(target), root.File(link));
    const std::string chosen = GetParam().chosen;
    EXPECT_EQ(files::FindGameFolder(Drives(), [] { return false; }),
              chosen.empty() ? "" : root.File(chosen));
}

INSTANTIATE_TEST_SUITE_P(
    Prefixes, GameFolder,
    testing::Values(
        GameFolderCase{"none", {{"a/Program Files/SEGA/readme.txt", 0}}, {}, ""},
        GameFolderCase{"save_in_any_case",
                       {{"a/Program Files/SEGA/SR2/sr2_Save.dat", 0}},
                       {},
                       "a/Program Files/SEGA/SR2"},
        GameFolderCase{"settings_alone", {{"b/Games/SR2.CFG", 0}}, {}, "b/Games"},
        GameFolderCase{"newer_save_wins",
                       {{"a/SR2/SR2_SAVE.DAT", 30}, {"b/deep/er/SR2/SR2_SAVE.DAT", 5}},
                       {},
                       "b/deep/er/SR2"},
        GameFolderCase{"save_before_newer_settings_alone",
                       {{"a/SR2/SR2_SAVE.DAT", 30}, {"b/SR2/SR2.CFG", 5}},
                       {},
                       "a/SR2"},
        GameFolderCase{
            "save_and_settings_dated_by_the_save",
            {{"a/SR2/SR2_SAVE.DAT", 30}, {"a/SR2/SR2.CFG", 0}, {"b/SR2/SR2_SAVE.DAT", 10}},
            {},
            "b/SR2"},
        GameFolderCase{"six_levels_deep", {{"a/1/2/3/4/5/6/SR2.CFG", 0}}, {}, "a/1/2/3/4/5/6"},
        GameFolderCase{"seven_levels_too_deep", {{"a/1/2/3/4/5/6/7/SR2.CFG", 0}}, {}, ""},
        GameFolderCase{"behind_a_link",
                       {{"game/SR2_SAVE.DAT", 0}},
                       {{"a/users", "game"}, {"b/SR2_SAVE.DAT", "game/SR2_SAVE.DAT"}},
                       ""},
        GameFolderCase{"name_of_a_folder", {{"a/SR2_SAVE.DAT/x", 0}}, {}, ""}));

// The search stops when its time is up, keeping what it found by then: the shallow folders of
// both drives come first.
TEST_F(GameFolder, StopsWhenTheTimeIsUpWithWhatItFoundSoFar)
{
    Make(root.File("b/SR2/SR2_SAVE.DAT"), 30);
    Make(root.File("a/1/2/3/SR2/SR2_SAVE.DAT"), 0); // newer, but deeper
    for (int i = 0; i < 50; ++i)
        fs::create_directories(root.File("a/wide/" + std::to_string(i)));

    int folderReads = 0;
    const auto afterReads = [&folderReads](int reads) {
        return [&folderReads, reads] { return folderReads++ >= reads; };
    };
    EXPECT_EQ(files::FindGameFolder(Drives(), afterReads(5)), root.File("b/SR2"));
    folderReads = 0;
    EXPECT_EQ(files::FindGameFolder(Drives(), afterReads(4)), "");
    folderReads = 0;
    EXPECT_EQ(files::FindGameFolder(Drives(), afterReads(1000)), root.File("a/1/2/3/SR2"));
}

// The time is looked at while a large folder is read too, not only between two folders: one of
// 100,000 entries takes longer than the whole search may.
TEST_F(GameFolder, LooksAtTheTimeWhileALargeFolderIsRead)
{
    for (int i = 0; i < 1000; ++i)
        TempDir::WriteFile(root.File("a/" + std::to_string(i) + ".txt"), "");
    int looks = 0;
    files::FindGameFolder({root.File("a")}, [&looks] { return ++looks > 1; });
    EXPECT_EQ(looks, 2); // before the folder, and within it
}

} // namespace
