// The replay table's tests: a table and the folder it shows.
#pragma once

#include "AppFixture.h"
#include "TempDir.h"
#include "replay_table.h"

#include <string>
#include <vector>

inline constexpr int kPatienceMs = 10'000;

// A table on a folder of its own, each file read.
class ReplayTable : public AppFixture
{
protected:
    // The folder's replays in the table on `side`, each read.
    void Show(TReplaySide side = TReplaySide::Sr2Folder);

    // The names in the table's order, as shown.
    std::vector<std::string> ShownNames() const;

    QString Cell(const std::string &name, int column) const;
    // The row of the table's model that shows `name`, or -1.
    int RowOf(const std::string &name) const;

    TempDir folder;
    TReplayTable table{nullptr};
};
