// The main window's folder commands: choosing the SR2 folder or the temporary folder.
#include "FolderDialog.h"
#include "main.h"
#include "os/paths.h"
#include "vcl/FileCtrl.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <QCoreApplication>

void TForm1::mFileSr2FolderClick(TObject *)
{
    ChooseFolder(QT_TRANSLATE_NOOP("mokeran", "セガラリー２フォルダの選択"), FileListBox1, Label27,
                 FSr2DirUnreachable);
}

void TForm1::mFileTmpFolderClick(TObject *)
{
    ChooseFolder(QT_TRANSLATE_NOOP("mokeran", "一時フォルダの選択"), FileListBox2, Label28,
                 FTmpDirUnreachable);
}

void TForm1::ChooseFolder(const char *title, TFileListBox *list, QLabel *label, bool &unreachable)
{
    FolderDialog1->Title = Translated(title);
    const std::string shown = list->Directory();
    FolderDialog1->Folder = shown;
    if (!FolderDialog1->Execute())
        return;
    list->SetDirectory(FolderDialog1->Folder); // a folder it cannot enter ends the command here
    // OK on what the list already shows (the virtual root gives no folder) chooses nothing, so
    // a stored folder that could not be entered stays stored.
    if (list->Directory() != shown)
        unreachable = false;
    SetCaption(label, paths::DisplayText(FolderDialog1->Folder));
}
