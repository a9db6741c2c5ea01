// Clearing away what a crash of this program left in a folder.
#pragma once

#include <string>

namespace files {

// Removes the temporaries of ours in `folder` and puts each file we had moved aside back under
// its name (or, when a new file has taken it, under a kept name that a notice gives). Touches
// only regular files named as ours whose lock it can take, so never one at work, in this
// program or another copy of it. A folder that cannot be read is left alone.
void SweepFolder(const std::string &folder);

} // namespace files
