// Stand-in for the form library's form: a top-level window whose controls stand at fixed
// places in its client area, with the create, close-query and close events and ShowModal.
// Top and Left are the outer frame's corner, title bar included, both when read and when set.
// Knowingly differs: an error in the close event is reported and the window closes anyway,
// so that the user can always quit; a position that would leave the whole window off every
// screen is moved onto the primary screen when the form is first shown; where the platform
// cannot place windows (Wayland), Top and Left keep the values they were given.
#pragma once

#include "vcl/Application.h"

#include <QAccessible>
#include <QWidget>
#include <functional>
#include <optional>

class QEventLoop;
class QMenuBar;

// Where a window whose frame has `size` and its corner at `position` is shown: where it stands
// when any part of it lies on one of `screens`; otherwise moved into `primary` (the primary
// screen's available area), corner first where the window is larger than that area.
QPoint PositionOnScreens(QPoint position, QSize size, const QList<QRect> &screens,
                         const QRect &primary);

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

private:
    QPoint FramePosition() const;
    void SetFramePosition(QPoint position);

    std::optional<QPoint> FGivenPosition; // set through Top/Left; applied at the first show
    bool FPlaced = false;
    QPoint FFrameCorner; // where the first show puts the frame
    QWidget *FClient;
    QEventLoop *FModalLoop = nullptr;
    QAccessible::Role FAccessibleRole = QAccessible::Window;
};
