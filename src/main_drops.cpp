// The main window's drops of other programs' files on a list: replays copied in (moved with
// Shift held) as a transfer moves them; anything else refused.
#include "file_notices.h"
#include "main.h"
#include "os/paths.h"
#include "os/typed_path.h"
#include "vcl/FileCtrl.h"

#include <QCoreApplication>
#include <sys/stat.h>

namespace {

// The most refused things a warning names one by one.
constexpr qsizetype kMostNamed = 20;

QStringList RefusalLines(const QStringList &refused)
{
    QStringList lines{QCoreApplication::translate(
        "mokeran", "次のものはこのコンピューターのリプレイファイルではないため、"
                   "取り込めません。")};
    lines += refused.first(std::min(refused.size(), kMostNamed));
    if (refused.size() > kMostNamed)
        lines << QCoreApplication::translate("mokeran", "ほか %1 件")
                     .arg(refused.size() - kMostNamed);
    return lines;
}

} // namespace

void TForm1::TakeDroppedFiles(const TFileListBox &list, const QList<QUrl> &files, bool move)
{
    std::vector<std::string> replays;
    QStringList refused;
    for (const QUrl &file : files) {
        // Only a regular file the list would show: not a folder, a link or a FIFO.
        const std::optional<std::string> path = paths::LocalPathOf(file);
        struct stat st = {};
        if (path && list.Lists(paths::NameOf(*path)) && ::lstat(path->c_str(), &st) == 0 &&
            S_ISREG(st.st_mode))
            replays.push_back(*path);
        else
            refused << (path ? paths::DisplayText(*path) : file.toDisplayString());
    }
    if (!refused.isEmpty())
        ShowWarning(RefusalLines(refused));
    if (replays.empty())
        return;
    const bool any =
        move ? TransferFiles(replays, list.Directory(),
                             QCoreApplication::translate("mokeran", "移動"),
                             QCoreApplication::translate("mokeran", "を移動できません！"),
                             files::MoveBatch::Sources::Removed)
             : TransferFiles(replays, list.Directory(),
                             QCoreApplication::translate("mokeran", "コピー"),
                             QCoreApplication::translate("mokeran", "をコピーできません！"),
                             files::MoveBatch::Sources::Kept);
    // Replays brought into the game's folder call for a backup as imported ones do.
    if (any && &list == FileListBox1)
        FImported = true;
}
