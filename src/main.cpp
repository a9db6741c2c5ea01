// The main window TForm1: start-up, closing and the settings file (the start-up routine of the
// program is in mokeran.cpp; the window is built in main_layout.cpp).
#include "main.h"

#include "about.h"
#include "file_notices.h"
#include "os/drives.h"
#include "os/file_writes.h"
#include "os/files.h"
#include "os/game_folder.h"
#include "os/paths.h"
#include "os/sweep.h"
#include "replay_table.h"
#include "vcl/Buttons.h"
#include "vcl/FileCtrl.h"
#include "vcl/IniFiles.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "win/winuser.h"

#include <QAction>
#include <QCoreApplication>
#include <set>

TForm1 *Form1 = nullptr;
std::vector<std::string> TForm1::StartFolders;

void TForm1::FormCreate(TObject *)
{
    LoadSettings();
    if (FSr2Dir.empty())
        FSr2Dir = DefaultSr2Folder();
    if (FTmpDir.empty())
        FTmpDir = FSettings.defaultFolder;
    FSr2DirUnreachable = !EnterStartFolder(FileListBox1, 0, FSr2Dir, Label27);
    FTmpDirUnreachable = !EnterStartFolder(FileListBox2, 1, FTmpDir, Label28);
    // What a crash left beside the player's files is cleared away, and a replay it had hidden
    // shows in its list.
    for (const std::string &folder :
         std::set{FileListBox1->Directory(), FileListBox2->Directory(), SettingsFolder()})
        ClearCrashLeftovers(folder);
    ReportFileNotices();
    for (TFileListBox *list : {FileListBox1, FileListBox2}) {
        if (list->HoldsFilesOfOurs())
            RunHandler([list] { list->Update(); });
    }

    SwitchTransferCommandsOff();
    FImported = false;
    FBackedUp = false;
    for (const TDetailLabels &panel : {Sr2Values, TmpValues}) {
        for (QLabel *value : panel.All())
            SetCaption(value, QString());
    }
}

void TForm1::FormCloseQuery(TObject *, bool &CanClose)
{
    if (FImported && !FBackedUp &&
        Application->MessageBox(
            QCoreApplication::translate(
                "mokeran", "リプレイをインポートしましたが、セーブデータのバックアップを行って"
                           "いません。\r\nこのまま終了しますか？"),
            QCoreApplication::translate("mokeran", "警告"), MB_YESNO | MB_ICONWARNING) == IDNO)
        CanClose = false;
}

void TForm1::FormClose(TObject *)
{
    // A stored folder that could not be entered stays stored (a stick not plugged in, say),
    // unless the user chose another one for its list.
    if (!FSr2DirUnreachable)
        FSr2Dir = FileListBox1->Directory();
    if (!FTmpDirUnreachable)
        FTmpDir = FileListBox2->Directory();
    SaveSettings();
}

bool TForm1::EnterStartFolder(TFileListBox *list, size_t given, const std::string &stored,
                              QLabel *label)
{
    // A folder given for this run that cannot be entered is reported as a stored one is, and
    // the list starts as it would have.
    if (given < StartFolders.size() && EnterStoredFolder(list, StartFolders[given], label))
        return true;
    return EnterStoredFolder(list, stored, label);
}

bool TForm1::EnterStoredFolder(TFileListBox *list, const std::string &folder, QLabel *label)
{
    bool entered = false;
    // A folder that cannot be entered is reported and start-up goes on: the list shows the
    // working folder, which its label then shows, and the other list still gets its own.
    RunHandler([&] {
        list->SetDirectory(folder);
        entered = true;
    });
    if (!entered)
        list->ShowWorkingFolder();
    SetCaption(label, paths::DisplayText(entered ? folder : list->Directory()));
    return entered;
}

void TForm1::mFileAboutClick(TObject *)
{
    frmAbout->ShowModal();
}

void TForm1::mFileExitClick(TObject *)
{
    Close();
}

