/*
 * Turns object addresses into window handles by plain casts, and delivers a message by looking its
 * handle up in one shared map, which a TMessageTarget enters when constructed and leaves when
 * destroyed.
 */
#include "win/winuser.h"

#include <map>

namespace {

// The windows that take messages, by handle.
std::map<HWND, TMessageTarget *> &Targets()
{
    // Made on first use, so even a target constructed during static initialisation finds the map
    // ready.
    static std::map<HWND, TMessageTarget *> targets;
    return targets;
}

} // namespace

HWND WindowHandle(QWidget *window)
{
    return reinterpret_cast<HWND>(window);
}

QWidget *WidgetOf(HWND window)
{
    return reinterpret_cast<QWidget *>(window);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto target = Targets().find(window);
    return target == Targets().end() ? 0 : target->second->WindowProc(message, wParam, lParam);
}

TMessageTarget::TMessageTarget()
    : FHandle(reinterpret_cast<HWND>(this))
{
    Targets()[FHandle] = this;
}

TMessageTarget::~TMessageTarget()
{
    Targets().erase(FHandle);
}
