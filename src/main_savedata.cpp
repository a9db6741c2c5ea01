// The main window's save-data commands: Backup and Restore of the game's three files.
#include "file_notices.h"
#include "main.h"
#include "os/file_writes.h"
#include "os/files.h"
#include "os/paths.h"
#include "os/trash.h"
#include "transfer_progress.h"
#include "vcl/FileCtrl.h"
#include "vcl/SysUtils.h"
#include "win/fileapi.h"
#include "win/winuser.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>
#include <cerrno>
#include <string_view>
#include <sys/stat.h>

namespace {

// The game's save and settings files in the SR2 folder, in the order they are copied, each
// with its backup beside it under its name and this suffix.
struct TSaveFile
{
    const char *game;
    const char *entry; // in the result message
};
constexpr TSaveFile kSaveFiles[] = {
    {"SR2.CFG", "[ SR2.CFG ]"},
    {"SR2_SAVE.DAT", "[ SR2_SAVE.DAT ]"},
    {"SG_RALLY2CAR", "[ SG_RALLY2CAR ]"},
};
constexpr std::string_view kBackupSuffix = ".BAK.MOKRN";
// After a backup's name: the game file a restore replaced, where no trash could take it.
constexpr std::string_view kBeforeRestoreSuffix = ".BEFORE-RESTORE";

std::string BackupName(std::string_view game)
{
    return std::string(game) + std::string(kBackupSuffix);
}

// One save file's game file and backup as they stand in the folder, whatever their case (Wine
// finds files so, and copies made by other tools change it). A backup missing is named after
// the game file's own spelling; a game file missing, after its backup's.
struct TSaveFileNames
{
    std::string game;
    std::string backup;
};
using TFolderNames = std::array<TSaveFileNames, std::size(kSaveFiles)>;

TFolderNames LocateSaveFiles(const std::string &folder)
{
    TFolderNames names;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string usual = kSaveFiles[i].game;
        const auto game = files::FindIgnoringCase(folder, usual);
        const auto backup = files::FindIgnoringCase(folder, BackupName(usual));
        names[i].game = game     ? *game
                        : backup ? backup->substr(0, backup->size() - kBackupSuffix.size())
                                 : usual;
        names[i].backup = backup ? *backup : BackupName(names[i].game);
    }
    return names;
}

// What one Backup or Restore did: which copies succeeded, their entries run together, and a
// line for each file that is there but could not be copied, with the system's reason.
struct TCopyOutcome
{
    bool copied[std::size(kSaveFiles)] = {};
    QString copiedEntries;
    QStringList failures;
    bool stopped = false; // by the user, before every file was copied

    bool AnyCopied() const { return !copiedEntries.isEmpty(); }
};

// Keeps the game file that a restore is about to replace: in the desktop's trash, or where no
// trash takes it as a copy beside it (replacing the one of the restore before). True when it
// is kept, or there is none; nothing is kept for a copy that cannot take place (no backup, a
// read-only game file), which then fails with its own reason.
bool KeepReplacedFile(const std::string &game, const std::string &backup)
{
    // The file the copy will replace, not a link that leads to it.
    const std::string replaced = files::FollowLinks(game);
    struct stat existing = {};
    if (!FileExists(game) || !FileExists(backup) || !files::MayReplace(replaced, existing))
        return true;
    return files::PutInTrash(replaced, files::TrashWay::KeepOriginal) ||
           CopyFileA(game.c_str(), (backup + std::string(kBeforeRestoreSuffix)).c_str(), FALSE);
}

// Copies each file in order, game file to backup or back, replacing the target, until the
// user stops it between two files. A file that is not there is no failure: the game makes
// them as it goes.
TCopyOutcome CopySaveFiles(const std::string &folder, const TFolderNames &names, bool toBackup,
                           const QString &failedWords, QWidget *window, const QString &command)
{
    TTransferProgress progress(window, command, int(names.size()));
    TCopyOutcome outcome;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string game = paths::Join(folder, names[i].game);
        const std::string backup = paths::Join(folder, names[i].backup);
        const std::string &from = toBackup ? game : backup;
        const std::string &to = toBackup ? backup : game;
        if (!progress.Next(paths::DisplayText(paths::NameOf(from)))) {
            outcome.stopped = true;
            break;
        }
        outcome.copied[i] = (toBackup || KeepReplacedFile(game, backup)) &&
                            CopyFileA(from.c_str(), to.c_str(), FALSE);
        const QString entry = QString::fromLatin1(kSaveFiles[i].entry);
        if (outcome.copied[i])
            outcome.copiedEntries += entry;
        else if (const int error = errno; error != ENOENT || FileExists(from))
            outcome.failures << entry + failedWords +
                                    QString::fromStdString(SysErrorMessage(error));
        outcome.failures += TakeFileNotices();
    }
    return outcome;
}

