// The main window's replay commands: the detail panels filled by a click in a list, Import,
// Export and Refresh.
#include "main.h"
#include "os/cp932.h"
#include "os/paths.h"
#include "replay.h"
#include "vcl/FileCtrl.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "win/fileapi.h"
#include "win/winuser.h"

void TForm1::FileListBox1Click(TObject *)
{
    if (FileListBox1->ItemIndex() >= 0)
        SetExportEnabled(true);
    ShowReplayHeader(*FileListBox1, {Label4, Label5, Label6, Label20, Label21},
                     TReplaySide::Sr2Folder);
}

void TForm1::FileListBox2Click(TObject *)
{
    if (FileListBox2->ItemIndex() >= 0)
        SetImportEnabled(true);
    ShowReplayHeader(*FileListBox2, {Label10, Label11, Label12, Label23, Label24},
                     TReplaySide::TmpFolder);
}

void TForm1::ShowReplayHeader(const TFileListBox &list, const TDetailLabels &labels,
                              TReplaySide side)
{
    const std::string path = list.FileName();
    if (path.empty()) // no current item, or a Ctrl-click unselected it
        return;
    const ReplayHeader header = ReadReplayHeader(path);
    SetCaption(labels.mode, ModeName(header.GameMode));
    SetCaption(labels.secondLine, SecondLine(header));
    SetCaption(labels.driver, DecodeCp932(header.DriverName));
    SetCaption(labels.time, TimeText(header.TimeMs));
    SetCaption(labels.car, CarName(header.CarNumber, side));
}

void TForm1::btnImportClick(TObject *)
{
    Transfer(*FileListBox2, *FileListBox1, QStringLiteral("をインポートできません！"), &FImported);
}

void TForm1::btnExportClick(TObject *)
{
    Transfer(*FileListBox1, *FileListBox2, QStringLiteral("をエクスポートできません！"), nullptr);
}

void TForm1::btnRefreshClick(TObject *)
{
    RefreshLists();
}

void TForm1::Transfer(const TFileListBox &source, const TFileListBox &destination,
                      const QString &failureWords, bool *moved)
{
    if (source.ItemIndex() == -1)
        return;
    // The lists are re-read only after the loop, so the rows stay valid.
    for (const int row : source.SelectedRows()) {
        const std::string_view name = source.Items()[size_t(row)];
        const std::string from = paths::Join(source.Directory(), name);
        const std::string to = paths::Join(destination.Directory(), name);
        if (MoveFileA(from.c_str(), to.c_str())) {
            if (moved)
                *moved = true;
        } else if (!DirectoryExists(destination.Directory())) {
            // Said once, not once per replay: the rest stay where they are.
            Application->MessageBox(QStringLiteral("フォルダ「%1」が見つかりません。")
                                        .arg(paths::DisplayText(destination.Directory())),
                                    QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
            break;
        } else {
            Application->MessageBox(paths::DisplayText(name) + failureWords, QStringLiteral("警告"),
                                    MB_OK | MB_ICONWARNING);
        }
    }
    RefreshLists();
}

void TForm1::RefreshLists()
{
    // Each list on its own: one that cannot be re-read is reported and the other still is.
    RunHandler([this] { FileListBox1->Update(); });
    RunHandler([this] { FileListBox2->Update(); });
    SwitchTransferCommandsOff();
}
