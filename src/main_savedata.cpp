// The main window's save-data commands: Backup and Restore of the game's three files.
#include "main.h"
#include "os/paths.h"
#include "vcl/FileCtrl.h"
#include "vcl/SysUtils.h"
#include "win/fileapi.h"
#include "win/winuser.h"

#include <QStringList>
#include <cerrno>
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
    {"SR2.CFG", "SR2.CFG.BAK.MOKRN", "[ SR2.CFG ]"},
    {"SR2_SAVE.DAT", "SR2_SAVE.DAT.BAK.MOKRN", "[ SR2_SAVE.DAT ]"},
    {"SG_RALLY2CAR", "SG_RALLY2CAR.BAK.MOKRN", "[ SG_RALLY2CAR ]"},
};

// What one Backup or Restore did: which copies succeeded, their entries run together, and a
// line for each file that is there but could not be copied, with the system's reason.
struct TCopyOutcome
{
    bool copied[std::size(kSaveFiles)] = {};
    QString copiedEntries;
    QStringList failures;

    bool AnyCopied() const { return !copiedEntries.isEmpty(); }
};

// Copies each file in order, game file to backup or back, replacing the target. A file that
// is not there is no failure: the game makes them as it goes.
TCopyOutcome CopySaveFiles(const std::string &folder, bool toBackup, const QString &failedWords)
{
    TCopyOutcome outcome;
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        const std::string game = paths::Join(folder, kSaveFiles[i].game);
        const std::string backup = paths::Join(folder, kSaveFiles[i].backup);
        const std::string &from = toBackup ? game : backup;
        const std::string &to = toBackup ? backup : game;
        outcome.copied[i] = CopyFileA(from.c_str(), to.c_str(), FALSE);
        const QString entry = QString::fromLatin1(kSaveFiles[i].entry);
        if (outcome.copied[i])
            outcome.copiedEntries += entry;
        else if (const int error = errno; error != ENOENT || FileExists(from))
            outcome.failures << entry + failedWords +
                                    QString::fromStdString(SysErrorMessage(error));
    }
    return outcome;
}

// Shows what was copied with `doneWords`. A warning instead when a file that is there could
// not be copied (it names each, and why) or when nothing was there to copy. True when every
// file that was there has been copied.
bool ReportCopies(const TCopyOutcome &outcome, const QString &doneWords, const QString &nothingText)
{
    if (outcome.failures.isEmpty() && outcome.AnyCopied()) {
        Application->MessageBox(outcome.copiedEntries + doneWords, QStringLiteral("情報"),
                                MB_OK | MB_ICONINFORMATION);
        return true;
    }
    QStringList lines = outcome.failures;
    if (outcome.AnyCopied())
        lines.prepend(outcome.copiedEntries + doneWords);
    Application->MessageBox(lines.isEmpty() ? nothingText : lines.join(QStringLiteral("\r\n")),
                            QStringLiteral("警告"), MB_OK | MB_ICONWARNING);
    return false;
}

} // namespace

void TForm1::btnBackupClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    if (!Confirm(QStringLiteral("セーブデータ・設定データをバックアップしますか？"),
                 MB_ICONQUESTION))
        return;
    if (FileExists(paths::Join(folder, kSaveFiles[0].backup)) &&
        !Confirm(QStringLiteral("既存のバックアップを置き換えますか？\r\n"
                                "(「いいえ」の場合は、バックアップされません。)"),
                 MB_ICONWARNING))
        return;
    const TCopyOutcome outcome =
        CopySaveFiles(folder, true, QStringLiteral("をバックアップできませんでした。"));
    if (ReportCopies(
            outcome, QStringLiteral("をバックアップしました。"),
            QStringLiteral("セーブデータ・設定データを1つもバックアップできませんでした。")))
        FBackedUp = true;
}

void TForm1::btnRestoreClick(TObject *)
{
    const std::string folder = FileListBox1->Directory();
    if (!FileExists(paths::Join(folder, kSaveFiles[0].backup))) {
        Application->MessageBox(QStringLiteral("バックアップされていません。"),
                                QStringLiteral("情報"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Confirm(QStringLiteral("セーブデータ・設定データをリストアしますか？"), MB_ICONQUESTION))
        return;
    const TCopyOutcome outcome =
        CopySaveFiles(folder, false, QStringLiteral("をリストアできませんでした。"));
    if (ReportCopies(outcome, QStringLiteral("をリストアしました。"),
                     QStringLiteral("セーブデータ・設定データを1つもリストアできませんでした。")))
        FBackedUp = true;
    if (!outcome.AnyCopied() ||
        !Confirm(QStringLiteral("古いバックアップを削除しますか？"), MB_ICONQUESTION))
        return;
    // Only backups whose copy back succeeded; the others may be the only copies left.
    for (size_t i = 0; i < std::size(kSaveFiles); ++i) {
        if (outcome.copied[i])
            DeleteFileA(paths::Join(folder, kSaveFiles[i].backup).c_str());
    }
}
