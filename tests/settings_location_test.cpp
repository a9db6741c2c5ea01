/*
 * Checks where the settings file goes: beside the program or in the user's configuration folder.
 * The table feeds ChooseSettingsLocation with made-up environments, so those cases need no real
 * folders, while the tests after it let LocateSettings and files::MakeFolders work on real ones in
 * a TempDir.
 */
#include "TempDir.h"
#include "os/files.h"
#include "settings_location.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

struct LocationCase
{
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    TSettingsEnvironment environment;
    const char *file;
    const char *defaultFolder;
};

void PrintTo(const LocationCase &c, std::ostream *os)
{
    *os << c.name;
}

class SettingsLocation : public testing::TestWithParam<LocationCase>
{
};

TEST_P(SettingsLocation, FollowsWhatTheExecutablesFolderAllows)
{
    const TSettingsLocation location =
        ChooseSettingsLocation("/opt/sr2/mokeran", GetParam().environment);
    EXPECT_EQ(location.file, GetParam().file);
    EXPECT_EQ(location.defaultFolder, GetParam().defaultFolder);
}

// Either of the first two flags is enough to keep the file beside the program, unless the fifth,
// false where it is left out, marks an install tree. Otherwise the third value is the
// configuration folder; when it is empty or relative, as "conf" is, .config in the home folder
// takes its place. A home with or without a closing slash gives the same paths.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsLocation,
                         testing::Values(LocationCase{"portable_folder_writable",
                                                      {false, true, "/x", "/home/u"},
                                                      "/opt/sr2/mokeran.ini",
                                                      "/opt/sr2/"},
                                         LocationCase{"portable_file_present",
                                                      {true, false, "/x", "/home/u"},
                                                      "/opt/sr2/mokeran.ini",
                                                      "/opt/sr2/"},
                                         // Run once by root, who may write /usr/bin.
                                         LocationCase{"install_tree_writable",
                                                      {true, true, "", "/root", true},
                                                      "/root/.config/mokeran/mokeran.ini",
                                                      "/root/"},
                                         LocationCase{"installed_config_home",
                                                      {false, false, "/home/u/conf", "/home/u"},
                                                      "/home/u/conf/mokeran/mokeran.ini",
                                                      "/home/u/"},
                                         LocationCase{"installed_config_home_unset",
                                                      {false, false, "", "/home/u"},
                                                      "/home/u/.config/mokeran/mokeran.ini",
                                                      "/home/u/"},
                                         LocationCase{"installed_config_home_relative",
                                                      {false, false, "conf", "/home/u/"},
                                                      "/home/u/.config/mokeran/mokeran.ini",
                                                      "/home/u/"}),
                         [](const auto &row) { return row.param.name; });

// `cmake --install --prefix ~/.local` makes a copy the user may write: still an installed one.
TEST(SettingsLocation, AnInstallTreeIsToldByTheDesktopEntryAroundTheProgram)
{
    TempDir prefix;
    TempDir config;
    ::setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
    // Both folders exist before the first call, so the desktop entry written later is the only
    // thing that changes between the two answers. The program file itself is never made.
    std::filesystem::create_directories(prefix.File("bin"));
    std::filesystem::create_directories(prefix.File("share/applications"));
    EXPECT_EQ(LocateSettings(prefix.File("bin/mokeran")).file, prefix.File("bin/mokeran.ini"));

    prefix.Write("share/applications/mokeran.desktop", "");
    // The same path is asked about again and must be looked at afresh; an answer remembered from
    // the first call would fail here.
    const TSettingsLocation location = LocateSettings(prefix.File("bin/mokeran"));
    EXPECT_EQ(location.file, config.File("mokeran/mokeran.ini"));
    EXPECT_TRUE(location.inConfigFolder);
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(SettingsFolder, IsMadeWithTheFoldersAboveItForTheUserAlone)
{
    TempDir dir;
    const std::string folder = dir.File("config/mokeran");
    ASSERT_TRUE(files::MakeFolders(folder));
    struct stat st = {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask leaves only the permission bits, without the file type that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(files::MakeFolders(folder)); // already there

    dir.Write("file", "x");
    // A name that exists is not enough, it has to be a folder; and below a plain file no folder
    // can be made.
    EXPECT_FALSE(files::MakeFolders(dir.File("file")));
    EXPECT_FALSE(files::MakeFolders(dir.File("file/mokeran")));
}

} // namespace
