#include "TempDir.h"
#include "os/volumes.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// A mount table as the kernel writes it, over mount points made in a folder of the test's
// own, which stands for "/".
class RemovableVolumes : public testing::Test
{
protected:
    // A line of the table: `point` (under the root) is mounted from `source`.
    std::string Line(const std::string &point, const std::string &source) const
    {
        return "36 35 8:17 / " + root.Path() + point + " rw,nosuid shared:1 - vfat " + source +
               " rw\n";
    }

    std::vector<std::string> Places() const
    {
        return {root.File("media/me"), root.File("run/media/me"), root.File("mnt")};
    }

    TempDir root;
};

TEST_F(RemovableVolumes, AreTheDevicesMountedBelowTheUsersPlacesOnce)
{
    for (const char *folder : {"media/me/STICK", "media/me/MY CARD", "run/media/me/CAM", "mnt/usb",
                               "mnt/nas", "media/meme/X", "media/other/Y"})
        fs::create_directories(root.File(folder));
    const std::string table =
        Line("", "/dev/sda1") + Line("/media/me/STICK", "/dev/sdb1") +
        Line("/media/me/MY\\040CARD", "/dev/mmcblk0p1") + Line("/run/media/me/CAM", "/dev/sdc1") +
        Line("/mnt", "/dev/sdd1") + Line("/mnt/usb", "/dev/sde1") + Line("/mnt/nas", "nas:/share") +
        Line("/media/meme/X", "/dev/sdf1") + Line("/media/other/Y", "/dev/sdg1") +
        Line("/media/me/STICK", "/dev/sdb1"); // mounted there again

    const std::vector<TDrive> volumes = FindRemovableVolumes(table, Places());
    std::vector<std::string> paths;
    for (const TDrive &volume : volumes)
        paths.push_back(volume.path);
    EXPECT_THAT(paths, ElementsAre(root.File("media/me/STICK"), root.File("media/me/MY CARD"),
                                   root.File("run/media/me/CAM"), root.File("mnt/usb")));
    ASSERT_EQ(volumes.size(), 4u);
    EXPECT_THAT(volumes[0].caption, MatchesRegex("STICK \\([0-9.]+ [kMGTP]?B\\)"));
    EXPECT_THAT(volumes[1].caption, MatchesRegex("MY CARD \\([0-9.]+ [kMGTP]?B\\)"));
}

TEST_F(RemovableVolumes, ABrokenTableGivesNone)
{
    fs::create_directories(root.File("media/me/STICK"));
    EXPECT_TRUE(FindRemovableVolumes("", Places()).empty());
    EXPECT_TRUE(FindRemovableVolumes("36 35 8:17 /\n\n - - -\n", Places()).empty());
    // No source after the separator: nothing says it is a device.
    EXPECT_TRUE(
        FindRemovableVolumes("36 35 8:17 / " + root.File("media/me/STICK") + " rw -", Places())
            .empty());
}

} // namespace
