/*
 * Fills the replay table from a real folder and reads the result back by name. Show returns once
 * no row is left unread, so the lookups that follow see finished cells. ShownNames walks the
 * display order, while RowOf and Cell use the row model, whose row numbers must not be mixed with
 * displayed positions.
 */
#include "ReplayTableFixture.h"

#include "vcl/FileCtrl.h"

#include <QTest>
#include <gtest/gtest.h>

void ReplayTable::Show(TReplaySide side)
{
    TFileListBox list("*.sr2");
    list.SetDirectory(folder.Path());
    table.Rows()->SetFolder(side, folder.Path(), list.Items());
    // A timeout leaves only this function; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.Rows()->Unread() == 0; }, kPatienceMs));
}

std::vector<std::string> ReplayTable::ShownNames() const
{
    std::vector<std::string> names;
    const TReplayOrder &order = *table.Order();
    for (int row = 0; row < order.rowCount(); ++row)
        names.push_back(order.index(row, TReplayRows::Name).data().toString().toStdString());
    return names;
}

int ReplayTable::RowOf(const std::string &name) const
{
    const TReplayRows &rows = *table.Rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.Row(row).name == name)
            return row;
    }
    return -1;
}

QString ReplayTable::Cell(const std::string &name, int column) const
{
    const int row = RowOf(name);
    if (row < 0) {
        ADD_FAILURE() << name << " is not in the table";
        return {};
    }
    return table.Rows()->index(row, column).data().toString();
}
