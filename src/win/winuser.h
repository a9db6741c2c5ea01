// Stand-ins for the Windows user interface's window messages and message-box values: window
// handles for Qt windows, windows that take messages by handle, SendMessageA, and the
// message-box flags and answers by their published values.
#pragma once

#include "win/types.h"

class QWidget;

constexpr UINT WM_USER = 0x0400;

// The window handle of a Qt window, and back.
HWND WindowHandle(QWidget *window);
QWidget *WidgetOf(HWND window);

// Sends a message to a window that takes messages; 0 for any other.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A window that takes messages, registered under its handle while it lives.
class TMessageTarget
{
public:
    TMessageTarget();
    virtual ~TMessageTarget();
    TMessageTarget(const TMessageTarget &) = delete;
    TMessageTarget &operator=(const TMessageTarget &) = delete;

    HWND Handle() const { return FHandle; }
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    HWND FHandle;
};

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_YESNO = 0x04;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;

constexpr UINT MB_TYPEMASK = 0x0F;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr int IDOK = 1;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
