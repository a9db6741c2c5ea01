/*
 * Checks the lookup of names regardless of case, and the probe that tells why a folder takes no
 * files. The read-only case needs a real read-only mount, so it runs in a forked child with its
 * own mount namespace, and the child's exit code carries the verdict back: 0 for success, 1 for
 * failure, 77 for a machine that does not allow it.
 */
#include "TempDir.h"
#include "os/files.h"
#include "win/fileapi.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ::testing::Optional;

TEST(FindIgnoringCase, ExactNameFirstElseTheLowestOfAnyCase)
{
    TempDir dir;
    dir.Write("sr2.cfg", "");
    dir.Write("Sr2.Cfg", "");
    // With no exact match, the lowest name in byte order wins: "S" is 0x53 and "s" is 0x73, so
    // Sr2.Cfg comes before sr2.cfg.
    EXPECT_THAT(files::FindIgnoringCase(dir.Path(), "SR2.CFG"), Optional(std::string("Sr2.Cfg")));
    dir.Write("SR2.CFG", "");
    EXPECT_THAT(files::FindIgnoringCase(dir.Path(), "SR2.CFG"), Optional(std::string("SR2.CFG")));
    // The whole name must match, so one that is a letter short finds nothing.
    EXPECT_EQ(files::FindIgnoringCase(dir.Path(), "SR2.CF"), std::nullopt);
    EXPECT_EQ(files::FindIgnoringCase(dir.File("gone"), "SR2.CFG"), std::nullopt);
}

TEST(FolderWriteError, TellsAFolderGoneFromOneThatTakesFiles)
{
    TempDir dir;
    dir.Write("file", "");
    // Zero means the folder takes files; otherwise the result is the errno value that says why
    // not.
    EXPECT_EQ(files::FolderWriteError(dir.Path()), 0);
    EXPECT_EQ(files::FolderWriteError(dir.File("gone")), ENOENT);
    EXPECT_EQ(files::FolderWriteError(dir.File("file")), ENOTDIR);
}

// In a child with a mount namespace of its own: `folder` becomes a read-only file system
// holding a replay. Exits 77 where the machine allows no such thing.
void MountReadOnlyWithAReplay(const std::string &folder)
{
    // The mounts are made private first, so the tmpfs does not spread to the namespace the child
    // came from.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, nullptr) != 0)
        ::_exit(77);
    // Written before the remount, after which nothing can be added.
    TempDir::WriteFile(folder + "/a.sr2", "on a disc");
    if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        ::_exit(77);
}

// Runs `check` in such a child; its exit code.
int InChild(const std::function<bool()> &check)
{
    const pid_t child = ::fork();
    // _exit ends the child without running destructors or exit handlers, which belong to the
    // parent's copy of the test.
    if (child == 0)
        ::_exit(check() ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal gives -1, which is neither success nor the skip code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A move into, or out of, a folder on a read-only disk fails with EROFS and changes nothing,
// and the folder's probe names the cause.
TEST(FolderWriteError, ReadOnlyFileSystemOnEitherSideOfAMove)
{
    TempDir dir;
    const std::string readOnly = dir.File("disc");
    const std::string writable = dir.File("here");
    fs::create_directory(readOnly);
    fs::create_directory(writable);
    TempDir::WriteFile(writable + "/b.sr2", "mine");
    const int result = InChild([&] {
        MountReadOnlyWithAReplay(readOnly);
        const bool into = !MoveFileA((writable + "/b.sr2").c_str(), (readOnly + "/b.sr2").c_str());
        // Saved at once, because the next move overwrites errno.
        const int intoError = errno;
        const bool outOf = !MoveFileA((readOnly + "/a.sr2").c_str(), (writable + "/a.sr2").c_str());
        const int outOfError = errno;
        const bool ok = into && intoError == EROFS && outOf && outOfError == EROFS &&
                        files::FolderWriteError(readOnly) == EROFS &&
                        files::FolderWriteError(writable) == 0 && fs::exists(readOnly + "/a.sr2") &&
                        fs::exists(writable + "/b.sr2") && !fs::exists(writable + "/a.sr2") &&
                        TempDir::NamesIn(writable).size() == 1;
        // A failed expectation in the child would not reach the parent's results, so the causes
        // are printed here.
        if (!ok)
            std::fprintf(stderr, "into: %s, out of: %s\n", std::strerror(intoError),
                         std::strerror(outOfError));
        return ok;
    });
    if (result == 77)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, 0);
}

} // namespace
