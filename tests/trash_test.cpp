#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/trash.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::MatchesRegex;

const std::string kUid = std::to_string(::getuid());

ino_t InodeOf(const std::string &path)
{
    struct stat st = {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// A home of its own ($XDG_DATA_HOME), and a folder of files on its file system.
class Trash : public testing::Test
{
protected:
    std::string DataHome() const { return home.Path() + "/data"; }
    std::string HomeTrash() const { return DataHome() + "/Trash"; }

    TempDir home;
    const ScopedEnvironment dataHome{"XDG_DATA_HOME", DataHome()};
    TempDir files;
};

// A link in the home trash keeps the original in place; its .trashinfo says where it came from
// (percent-encoded) and when; a second file of the same name takes a numbered name.
TEST_F(Trash, KeepsALinkInTheHomeTrashWithItsInfo)
{
    const std::string save = files.Write("SR2 セーブ.DAT", "old save");
    ASSERT_TRUE(files::PutInTrash(save, files::TrashWay::KeepOriginal));
    EXPECT_EQ(TempDir::ReadFile(save), "old save");
    EXPECT_EQ(InodeOf(HomeTrash() + "/files/SR2 セーブ.DAT"), InodeOf(save));
    const std::string info = TempDir::ReadFile(HomeTrash() + "/info/SR2 セーブ.DAT.trashinfo");
    const std::string encoded =
        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(save), "/")).toStdString();
    EXPECT_EQ(info.substr(0, info.find("DeletionDate=")), "[Trash Info]\nPath=" + encoded + "\n");
    EXPECT_THAT(info, testing::HasSubstr("%20%E3%82%BB"));
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n$"))
                    .match(QString::fromStdString(info))
                    .hasMatch())
        << info;

    ASSERT_TRUE(files::PutInTrash(save, files::TrashWay::Move));
    EXPECT_FALSE(fs::exists(save));
    EXPECT_THAT(TempDir::NamesIn(HomeTrash() + "/files"),
                ElementsAre("SR2 セーブ.DAT", "SR2 セーブ.DAT.2"));
    EXPECT_THAT(TempDir::NamesIn(HomeTrash() + "/info"),
                ElementsAre("SR2 セーブ.DAT.2.trashinfo", "SR2 セーブ.DAT.trashinfo"));
}

struct VolumeCase
{
    const char *name;
    bool sharedTrash;  // the volume has a sticky .Trash shared by its users
    const char *trash; // below the volume's top
};

void PrintTo(const VolumeCase &c, std::ostream *os)
{
    *os << c.name;
}

class TrashOnAVolume : public Trash, public testing::WithParamInterface<VolumeCase>
{
};

// A file on another volume goes to that volume's trash, its path written from the volume's top.
TEST_P(TrashOnAVolume, GoesToTheVolumesOwnTrash)
{
    TempDir volume;
    const ScopedValue<std::string> top(files::Faults().trashTopFolder, volume.Path());
    if (GetParam().sharedTrash) {
        fs::create_directory(volume.Path() + "/.Trash");
        ::chmod((volume.Path() + "/.Trash").c_str(), 01777);
    }
    fs::create_directory(volume.Path() + "/game");
    const std::string save = volume.Write("game/SR2_SAVE.DAT", "old save");
    ASSERT_TRUE(files::PutInTrash(save, files::TrashWay::Move));
    const std::string trash = volume.Path() + "/" + GetParam().trash + kUid;
    EXPECT_EQ(TempDir::ReadFile(trash + "/files/SR2_SAVE.DAT"), "old save");
    EXPECT_THAT(TempDir::ReadFile(trash + "/info/SR2_SAVE.DAT.trashinfo"),
                MatchesRegex("\\[Trash Info\\]\nPath=game/SR2_SAVE.DAT\nDeletionDate=.*"));
    EXPECT_FALSE(fs::exists(HomeTrash()));
}

INSTANTIATE_TEST_SUITE_P(Table, TrashOnAVolume,
                         testing::Values(VolumeCase{"own_trash", false, ".Trash-"},
                                         VolumeCase{"shared_trash", true, ".Trash/"}),
                         [](const auto &row) { return std::string(row.param.name); });

// A trash folder that is a file or a link takes nothing: the file stays as it was and no info
// file is left behind.
TEST_F(Trash, ATrashThatIsAFileOrALinkTakesNothing)
{
    const std::string save = files.Write("SR2_SAVE.DAT", "old save");
    fs::create_directories(DataHome());
    TempDir elsewhere;
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link);
        fs::remove_all(HomeTrash());
        if (link)
            fs::create_directory_symlink(elsewhere.Path(), HomeTrash());
        else
            TempDir::WriteFile(HomeTrash(), "");
        EXPECT_FALSE(files::PutInTrash(save, files::TrashWay::Move));
        EXPECT_EQ(TempDir::ReadFile(save), "old save");
        EXPECT_TRUE(TempDir::NamesIn(elsewhere.Path()).empty());
    }
}

// A trash whose folder cannot be flushed takes nothing, either way: the file stays in its place
// and no name is left taken in the trash.
TEST_F(Trash, AFlushThatFailsLeavesTheFileWhereItWas)
{
    const std::string save = files.Write("SR2_SAVE.DAT", "old save");
    for (const auto way : {files::TrashWay::KeepOriginal, files::TrashWay::Move}) {
        const ScopedValue<int> fault(files::Faults().failFolderSync, EIO);
        errno = 0;
        EXPECT_FALSE(files::PutInTrash(save, way));
        EXPECT_EQ(errno, EIO);
        EXPECT_EQ(TempDir::ReadFile(save), "old save");
        EXPECT_TRUE(TempDir::NamesIn(HomeTrash() + "/info").empty());
        EXPECT_TRUE(TempDir::NamesIn(HomeTrash() + "/files").empty());
    }
}

// The top of a volume is the last folder above a path on its file system.
TEST(TopFolder, IsTheLastFolderOnTheSameFileSystem)
{
    EXPECT_EQ(files::TopFolderOf("/proc/self/status"), "/proc");
    EXPECT_EQ(files::TopFolderOf("/"), "/");
}

} // namespace
