// Where the game keeps its save and settings files on this computer: a folder below a Wine
// prefix's C: drive holding SR2_SAVE.DAT or SR2.CFG (in any case). The drives are searched
// level by level all together, so that the shallow folders of every prefix come before the
// deep ones of any, and links are not followed (a prefix links the user's own folders in).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace files {

constexpr int kGameFolderDepth = 6; // folder levels below a drive
constexpr std::chrono::milliseconds kGameFolderBudget{300};

// Of the game's folders found below `drives` before `timeIsUp` (asked before each folder is
// read, and every few hundred entries of one) says so, the one whose save file changed last
// (its settings file where it has no save); empty when none was found. A folder whose reading
// the time cut short counts with what was read of it.
std::string FindGameFolder(const std::vector<std::string> &drives,
                           const std::function<bool()> &timeIsUp);

// The same, searching until `deadline` at most.
std::string FindGameFolder(const std::vector<std::string> &drives,
                           std::chrono::steady_clock::time_point deadline);

} // namespace files