// Shows what was copied with `doneWords`. A warning instead when a file that is there could
// not be copied (it names each, and why) or when nothing was there to copy. True when every
// file that was there has been copied: not when the user stopped the copies.
bool ReportCopies(const TCopyOutcome &outcome, const QString &doneWords, const QString &nothingText)
{
    if (outcome.failures.isEmpty() && outcome.AnyCopied()) {
        Application->MessageBox(outcome.copiedEntries + doneWords,
                                QCoreApplication::translate("mokeran", "情報"),
                                MB_OK | MB_ICONINFORMATION);
        return !outcome.stopped;
    }
    if (outcome.stopped && outcome.failures.isEmpty())
        return false; // nothing copied, as the user asked
    QStringList lines = outcome.failures;
    if (outcome.AnyCopied())
        lines.prepend(outcome.copiedEntries + doneWords);
    ShowWarning(lines.isEmpty() ? QStringList{nothingText} : lines);
    return false;
}

} // namespace

void TForm1::btnBackupClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    if (!Confirm(QCoreApplication::translate("mokeran",
                                             "セーブデータ・設定データをバックアップしますか？"),
                 MB_ICONQUESTION))
        return;
    const TFolderNames names = LocateSaveFiles(folder);
    if (FileExists(paths::Join(folder, names[0].backup)) &&
        !Confirm(QCoreApplication::translate("mokeran",
                                             "既存のバックアップを置き換えますか？\r\n"
                                             "(「いいえ」の場合は、バックアップされません。)"),
                 MB_ICONWARNING))
        return;
    ClearCrashLeftovers(folder);
    ReportFileNotices();
    const TCopyOutcome outcome =
        CopySaveFiles(folder, names, true,
                      QCoreApplication::translate("mokeran", "をバックアップできませんでした。"),
                      this, QCoreApplication::translate("mokeran", "バックアップ"));
    if (ReportCopies(
            outcome, QCoreApplication::translate("mokeran", "をバックアップしました。"),
            QCoreApplication::translate(
                "mokeran", "セーブデータ・設定データを1つもバックアップできませんでした。")))
        FBackedUp = true;
}

void TForm1::btnRestoreClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    const TFolderNames names = LocateSaveFiles(folder);
    if (!FileExists(paths::Join(folder, names[0].backup))) {
        Application->MessageBox(
            QCoreApplication::translate("mokeran", "バックアップされていません。"),
            QCoreApplication::translate("mokeran", "情報"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirm(
            QCoreApplication::translate("mokeran", "セーブデータ・設定データをリストアしますか？"),
            MB_ICONQUESTION))
        return;
    ClearCrashLeftovers(folder);
    ReportFileNotices();
    const TCopyOutcome outcome =
        CopySaveFiles(folder, names, false,
                      QCoreApplication::translate("mokeran", "をリストアできませんでした。"), this,
                      QCoreApplication::translate("mokeran", "リストア"));
    if (ReportCopies(outcome, QCoreApplication::translate("mokeran", "をリストアしました。"),
                     QCoreApplication::translate(
                         "mokeran", "セーブデータ・設定データを1つもリストアできませんでした。")))
        FBackedUp = true;
    // A restore the user stopped keeps every backup without asking.
    if (!outcome.AnyCopied() || outcome.stopped ||
        !Confirm(QCoreApplication::translate("mokeran", "古いバックアップを削除しますか？"),
                 MB_ICONQUESTION))
        return;
    // Only backups whose copy back succeeded; the others may be the only copies left. To the
    // desktop's trash, where one can be had; a read-only backup stays, as a deletion leaves it.
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string backup = paths::Join(folder, names[i].backup);
        if (outcome.copied[i] &&
            (files::IsReadOnly(backup) || !files::PutInTrash(backup, files::TrashWay::Move)))
            DeleteFileA(backup.c_str());
    }
}
