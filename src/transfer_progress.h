// The progress of a long transfer: a dialog modal to the main window, shown once the work has
// taken half a second, captioned with the command, saying "k / n" and the replay being moved,
// with a button that stops the transfer between two replays. While it shows, the window keeps
// repainting between replays. The time a message box waits for the user does not count: the
// dialog never comes over a box, which stays on top and answerable.
#pragma once

#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <functional>

class QLabel;

// Shown when the work says, not by a clock of its own.
class TProgressDialog : public QProgressDialog
{
public:
    using QProgressDialog::forceShow;
    using QProgressDialog::QProgressDialog;
};

class TTransferProgress
{
public:
    // How long the work runs, boxes left out, before its progress shows.
    static constexpr std::chrono::milliseconds kShowAfter{500};

    TTransferProgress(QWidget *window, const QString &command, int count);
    ~TTransferProgress();
    TTransferProgress(const TTransferProgress &) = delete;
    TTransferProgress &operator=(const TTransferProgress &) = delete;

    // Before each replay: its name shown, and false once the user has stopped the transfer.
    bool Next(const QString &name);
    // Runs `work` on a thread of its own, the window repainting meanwhile; the user's input
    // waits until it is done.
    void RunBeside(const std::function<void()> &work);

private:
    QString Text(int number, const QString &name) const;
    // Shows the dialog once the work has run for kShowAfter, no box being open; else looks
    // again when that time has come (or, a box open, when the work goes on).
    void ShowWhenDue();

    TProgressDialog FDialog;
    QLabel *FLabel;     // the dialog's; set directly, as the dialog's own setter lays it out anew
    QTimer *FShowTimer; // the dialog's, named "showTimer"
    const std::chrono::steady_clock::time_point FStart;
    const std::chrono::steady_clock::duration FBoxTimeAtStart;
    int FStarted = 0;
};
