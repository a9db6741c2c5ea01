#include "Seams.h"
#include "TempDir.h"
#include "os/files.h"
#include "os/trash.h"

#include <QRegularExpression>
#include <QString>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

enum class SharedTrash
{
    None,
    Sticky,      // a .Trash shared by the volume's users, as freedesktop.org's standard has it
    NotSticky,   // any user could take the others' files out of it
    LinkToSticky // could lead anywhere
};

struct VolumeCase
{
    const char *name;
    SharedTrash sharedTrash;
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
    const SharedTrash shared = GetParam().sharedTrash;
    const std::string sharedFolder =
        volume.Path() + (shared == SharedTrash::LinkToSticky ? "/sticky" : "/.Trash");
    if (shared != SharedTrash::None) {
        fs::create_directory(sharedFolder);
        ::chmod(sharedFolder.c_str(), shared == SharedTrash::NotSticky ? 0777 : 01777);
    }
    if (shared == SharedTrash::LinkToSticky)
        fs::create_directory_symlink(sharedFolder, volume.Path() + "/.Trash");
    fs::create_directory(volume.Path() + "/game");
    const std::string save = volume.Write("game/SR2_SAVE.DAT", "old save");
    ASSERT_TRUE(files::PutInTrash(save, files::TrashWay::Move));
    const std::string trash = volume.Path() + "/" + GetParam().trash + kUid;
    EXPECT_EQ(TempDir::ReadFile(trash + "/files/SR2_SAVE.DAT"), "old save");
    EXPECT_THAT(TempDir::ReadFile(trash + "/info/SR2_SAVE.DAT.trashinfo"),
                MatchesRegex("\\[Trash Info\\]\nPath=game/SR2_SAVE.DAT\nDeletionDate=.*"));
    EXPECT_FALSE(fs::exists(HomeTrash()));
    if (shared != SharedTrash::Sticky && shared != SharedTrash::None) {
        EXPECT_TRUE(TempDir::NamesIn(sharedFolder).empty()); // refused, left as it was
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TrashOnAVolume,
                         testing::Values(VolumeCase{"own_trash", SharedTrash::None, ".Trash-"},
                                         VolumeCase{"shared_trash", SharedTrash::Sticky, ".Trash/"},
                                         VolumeCase{"shared_trash_not_sticky",
                                                    SharedTrash::NotSticky, ".Trash-"},
                                         VolumeCase{"shared_trash_that_is_a_link",
                                                    SharedTrash::LinkToSticky, ".Trash-"}),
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

// A file of the trash that lost its info (another program's crash) keeps its name: one that
// comes between the check that the name is free and the placing takes another.
TEST_F(Trash, AFileOfTheTrashWithoutItsInfoIsNeverReplaced)
{
    for (const auto way : {files::TrashWay::KeepOriginal, files::TrashWay::Move}) {
        fs::remove_all(HomeTrash());
        const std::string save = files.Write("SR2_SAVE.DAT", "new save");
        bool arrived = false;
        const ScopedValue<std::function<void(files::Step)>> seam(
            files::Faults().atStep, [&](files::Step step) {
                if (step == files::Step::FolderFlushed && !std::exchange(arrived, true))
                    TempDir::WriteFile(HomeTrash() + "/files/SR2_SAVE.DAT", "earlier");
            });
        ASSERT_TRUE(files::PutInTrash(save, way));
        EXPECT_EQ(TempDir::ReadFile(HomeTrash() + "/files/SR2_SAVE.DAT"), "earlier");
        EXPECT_EQ(TempDir::ReadFile(HomeTrash() + "/files/SR2_SAVE.DAT.2"), "new save");
        EXPECT_THAT(TempDir::NamesIn(HomeTrash() + "/info"),
                    ElementsAre("SR2_SAVE.DAT.2.trashinfo"));
    }
}

// The folders made for the trash are the user's alone, whatever the umask lets through.
TEST_F(Trash, TheFoldersItMakesAreTheUsersAlone)
{
    TempDir volume;
    const std::string save = files.Write("SR2_SAVE.DAT", "old save");
    fs::create_directory(volume.Path() + "/.Trash");
    ::chmod((volume.Path() + "/.Trash").c_str(), 01777);
    const std::string onVolume = volume.Write("SR2.CFG", "settings");
    const mode_t umask = ::umask(0);
    ASSERT_TRUE(files::PutInTrash(save, files::TrashWay::Move));
    {
        const ScopedValue<std::string> top(files::Faults().trashTopFolder, volume.Path());
        ASSERT_TRUE(files::PutInTrash(onVolume, files::TrashWay::Move));
    }
    ::umask(umask);
    const std::string shared = volume.Path() + "/.Trash/" + kUid;
    for (const std::string &folder : {DataHome(), HomeTrash(), HomeTrash() + "/files",
                                      HomeTrash() + "/info", shared, shared + "/files"}) {
        struct stat st = {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
}

// On a file system without hard links (FAT) the trash keeps a copy, and its info is written
// without a link.
TEST_F(Trash, WithoutHardLinksKeepsACopyWithItsInfo)
{
    const std::string save = files.Write("SR2_SAVE.DAT", "old save");
    const ScopedValue<bool> fat(files::Faults().noHardLinks, true);
    ASSERT_TRUE(files::PutInTrash(save, files::TrashWay::KeepOriginal));
    EXPECT_EQ(TempDir::ReadFile(save), "old save");
    EXPECT_EQ(TempDir::ReadFile(HomeTrash() + "/files/SR2_SAVE.DAT"), "old save");
    EXPECT_NE(InodeOf(HomeTrash() + "/files/SR2_SAVE.DAT"), InodeOf(save));
    EXPECT_THAT(TempDir::NamesIn(HomeTrash() + "/info"), ElementsAre("SR2_SAVE.DAT.trashinfo"));
}

// The top of a volume is the last folder above a path on its file system.
TEST(TopFolder, IsTheLastFolderOnTheSameFileSystem)
{
    EXPECT_EQ(files::TopFolderOf("/proc/self/status"), "/proc");
    EXPECT_EQ(files::TopFolderOf("/"), "/");
}

} // namespace
