// A new file written in a folder and named only once it is whole: unnamed (O_TMPFILE) where
// the file system has that, else under a hidden temporary name of ours; locked while it is
// written, so that a sweep after a crash can tell it from one at work. Each call fails with
// false and errno set; the seams of files.h apply.
#pragma once

#include <cstddef>
#include <string>

struct stat;

namespace files {

enum class Placement
{
    NoReplace, // a file already at the target makes the placing fail (EEXIST)
    Replace    // the file takes the place of one at the target in one step
};

// When what a step wrote is flushed to the disk: at once, or later by the caller, once for many
// files (a file's data before it is named, a folder's entries before a source is removed).
enum class Flush
{
    Now,
    Later
};

class TempFile
{
public:
    explicit TempFile(const std::string &folder);
    // Removes the hidden name unless the file was placed; a notice tells when it cannot.
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    bool IsOpen() const { return FFd >= 0; }
    int Fd() const { return FFd; }

    bool Write(const char *data, size_t size);
    // Writes what the open file `sourceFd` holds, then gives the file `source`'s times and
    // mode (see Finish).
    bool CopyFrom(int sourceFd, const struct stat &source, Flush flush = Flush::Now);
    // Gives the file the permission bits of `like` (or those of a new file), and the owner when
    // root rewrites another user's file, and flushes it. A file system that keeps no
    // permission bits is no failure.
    bool Finish(const struct stat *like, Flush flush = Flush::Now);
    // Gives the finished file the name `target`, flushing the entry of its folder; when that
    // flush fails, the file has the name all the same (it may not keep it at a power cut).
    bool Place(const std::string &target, Placement placement, Flush folder = Flush::Now);

private:
    void Create(const std::string &folder);
    std::string FdPath() const;
    bool NameHidden(const std::string &folder);
    bool RenameOver(const std::string &target);

    std::string FPath; // the hidden name, while the file has one
    int FFd = -1;
    size_t FWritten = 0;
    bool FNamed = false;
};

} // namespace files
