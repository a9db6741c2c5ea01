// Stand-in for the form library's form: a top-level window whose controls stand at fixed
// places in its client area, with the create, close-query and close events and ShowModal.
// Top and Left are the outer frame's position, as Qt's pos() of a window is.
// Knowingly differs: an error in the close event is reported and the window closes anyway,
// so that the user can always quit.
#pragma once

#include "vcl/Application.h"

#include <QWidget>
#include <functional>

class QEventLoop;
class QMenuBar;

class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget *owner = nullptr);
    ~TForm() override;

    int Top() const { return y(); }
    int Left() const { return x(); }
    void SetTop(int top) { move(x(), top); }
    void SetLeft(int left) { move(left, y()); }

    // The area below the menu bar where the controls stand.
    QWidget *Client() const { return FClient; }

    // Shows the form modally and returns when it has been closed (hidden).
    void ShowModal();

    // Asks the form to close: the close query first, then the close event.
    void Close() { close(); }

    // Runs the close-query event alone; true when the form may close.
    bool CloseQuery();

    std::function<void(TObject *Sender, bool &CanClose)> OnCloseQuery;
    std::function<void(TObject *Sender)> OnClose;

protected:
    // A fixed border: the client area keeps this size and the frame has no resize handle.
    void SetFixedClientSize(int width, int height);
    void SetMenuBar(QMenuBar *menuBar);
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *FClient;
    QEventLoop *FModalLoop = nullptr;
};