void TForm1::LoadSettings()
{
    // Worked out once: an update that replaces the executable while it runs must not move the
    // settings elsewhere.
    FSettings = LocateSettings(Application->ExeName());
    const TIniFile ini(FSettings.file);
    SetTop(ini.ReadInteger("Form", "Top", 0));
    SetLeft(ini.ReadInteger("Form", "Left", 0));
    FSr2Dir = ini.ReadString("Config", "Sr2Dir", "");
    FTmpDir = ini.ReadString("Config", "TmpDir", "");
}

std::string TForm1::DefaultSr2Folder() const
{
    // A portable copy starts on its own folder, where the player put it beside the game.
    if (!FSettings.inConfigFolder)
        return FSettings.defaultFolder;
    // One budget for finding the prefixes and searching them: a start-up never waits on a
    // large home.
    const auto deadline = std::chrono::steady_clock::now() + files::kGameFolderBudget;
    std::vector<std::string> drives;
    for (const TDrive &drive : WineDrives(deadline))
        drives.push_back(drive.path);
    const std::string found = files::FindGameFolder(drives, deadline);
    return found.empty() ? FSettings.defaultFolder : found;
}

void TForm1::SaveSettings()
{
    TIniFile ini(FSettings.file);
    // The folder under the configuration folder is made at the first close. A portable copy's
    // own folder is never made again: deleted while the program ran, it is reported missing.
    const std::string folder = paths::FolderOf(ini.FileName());
    if (FSettings.inConfigFolder && !files::MakeFolders(folder))
        throw EIniFileException(ini.FileName(),
                                {Substituted(Translated(QT_TRANSLATE_NOOP(
                                                 "mokeran", "フォルダ「%1」を作成できません。")),
                                             folder) +
                                 SysErrorMessage(errno)});
    ClearCrashLeftovers(SettingsFolder());
    ReportFileNotices();
    // Every value that can be written is, so that one bad value loses no other.
    std::vector<std::string> failures;
    const auto write = [&](auto &&writeOne) {
        try {
            writeOne();
        } catch (const EIniFileException &e) {
            failures.insert(failures.end(), e.Failures.begin(), e.Failures.end());
        }
    };
    write([&] { ini.WriteInteger("Form", "Top", Top()); });
    write([&] { ini.WriteInteger("Form", "Left", Left()); });
    write([&] { ini.WriteString("Config", "Sr2Dir", FSr2Dir); });
    write([&] { ini.WriteString("Config", "TmpDir", FTmpDir); });
    // The replay table's section only once its window has been opened: else it stays as it is.
    if (FReplayTable)
        FReplayTableState = FReplayTable->State();
    if (FReplayTableState) {
        for (const auto &[key, value] : FReplayTableState->Values())
            write([&] { ini.WriteString(TReplayTableState::kSection, key, value); });
    }
    for (const QString &notice : TakeFileNotices())
        failures.push_back(notice.toStdString());
    if (!failures.empty())
        throw EIniFileException(ini.FileName(), failures);
}

void TForm1::ClearCrashLeftovers(const std::string &folder) const
{
    // A list's folder holds thousands of replays and is read often: it is swept only when its
    // last reading found files of ours.
    for (const TFileListBox *list : {FileListBox1, FileListBox2}) {
        if (list->Directory() == folder && !list->HoldsFilesOfOurs())
            return;
    }
    files::SweepFolder(folder);
}

std::string TForm1::SettingsFolder() const
{
    return paths::FolderOf(files::FollowLinks(FSettings.file)); // where its rewrite is written
}

void TForm1::SetImportEnabled(bool enabled)
{
    btnImport->setEnabled(enabled);
    mFileImport->setEnabled(enabled);
}

void TForm1::SwitchTransferCommandsOff()
{
    btnImport->setEnabled(false);
    btnExport->setEnabled(false);
    mFileImport->setEnabled(false);
    mFileExport->setEnabled(false);
}

void TForm1::SetExportEnabled(bool enabled)
{
    btnExport->setEnabled(enabled);
    mFileExport->setEnabled(enabled);
}

bool TForm1::Confirm(const QString &question, unsigned flags)
{
    return Application->MessageBox(question, QCoreApplication::translate("mokeran", "確認"),
                                   MB_YESNO | flags) == IDYES;
}
