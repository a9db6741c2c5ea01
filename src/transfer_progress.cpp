#include "transfer_progress.h"

#include "vcl/Forms.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <climits>
#include <thread>

namespace {

constexpr int kNameWidth = 320; // pixels: a long name is cut in the middle to this

std::chrono::steady_clock::duration TimeInBoxes()
{
    return Application ? Application->TimeInBoxes() : std::chrono::steady_clock::duration{};
}

} // namespace

TTransferProgress::TTransferProgress(QWidget *window, const QString &command, int count)
    : FDialog(window)
    , FLabel(new QLabel(&FDialog))
    , FShowTimer(new QTimer(&FDialog))
    , FStart(std::chrono::steady_clock::now())
    , FBoxTimeAtStart(TimeInBoxes())
{
    FDialog.setWindowTitle(command);
    FDialog.setCancelButtonText(QCoreApplication::translate("mokeran", "キャンセル"));
    FDialog.setWindowModality(Qt::WindowModal);
    FDialog.setMinimumDuration(INT_MAX); // shown by ShowWhenDue, never by itself
    FDialog.setAutoReset(false);
    FDialog.setAutoClose(false);
    FDialog.setRange(0, count);
    FDialog.setLabel(FLabel);
    // Sized once for the longest text it will show.
    FDialog.setLabelText(Text(count, QString(kNameWidth, QLatin1Char('W'))));
    FDialog.setValue(0);
    FShowTimer->setObjectName(QStringLiteral("showTimer"));
    FShowTimer->setSingleShot(true);
    QObject::connect(FShowTimer, &QTimer::timeout, &FDialog, [this] { ShowWhenDue(); });
    ShowWhenDue();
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
    ShowWhenDue();
    // Once shown, the dialog lets the events in here: the window repaints, キャンセル is heard.
    FDialog.setValue(FStarted++);
    return !FDialog.wasCanceled();
}

void TTransferProgress::RunBeside(const std::function<void()> &work)
{
    ShowWhenDue();
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Input waits: before the dialog shows, nothing else keeps the user off the window.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}

void TTransferProgress::ShowWhenDue()
{
    if (FDialog.isVisible() || FDialog.wasCanceled() || (Application && Application->BoxOpen()))
        return;
    const auto worked =
        std::chrono::steady_clock::now() - FStart - (TimeInBoxes() - FBoxTimeAtStart);
    if (worked >= kShowAfter)
        FDialog.forceShow();
    else
        FShowTimer->start(std::chrono::ceil<std::chrono::milliseconds>(kShowAfter - worked));
}

QString TTransferProgress::Text(int number, const QString &name) const
{
    const QString shown = FLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, kNameWidth);
    return QStringLiteral("%1 / %2\n%3").arg(number).arg(FDialog.maximum()).arg(shown);
}
