/*
 * A queue of folders, seeded with the drives, is worked off from the front while subfolders join
 * at the back, which gives the level-by-level order. Each folder read may yield one candidate, and
 * the best so far is kept in FBest. Finding one does not end the search, since a deeper folder may
 * hold a later save; it ends when the queue is empty or the time is up. The clock is passed in as
 * a function, and the deadline overload merely supplies one.
 */
#include "os/game_folder.h"

#include "os/paths.h"

#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

// How many entries of a folder are read between two looks at the clock.
constexpr size_t kEntriesBetweenClocks = 256;

struct TFolderToRead
{
    std::string path;
    int depth; // levels below its drive
};

// A game's folder found, and how recent its files are.
struct TGameFolder
{
    std::string path;
    bool hasSave = false;
    timespec changed = {};

    // Whether it is the one to start on rather than `other`: a save before settings alone,
    // then the later change.
    bool Beats(const TGameFolder &other) const
    {
        // Having a save outweighs any time: a save changed at second 100 beats settings changed at
        // second 900. Times count only between two of the same sort, with nanoseconds deciding
        // within one second.
        if (hasSave != other.hasSave)
            return hasSave;
        return changed.tv_sec != other.changed.tv_sec ? changed.tv_sec > other.changed.tv_sec
                                                      : changed.tv_nsec > other.changed.tv_nsec;
    }
};

struct TDirCloser
{
    void operator()(DIR *dir) const { ::closedir(dir); }
};

// Good for one Run: the queue is filled by the constructor and used up by the search.
class TGameFolderSearch
{
public:
    explicit TGameFolderSearch(const std::vector<std::string> &drives)
    {
        for (const std::string &drive : drives)
            FToRead.push_back({drive, 0});
    }

    std::string Run(const std::function<bool()> &timeIsUp)
    {
        while (!FToRead.empty() && !timeIsUp()) {
            const TFolderToRead folder = std::move(FToRead.front());
            FToRead.pop_front();
            Read(folder, timeIsUp);
        }
        return FBest.path;
    }

private:
    // Reads one folder, until its time is up: a folder of 100,000 entries takes longer than
    // the whole search may.
    void Read(const TFolderToRead &folder, const std::function<bool()> &timeIsUp)
    {
        // O_NOFOLLOW also covers a folder replaced by a link after it was queued, and a drive path
        // that is itself a link. A folder that cannot be opened is passed over without ending the
        // search.
        const int fd = ::open(folder.path.c_str(),
                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            return;
        // From here the stream owns the descriptor and closes it; only when fdopendir fails is it
        // still ours to close.
        const std::unique_ptr<DIR, TDirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            return;
        }
        TGameFolder found{folder.path};
        bool isGameFolder = false;
        // Counting from 1 puts the first look at the clock at entry 256, as Run has just asked
        // before this folder.
        for (size_t entries = 1; const dirent *entry = ::readdir(dir.get()); ++entries) {
            if (entries % kEntriesBetweenClocks == 0 && timeIsUp())
                break;
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            const bool isSave = paths::SameFolded(name, "SR2_SAVE.DAT");
            const bool isGameFile = isSave || paths::SameFolded(name, "SR2.CFG");
            unsigned char type = entry->d_type;
            struct stat st = {};
            // A game file needs its status for the time even when its type is known; other entries
            // need it only where readdir gives no type.
            if (type == DT_UNKNOWN || isGameFile) {
                if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                // The status is of the link itself, so a link becomes DT_UNKNOWN and matches
                // neither branch below.
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            // Folders at depth 6 are still read, but theirs are not queued.
            if (type == DT_DIR && folder.depth < kGameFolderDepth) {
                FToRead.push_back({paths::Join(folder.path, name), folder.depth + 1});
            } else if (type == DT_REG && isGameFile) {
                // A save replaces settings found earlier, and settings never replace a save, so
                // the order of the two in the folder does not matter.
                if (isSave || !found.hasSave)
                    found = {folder.path, isSave, st.st_mtim};
                isGameFolder = true;
            }
        }
        // Reached after a break too. On equal times the folder found first stays, which is the
        // shallower one if their depths differ.
        if (isGameFolder && (FBest.path.empty() || found.Beats(FBest)))
            FBest = std::move(found);
    }

    std::deque<TFolderToRead> FToRead;
    TGameFolder FBest;
};

} // namespace

std::string FindGameFolder(const std::vector<std::string> &drives,
                           const std::function<bool()> &timeIsUp)
{
    return TGameFolderSearch(drives).Run(timeIsUp);
}

std::string FindGameFolder(const std::vector<std::string> &drives,
                           std::chrono::steady_clock::time_point deadline)
{
    return FindGameFolder(drives,
                          [deadline] { return std::chrono::steady_clock::now() >= deadline; });
}

} // namespace files
