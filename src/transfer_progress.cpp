#include "transfer_progress.h"

namespace {

constexpr int kNameWidth = 320; // pixels: a long name is cut in the middle to this

} // namespace

TTransferProgress::TTransferProgress(QWidget *window, const QString &command, int count)
    : FDialog(window)
{
    FDialog.setWindowTitle(command);
    FDialog.setCancelButtonText(QStringLiteral("キャンセル"));
    FDialog.setWindowModality(Qt::WindowModal);
    FDialog.setMinimumDuration(int(kShowAfter.count()));
    FDialog.setAutoReset(false);
    FDialog.setAutoClose(false);
    FDialog.setRange(0, count);
    FDialog.setValue(0); // the clock starts
}

TTransferProgress::~TTransferProgress()
{
    FDialog.close();
}

bool TTransferProgress::Next(const QString &name)
{
    if (FDialog.wasCanceled())
        return false;
    const QString shown = FDialog.fontMetrics().elidedText(name, Qt::ElideMiddle, kNameWidth);
    FDialog.setLabelText(
        QStringLiteral("%1 / %2\n%3").arg(FStarted + 1).arg(FDialog.maximum()).arg(shown));
    // Once shown, the dialog lets the events in here: the window repaints, キャンセル is heard.
    FDialog.setValue(FStarted++);
    return !FDialog.wasCanceled();
}
