// The main window's save-data commands: Backup and Restore of the game's three files.
#include "main.h"
#include "vcl/FileCtrl.h"
#include "win/fileapi.h"
#include "win/winuser.h"

#include <iterator>

namespace {

// The game's save and settings files in the SR2 folder, each with its backup beside it, in
// the order they are copied.
struct TSaveFile
{
    const char *game;
    const char *backup;
    const char *entry; // in the result message
};
constexpr TSaveFile kSaveFiles[] = {
    {"/SR2.CFG", "/SR2.CFG.BAK.MOKRN", "[ SR2.CFG ]"},
    {"/SR2_SAVE.DAT", "/SR2_SAVE.DAT.BAK.MOKRN", "[ SR2_SAVE.DAT ]"},
    {"/SG_RALLY2CAR", "/SG_RALLY2CAR.BAK.MOKRN", "[ SG_RALLY2CAR ]"},
};

using TCopied = bool[std::size(kSaveFiles)];

// Copies each file in order, game file to backup or back, replacing the target. Marks which
// copies succeeded and returns the result list of their entries, run together.
QString CopySaveFiles(const std::string &folder, bool toBackup, TCopied &copied)
{
    QString result;
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        const std::string game = folder + kSaveFiles[i].game;
        const std::string backup = folder + kSaveFiles[i].backup;
        const std::string &from = toBackup ? game : backup;
        const std::string &to = toBackup ? backup : game;
        copied[i] = CopyFileA(from.c_str(), to.c_str(), FALSE);
        if (copied[i])
            result += QString::fromLatin1(kSaveFiles[i].entry);
    }
    return result;
}

// Shows the result list with `doneWords`; when nothing was copied, a warning instead, since
// that is no backup or restore at all. True when something was copied.
bool ReportCopies(const QString &result, const QString &doneWords, const QString &nothingText)
{
    if (result.isEmpty()) {
        Application->MessageBox(nothingText, QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
        return false;
    }
    Application->MessageBox(result + doneWords, QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
    return true;
}

} // namespace

void TForm1::btnBackupClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    if (!Confirm(QStringLiteral("セーブデータ・設定データをバックアップしますか？"),
                 MB_ICONQUESTION))
        return;
    if (FileExists(folder + kSaveFiles[0].backup) &&
        !Confirm(QStringLiteral("既存のバックアップを置き換えますか？\r\n"
                                "(「いいえ」の場合は、バックアップされません。)"),
                 MB_ICONWARNING))
        return;
    TCopied copied = {};
    const QString result = CopySaveFiles(folder, true, copied);
    if (ReportCopies(
            result, QStringLiteral("をバックアップしました。"),
            QStringLiteral("セーブデータ・設定データを1つもバックアップできませんでした。")))
        FBackedUp = true;
}

void TForm1::btnRestoreClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    if (!FileExists(folder + kSaveFiles[0].backup)) {
        Application->MessageBox(QStringLiteral("バックアップされていません。"),
                                QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirm(QStringLiteral("セーブデータ・設定データをリストアしますか？"), MB_ICONQUESTION))
        return;
    TCopied restored = {};
    const QString result = CopySaveFiles(folder, false, restored);
    if (!ReportCopies(result, QStringLiteral("をリストアしました。"),
                      QStringLiteral("セーブデータ・設定データを1つもリストアできませんでした。")))
        return;
    FBackedUp = true;
    if (!Confirm(QStringLiteral("古いバックアップを削除しますか？"), MB_ICONQUESTION))
        return;
    // Only backups whose copy back succeeded; the others may be the only copies left.
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        if (restored[i])
            DeleteFileA((folder + kSaveFiles[i].backup).c_str());
    }
}
