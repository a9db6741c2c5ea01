// The files of our own that stand beside a player's files for a moment: a temporary being
// written (".mokeran-XXXXXX") and a file moved aside to be checked before it is removed
// (".mokeran-XXXXXX.<its name>"). Their names, and the notices of those that could not be
// cleared away or put back under their names; each is locked while it is in use (files.h),
// so that a sweep can tell a file left by a crash from one at work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// A hidden name for a new temporary, random, not yet checked to be free.
std::string TemporaryName();

// A hidden name under which the file `name` is moved aside, random, not yet checked to be free.
std::string AsideName(std::string_view name);

// What a hidden name of ours stands for: a temporary (no original) or a file moved aside
// (its original name). Nothing for a name that is not ours.
struct OwnName
{
    std::optional<std::string_view> original;
};
std::optional<OwnName> ParseOwnName(std::string_view name);

// The visible name under which a file moved aside from `path` is kept when a new file has
// taken its name: `path` with ".mokeran-kept" appended, numbered from the second on.
std::string KeptName(const std::string &path, int number);

// What the user must be told beyond an operation's success or failure.
struct Notice
{
    enum class Kind
    {
        Kept, // a file could not go back under its name: it stands under `keptAs`
        Left  // a file of ours could not be removed (`error`) and stands at `path`
    };
    Kind kind;
    std::string path;
    std::string keptAs;
    int error = 0;
};
void Notify(Notice notice);
// The notices given on this thread since the last call, oldest first.
std::vector<Notice> TakeNotices();

} // namespace files
