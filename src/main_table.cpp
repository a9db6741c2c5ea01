// The main window's replay table: its window opened once, given each list's names as they are
// read, and a replay chosen there shown in its list.
#include "main.h"
#include "replay_table.h"
#include "vcl/FileCtrl.h"
#include "vcl/IniFiles.h"

#include <QWindow>

void TForm1::mViewReplayTableClick(TObject *)
{
    if (FReplayTable) {
        FReplayTable->raise();
        FReplayTable->activateWindow();
        return;
    }
    FReplayTable = new TReplayTable(this);
    FReplayTable->setAttribute(Qt::WA_DeleteOnClose);
    if (!FReplayTableState)
        FReplayTableState = TReplayTableState::Read(TIniFile(FSettings.file));
    FReplayTable->SetState(*FReplayTableState);
    connect(FReplayTable, &TReplayTable::Closing, this,
            [this](const TReplayTableState &state) { FReplayTableState = state; });
    for (const auto &[list, side] : {std::pair{FileListBox1, TReplaySide::Sr2Folder},
                                     std::pair{FileListBox2, TReplaySide::TmpFolder}}) {
        const auto follow = [this, list, side] {
            FReplayTable->Rows()->SetFolder(side, list->Directory(), list->Items());
        };
        follow();
        connect(list, &TFileListBox::ItemsRead, FReplayTable, follow);
    }
    connect(FReplayTable, &TReplayTable::ReplayChosen, this, &TForm1::ShowReplayOfTable);
    FReplayTable->show();
    // A window of its own, not one kept above the main window: a replay chosen there brings
    // the main window in front of it.
    FReplayTable->windowHandle()->setTransientParent(nullptr);
}

void TForm1::ShowReplayOfTable(TReplaySide side, const std::string &name)
{
    TFileListBox *list = side == TReplaySide::Sr2Folder ? FileListBox1 : FileListBox2;
    const size_t row = list->Items().RowOf(name);
    if (row == list->Items().size())
        return; // gone from the folder since
    list->SetItemIndex(int(row));
    list->scrollTo(list->model()->index(int(row), 0));
    RunHandler([&] {
        if (side == TReplaySide::Sr2Folder)
            FileListBox1Click(list);
        else
            FileListBox2Click(list);
    });
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
