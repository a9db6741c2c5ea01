#include "transfer_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <thread>

namespace {

constexpr int kNameWidth = 320; // pixels: a long name is cut in the middle to this

} // namespace

TTransferProgress::TTransferProgress(QWidget *window, const QString &command, int count)
    : FDialog(window)
    , FLabel(new QLabel(&FDialog))
{
    FDialog.setWindowTitle(command);
    FDialog.setCancelButtonText(QCoreApplication::translate("mokeran", "キャンセル"));
    FDialog.setWindowModality(Qt::WindowModal);
    FDialog.setMinimumDuration(int(kShowAfter.count()));
    FDialog.setAutoReset(false);
    FDialog.setAutoClose(false);
    FDialog.setRange(0, count);
    FDialog.setLabel(FLabel);
    // Sized once for the longest text it will show.
    FDialog.setLabelText(Text(count, QString(kNameWidth, QLatin1Char('W'))));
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
    FLabel->setText(Text(FStarted + 1, name));
    // Once shown, the dialog lets the events in here: the window repaints, キャンセル is heard.
    FDialog.setValue(FStarted++);
    return !FDialog.wasCanceled();
}

void TTransferProgress::RunBeside(const std::function<void()> &work)
{
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Input waits: before the dialog shows, nothing else keeps the user off the window.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}

QString TTransferProgress::Text(int number, const QString &name) const
{
    const QString shown = FLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, kNameWidth);
    return QStringLiteral("%1 / %2\n%3").arg(number).arg(FDialog.maximum()).arg(shown);
}
