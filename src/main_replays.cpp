// The main window's replay commands: the detail panels filled by a click in a list, Import,
// Export and Refresh.
#include "file_notices.h"
#include "main.h"
#include "os/cp932.h"
#include "os/files.h"
#include "os/moves.h"
#include "os/paths.h"
#include "replay.h"
#include "transfer_progress.h"
#include "vcl/FileCtrl.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <cerrno>
#include <optional>
#include <utility>

namespace {

// A failed move whose cause lies with a whole folder, not with the one file.
struct TFolderFault
{
    std::string folder;
    int error;
    bool isDestination;
};

// A folder that is gone or not ours to write stops every move alike, and so does a disk that
// is full, read-only, or unable to place a file without replacing one (the destination's,
// where the copies are written, unless the source's folder is the one at fault). A copy asks
// nothing of its source's folder.
std::optional<TFolderFault> FolderFault(int error, const std::string &source,
                                        const std::string &destination, bool copying)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EOPNOTSUPP:
        break;
    default:
        return std::nullopt;
    }
    for (const auto &[folder, isDestination] :
         {std::pair{destination, true}, std::pair{source, false}}) {
        if (copying && !isDestination)
            continue;
        if (const int folderError = files::FolderWriteError(folder))
            return TFolderFault{folder, folderError, isDestination};
    }
    if (error == EROFS || error == ENOSPC || error == EDQUOT || error == EOPNOTSUPP)
        return TFolderFault{destination, error, true};
    return std::nullopt;
}

QString FolderFaultText(const TFolderFault &fault, bool copying)
{
    const QString folder = paths::DisplayText(fault.folder);
    if (fault.error == ENOENT || fault.error == ENOTDIR)
        return QCoreApplication::translate("mokeran", "フォルダ「%1」が見つかりません。")
            .arg(folder);
    // [copying][destination's fault]
    static const char *const kTexts[2][2] = {
        {QT_TRANSLATE_NOOP("mokeran", "フォルダ「%1」からリプレイを移動できません。%2"),
         QT_TRANSLATE_NOOP("mokeran", "フォルダ「%1」にリプレイを移動できません。%2")},
        {QT_TRANSLATE_NOOP("mokeran", "フォルダ「%1」からリプレイをコピーできません。%2"),
         QT_TRANSLATE_NOOP("mokeran", "フォルダ「%1」にリプレイをコピーできません。%2")}};
    return QCoreApplication::translate("mokeran", kTexts[copying][fault.isDestination])
        .arg(folder, QString::fromStdString(SysErrorMessage(fault.error)));
}

// What a transfer tells as its moves complete, in the order of the replays: a warning for each
// that failed, one for a folder at fault (which stops the transfer), and at the end the
// notices of those that were moved.
class TTransferReport
{
public:
    TTransferReport(const std::string &destination, const QString &failureWords, bool copying)
        : FDestination(destination)
        , FFailureWords(failureWords)
        , FCopying(copying)
        , FNotices(TakeFileNotices())
    {
    }

    void Tell(const std::vector<const std::string *> &sources,
              const std::vector<files::MoveBatch::Outcome> &outcomes)
    {
        for (size_t i = 0; i < outcomes.size(); ++i)
            Tell(*sources[i], outcomes[i]);
    }

    // A folder at fault stopped the transfer: the rest stay where they are.
    bool Stopped() const { return FStopped; }
    // The folder whose fault stopped it, told to the user; empty when none did.
    const std::string &ToldFolder() const { return FToldFolder; }
    bool AnyMoved() const { return FAnyMoved; }

    void ShowNotices() const
    {
        if (!FNotices.isEmpty())
            ShowWarning(FNotices);
    }

private:
    void Tell(const std::string &source, const files::MoveBatch::Outcome &outcome)
    {
        const QStringList notices = NoticeLines(outcome.notices);
        if (outcome.moved) {
            FAnyMoved = true;
            FNotices += notices;
        } else if (FStopped) {
            FNotices += notices; // said once, not once per replay
        } else if (const auto fault = FolderFault(outcome.error, paths::FolderOf(source),
                                                  FDestination, FCopying)) {
            ShowWarning(QStringList{FolderFaultText(*fault, FCopying)} + notices);
            FStopped = true;
            FToldFolder = fault->folder;
        } else {
            ShowWarning(QStringList{paths::DisplayText(paths::NameOf(source)) + FFailureWords +
                                    QString::fromStdString(SysErrorMessage(outcome.error))} +
                        notices);
        }
    }

