/*
 * Turns the file layer's notices into translated sentences and shows them. ReportFileNotices takes
 * the pending notices, words them through NoticeLines and opens a single box however many there
 * are.
 */
#include "file_notices.h"

#include "os/paths.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/winuser.h"

#include <QCoreApplication>

QStringList NoticeLines(const std::vector<files::Notice> &notices)
{
    QStringList lines;
    for (const files::Notice &notice : notices) {
        const QString path = paths::DisplayText(notice.path);
        // Any kind other than Kept is worded as a failed deletion, so a new kind needs its own
        // branch. Both values go into one arg call, so a "%2" inside a path is not replaced.
        if (notice.kind == files::Notice::Kind::Kept)
            lines << QCoreApplication::translate(
                         "mokeran", "「%1」には新しいファイルがあるため、元のファイルを「%2」として"
                                    "残しました。")
                         .arg(path, paths::DisplayText(notice.keptAs));
        else
            lines << QCoreApplication::translate("mokeran", "「%1」を削除できませんでした。%2")
                         .arg(path, QString::fromStdString(SysErrorMessage(notice.error)));
    }
    return lines;
}

QStringList TakeFileNotices()
{
    return NoticeLines(files::TakeNotices());
}

void ShowWarning(const QStringList &lines)
{
    Application->MessageBox(lines.join(QStringLiteral("\r\n")),
                            QCoreApplication::translate("mokeran", "警告"), MB_OK | MB_ICONWARNING);
}

void ReportFileNotices()
{
    if (const QStringList lines = TakeFileNotices(); !lines.isEmpty())
        ShowWarning(lines);
}
