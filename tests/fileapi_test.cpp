#include "TempDir.h"
#include "win/fileapi.h"
#include "win/files.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Resets the fault seams whatever a test did.
class MoveFile : public testing::Test
{
protected:
    void TearDown() override { files::Faults() = {}; }

    static bool Move(const std::string &from, const std::string &to)
    {
        return MoveFileA(from.c_str(), to.c_str()) != FALSE;
    }

    static size_t EntriesIn(const std::string &folder)
    {
        return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    TempDir source;
    TempDir target;
};

TEST_F(MoveFile, MovesWithinOneFileSystem)
{
    const std::string from = source.Write("\x83\x65.sr2", "replay");
    EXPECT_TRUE(Move(from, target.File("\x83\x65.sr2")));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(target.Read("\x83\x65.sr2"), "replay");
}

TEST_F(MoveFile, NeverReplacesAndFailuresChangeNothing)
{
    const std::string from = source.Write("a.sr2", "mine");
    target.Write("a.sr2", "theirs");
    EXPECT_FALSE(Move(from, target.File("a.sr2")));
    EXPECT_FALSE(Move(from, from)); // onto itself
    EXPECT_FALSE(Move(source.File("gone.sr2"), target.File("gone.sr2")));
    EXPECT_FALSE(Move(from, target.File("no-folder/a.sr2")));
    EXPECT_EQ(source.Read("a.sr2"), "mine");
    EXPECT_EQ(target.Read("a.sr2"), "theirs");
}

TEST_F(MoveFile, CopyPathKeepsContentModeAndTimeAndLeavesNoTemporaryFile)
{
    files::Faults().forceCopy = true;
    const std::string content(200000, 'r');
    const std::string from = source.Write("a.sr2", content);
    fs::permissions(from, fs::perms::owner_read | fs::perms::group_read);
    const auto time = fs::file_time_type::clock::now() - std::chrono::hours(48);
    fs::last_write_time(from, time);

    EXPECT_TRUE(Move(from, target.File("a.sr2")));
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(target.Read("a.sr2"), content);
    EXPECT_EQ(fs::status(target.File("a.sr2")).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(fs::last_write_time(target.File("a.sr2")), time);
    EXPECT_EQ(EntriesIn(target.Path()), 1u);

    const std::string other = source.Write("b.sr2", "mine");
    target.Write("b.sr2", "theirs");
    EXPECT_FALSE(Move(other, target.File("b.sr2")));
    EXPECT_EQ(source.Read("b.sr2"), "mine");
    EXPECT_EQ(target.Read("b.sr2"), "theirs");
}

TEST_F(MoveFile, FailureInTheMiddleOfACopyLeavesTheSourceWholeAndNoPartialFile)
{
    files::Faults().forceCopy = true;
    files::Faults().failAfterBytes = 70000;
    const std::string content(200000, 'r');
    const std::string from = source.Write("a.sr2", content);
    EXPECT_FALSE(Move(from, target.File("a.sr2")));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(source.Read("a.sr2"), content);
    EXPECT_EQ(EntriesIn(target.Path()), 0u);
}

TEST_F(MoveFile, MovesAcrossFileSystemsForReal)
{
    if (!fs::is_directory("/dev/shm"))
        GTEST_SKIP() << "no /dev/shm";
    const std::string local = fs::absolute("move-across-test").string();
    fs::create_directory(local);
    struct stat shm = {}, here = {};
    ::stat("/dev/shm", &shm);
    ::stat(local.c_str(), &here);
    if (shm.st_dev == here.st_dev) {
        fs::remove_all(local);
        GTEST_SKIP() << "/dev/shm and the build tree share a file system";
    }
    const std::string content(100000, 'x');
    const std::string shmFile = "/dev/shm/mokeran-move-test.sr2";
    std::ofstream(shmFile, std::ios::binary) << content;

    EXPECT_TRUE(Move(shmFile, local + "/a.sr2"));
    EXPECT_FALSE(fs::exists(shmFile));
    EXPECT_TRUE(Move(local + "/a.sr2", shmFile));
    EXPECT_EQ(EntriesIn(local), 0u);
    std::ifstream in(shmFile, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
    fs::remove(shmFile);
    fs::remove_all(local);
}

} // namespace
