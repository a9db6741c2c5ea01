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

} // namespace

void TForm1::btnBackupClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    QString result;
    if (!Confirm(QStringLiteral("セーブデータ・設定データをバックアップしますか？"),
                 MB_ICONQUESTION))
        return;
    if (FileExists(folder + kSaveFiles[0].backup) &&
        !Confirm(QStringLiteral("既存のバックアップを置き換えますか？\r\n"
                                "(「いいえ」の場合は、バックアップされません。)"),
                 MB_ICONWARNING))
        return;
    for (const TSaveFile &file : kSaveFiles) {
        if (CopyFileA((folder + file.game).c_str(), (folder + file.backup).c_str(), FALSE))
            result += QString::fromLatin1(file.entry);
    }
    // Nothing copied is no backup: say so, and the exit reminder still stands.
    if (result.isEmpty()) {
        Application->MessageBox(
            QStringLiteral("セーブデータ・設定データを1つもバックアップできませんでした。"),
            QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
        return;
    }
    Application->MessageBox(result + QStringLiteral("をバックアップしました。"),
                            QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
    FBackedUp = true;
}

void TForm1::btnRestoreClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    QString result;
    if (!FileExists(folder + kSaveFiles[0].backup)) {
        Application->MessageBox(QStringLiteral("バックアップされていません。"),
                                QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirm(QStringLiteral("セーブデータ・設定データをリストアしますか？"), MB_ICONQUESTION))
        return;
    bool restored[std::size(kSaveFiles)] = {};
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        const TSaveFile &file = kSaveFiles[i];
        restored[i] =
            CopyFileA((folder + file.backup).c_str(), (folder + file.game).c_str(), FALSE);
        if (restored[i])
            result += QString::fromLatin1(file.entry);
    }
    if (result.isEmpty()) {
        Application->MessageBox(
            QStringLiteral("セーブデータ・設定データを1つもリストアできませんでした。"),
            QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
        return;
    }
    Application->MessageBox(result + QStringLiteral("をリストアしました。"), QStringLiteral("情報"),
                            MB_OK | MB_ICONINFORMATION);
    FBackedUp = true;
    if (!Confirm(QStringLiteral("古いバックアップを削除しますか？"), MB_ICONQUESTION))
        return;
    // Only backups whose copy back succeeded; the others may be the only copies left.
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        if (restored[i])
            DeleteFileA((folder + kSaveFiles[i].backup).c_str());
    }
}
