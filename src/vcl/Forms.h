// Stand-ins for the form library's Forms unit, over Qt Widgets: the form (a top-level window
// whose controls stand at fixed places in its client area, with the create, close-query and
// close events and ShowModal) and the application object (the title, the forms it owns, the
// event loop, the modal message box and the default error report).
// Top and Left are the outer frame's corner, title bar included, both when read and when set.
// Knowingly differs: an error in the close event is reported and the window closes anyway,
// so that the user can always quit; a position that would leave the title bar off every
// screen (the whole window, where it has no frame) moves the window wholly onto the primary
// screen when the form is first shown, and once more when the window manager's frame is known;
// where the platform cannot place windows (Wayland), Top and Left keep the values they were given.
// Message boxes go through a replaceable function, so that tests can record and answer them; the
// title is not appended to window captions.
#pragma once

#include "vcl/Classes.h"
#include "win/types.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <QWidget>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;
class QMenuBar;

// Where a window whose frame has `size` and its corner at `position` is shown: where it stands
// when any part of its title bar (the top `titleBarHeight` rows of the frame; the whole window
// where there is no frame, 0) lies on one of `screens`, so that it can still be dragged;
// otherwise moved into `primary` (the primary screen's available area), corner first where
// the window is larger than that area.
QPoint PositionOnScreens(QPoint position, QSize size, int titleBarHeight,
                         const QList<QRect> &screens, const QRect &primary);

class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget *owner = nullptr);
    ~TForm() override;

    int Top() const { return FramePosition().y(); }
    int Left() const { return FramePosition().x(); }
    void SetTop(int top);
    void SetLeft(int left);

    // The area below the menu bar where the controls stand.
    QWidget *Client() const { return FClient; }

    // Shows the form modally and returns when it has been closed (hidden).
    void ShowModal();

    // Asks the form to close: the close query first, then the close event.
    void Close() { close(); }

    // Runs the close-query event alone; true when the form may close.
    bool CloseQuery();

    // What screen readers are told the form is: a frame (a main window) unless set otherwise.
    QAccessible::Role AccessibleRole() const { return FAccessibleRole; }

    std::function<void(TObject *Sender, bool &CanClose)> OnCloseQuery;
    std::function<void(TObject *Sender)> OnClose;

protected:
    void SetAccessibleRole(QAccessible::Role role) { FAccessibleRole = role; }
    // A fixed border: the client area keeps this size and the frame has no resize handle.
    void SetFixedClientSize(int width, int height);
    void SetMenuBar(QMenuBar *menuBar);
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Where the frame's corner goes at the first showing, given the frame's size and the
    // height of its title bar (0 while the window manager has given no frame; once it has,
    // the place is worked out once more); nothing leaves the window where it is. A position
    // given through Top and Left, kept on the screens.
    virtual std::optional<QPoint> FramePlace(QSize frameSize, int titleBarHeight) const;

private:
    void PlaceFrame(QSize frameSize, int titleBarHeight);

    QPoint FramePosition() const;
    void SetFramePosition(QPoint position);

    std::optional<QPoint> FGivenPosition; // set through Top/Left; applied at the first show
    bool FPlaced = false;
    QPoint FFrameCorner; // where the first show puts the frame
    QWidget *FClient;
    QEventLoop *FModalLoop = nullptr;
    QAccessible::Role FAccessibleRole = QAccessible::Window;
};

// Shows one box and returns the button pressed (IDOK, IDYES, IDNO).
using TMessageBoxFunction =
    std::function<int(const QString &text, const QString &caption, UINT flags)>;

class TApplication
{
public:
    // A QApplication must exist first; it is not owned.
    TApplication();
    // Destroys the forms, the last made first.
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    QString Title;

    // The executable's full path.
    std::string ExeName() const;

    // Makes a form owned by the application; the first one made becomes the main form.
    template <class T> void CreateForm(T *&reference)
    {
        auto form = std::make_unique<T>(nullptr);
        reference = form.get();
        Adopt(std::move(form));
    }

    TForm *MainForm() const { return FMainForm; }

    // Shows the main form and handles events until Terminate.
    void Run();
    void Terminate();

    int MessageBox(const QString &text, const QString &caption, UINT flags);

    // Whether a message box waits for the user now, and how long boxes have waited in all,
    // the one open included: work that shows its progress leaves that time out, so that no
    // dialog of its own comes over a box.
    bool BoxOpen() const { return FBoxesOpen > 0; }
    std::chrono::steady_clock::duration TimeInBoxes() const;

    // The default error report: the exception's message, the title as caption, a stop icon.
    void HandleException(std::exception_ptr error);

    // Replaces the real message box; an empty function restores it.
    void SetMessageBoxFunction(TMessageBoxFunction function);

    // The desktop asks whether the program may end at a log-off: the main form's close query
    // alone, when the session manager lets the program ask; without that leave it agrees.
    // False refuses. Once it agreed, and until the log-off is cancelled, the windows that the
    // desktop then closes run no event of the program: the settings are not saved, as when
    // Windows ends a program.
    bool QueryEndSession(bool mayAsk);
    bool SessionEnding() const;

private:
    void Adopt(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> FForms;
    TForm *FMainForm = nullptr;
    bool FSessionAgreed = false;
    TMessageBoxFunction FMessageBox;
    int FBoxesOpen = 0;
    std::chrono::steady_clock::time_point FBoxOpened;
    std::chrono::steady_clock::duration FTimeInBoxes{};
    QObject FSessionReceiver;
};

extern TApplication *Application;

// Runs one event handler; an exception that escapes it goes to the default error report and
// the program goes on. Every handler of the program is bound through this.
template <class Handler> void RunHandler(Handler &&handler)
{
    try {
        handler();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

// Connects `signal` of `sender` to a handler method of `form`, through RunHandler. The
// handler receives the sender, as form-library handlers do.
template <class Sender, class Signal, class Form>
void BindHandler(Sender *sender, Signal signal, Form *form, void (Form::*handler)(TObject *))
{
    QObject::connect(sender, signal, form, [=] { RunHandler([=] { (form->*handler)(sender); }); });
}
