// The progress of a long transfer: a dialog modal to the main window, shown once the work has
// taken half a second, captioned with the command, saying "k / n" and the replay being moved,
// with a button that stops the transfer between two replays. While it shows, the window keeps
// repainting between replays.
#pragma once

#include <QProgressDialog>
#include <chrono>
#include <functional>

class QLabel;

class TTransferProgress
{
public:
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

    QProgressDialog FDialog;
    QLabel *FLabel; // the dialog's; set directly, as the dialog's own setter lays it out anew
    int FStarted = 0;
};