    const std::string FDestination;
    const QString FFailureWords;
    const bool FCopying;
    QStringList FNotices;
    bool FStopped = false;
    std::string FToldFolder;
    bool FAnyMoved = false;
};

} // namespace

void TForm1::FileListBox1Click(TObject *)
{
    if (FileListBox1->ItemIndex() >= 0)
        SetExportEnabled(true);
    ShowReplayHeader(*FileListBox1, Sr2Values, TReplaySide::Sr2Folder);
}

void TForm1::FileListBox2Click(TObject *)
{
    if (FileListBox2->ItemIndex() >= 0)
        SetImportEnabled(true);
    ShowReplayHeader(*FileListBox2, TmpValues, TReplaySide::TmpFolder);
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
    Transfer(*FileListBox2, *FileListBox1, QCoreApplication::translate("mokeran", "インポート"),
             QCoreApplication::translate("mokeran", "をインポートできません！"), &FImported);
}

void TForm1::btnExportClick(TObject *)
{
    Transfer(*FileListBox1, *FileListBox2, QCoreApplication::translate("mokeran", "エクスポート"),
             QCoreApplication::translate("mokeran", "をエクスポートできません！"), nullptr);
}

void TForm1::btnRefreshClick(TObject *)
{
    RefreshLists(TFileListBox::LossReport::EachTime);
}

void TForm1::Transfer(const TFileListBox &source, const TFileListBox &destination,
                      const QString &command, const QString &failureWords, bool *moved)
{
    if (source.ItemIndex() == -1)
        return;
    ClearCrashLeftovers(source.Directory());
    std::vector<std::string> replays;
    for (const int row : source.SelectedRows())
        replays.push_back(paths::Join(source.Directory(), source.Items()[size_t(row)]));
    if (TransferFiles(replays, destination.Directory(), command, failureWords,
                      files::MoveBatch::Sources::Removed) &&
        moved)
        *moved = true;
}

bool TForm1::TransferFiles(const std::vector<std::string> &replays, const std::string &destination,
                           const QString &command, const QString &failureWords,
                           files::MoveBatch::Sources sources)
{
    ClearCrashLeftovers(destination);
    TTransferReport report(destination, failureWords, sources == files::MoveBatch::Sources::Kept);
    // The lists are re-read only after the loop: changes of the folders that a warning box
    // lets in wait until then.
    for (TFileListBox *list : {FileListBox1, FileListBox2})
        list->HoldFollowing(true);
    const auto release = qScopeGuard([this] {
        for (TFileListBox *list : {FileListBox1, FileListBox2})
            list->HoldFollowing(false);
    });
    TTransferProgress progress(this, command, int(replays.size()));
    files::MoveBatch batch([&](const auto &work) { progress.RunBeside(work); }, sources);
    std::vector<const std::string *> batched; // the sources of the moves in the batch
    const auto finishBatch = [&] {
        report.Tell(batched, batch.Finish());
        batched.clear();
    };
    for (const std::string &replay : replays) {
        const std::string_view name = paths::NameOf(replay);
        // Stopped between two replays: each is moved whole or not at all.
        if (report.Stopped() || !progress.Next(paths::DisplayText(name)))
            break;
        batch.Add(replay, paths::Join(destination, name));
        batched.push_back(&replay);
        // A failure is told before any later replay is moved.
        if (batch.Full() || batch.AnyFailed())
            finishBatch();
    }
    finishBatch();
    report.ShowNotices();
    // A folder found gone is told once in all: not again by the re-reading or the following.
    for (TFileListBox *list : {FileListBox1, FileListBox2}) {
        if (!report.ToldFolder().empty() && list->Directory() == report.ToldFolder())
            list->FolderLossTold();
    }
    RefreshLists(TFileListBox::LossReport::Once);
    return report.AnyMoved();
}

void TForm1::RefreshLists(TFileListBox::LossReport report)
{
    // Each list on its own: one that cannot be re-read is reported and the other still is.
    RunHandler([this, report] { FileListBox1->Update(report); });
    RunHandler([this, report] { FileListBox2->Update(report); });
    SwitchTransferCommandsOff();
}
