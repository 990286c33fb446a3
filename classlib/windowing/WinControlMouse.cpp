// Mouse messages of a window for its windowless children: routing, capture,
// enter and leave, cursor and context menu.
#include "windowing/WinControl.h"

#include "windowing/ControlMessages.h"
#include "windowing/Menus.h"
#include "windowing/Screen.h"

#include <windowsx.h>

namespace {

// A double click counts as a press: a window whose class has CS_DBLCLKS gets WM_xBUTTONDBLCLK in
// place of the second WM_xBUTTONDOWN. Without these three the second press would not start a
// capture in RouteMouse.
bool IsButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(UINT message)
{
    return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

} // namespace

TControl* TWinControl::ControlAtPos(POINT at, bool allowDisabled) const
{
    // The top of the Z order first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        TControl* child = *it;
        // Windowed children are passed over because Windows sends their mouse messages to their
        // own windows.
        if (dynamic_cast<TWinControl*>(child) || !child->Visible() || (!child->Enabled() && !allowDisabled))
            continue;
        const RECT bounds = child->BoundsRect();
        if (PtInRect(&bounds, at) && child->HitTest(at.x - bounds.left, at.y - bounds.top))
            return child;
    }
    return nullptr;
}

bool TWinControl::RouteMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_MOUSELEAVE lies outside the range tested below, so it is handled first. A TrackMouseEvent
    // request ends once it is delivered; clearing the flag lets the next move ask again.
    if (message == WM_MOUSELEAVE) {
        trackingLeave_ = false;
        SetMouseControl(nullptr);
        return false;
    }
    // The range ends before WM_MOUSEWHEEL, whose point is in screen coordinates, not client ones.
    if (message < WM_MOUSEFIRST || message > WM_MBUTTONDBLCLK || !handle_)
        return false;
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_MOUSEMOVE) {
        RECT client{};
        GetClientRect(handle_, &client);
        if (PtInRect(&client, at)) {
            if (!trackingLeave_) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
                trackingLeave_ = TrackMouseEvent(&track) != FALSE;
            }
            TControl* under = ControlAtPos(at);
            SetMouseControl(under ? under : this);
        } else {
            // Moves outside the client area still arrive while the window has the capture; nothing
            // counts as under the pointer then.
            SetMouseControl(nullptr);
        }
    }
    // A press keeps going to its control until the last button is released.
    if (captureControl_ && GetCapture() != handle_)
        captureControl_ = nullptr;
    TControl* target = captureControl_ ? captureControl_ : ControlAtPos(at);
    if (!target)
        return false;
    if (IsButtonDown(message) && (target->ControlStyle() & csCaptureMouse) && !captureControl_) {
        captureControl_ = target;
        SetCapture(handle_);
    }
    // The child gets the point relative to its own corner: with bounds starting at (40, 10), (55,
    // 18) becomes (15, 8). During a capture x = 30 gives -10, which the WORD cast keeps for
    // GET_X_LPARAM to read back.
    const RECT bounds = target->BoundsRect();
    target->Perform(message, wParam,
                    MAKELPARAM(static_cast<WORD>(at.x - bounds.left), static_cast<WORD>(at.y - bounds.top)));
    // On a release wParam holds the buttons still down, so letting go of the left while the right
    // is held keeps the capture.
    if (IsButtonUp(message) && !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && captureControl_) {
        captureControl_ = nullptr;
        if (GetCapture() == handle_)
            ReleaseCapture();
    }
    return true;
}

void TWinControl::SetMouseControl(TControl* control)
{
    if (control == mouseControl_)
        return;
    TControl* left = mouseControl_;
    // Stored before the two messages, so that a handler which leads back here compares against the
    // new control.
    mouseControl_ = control;
    if (left)
        left->Perform(cmMouseLeave, 0, 0);
    if (control)
        control->Perform(cmMouseEnter, 0, 0);
}

bool TWinControl::SetCursorOver(LPARAM lParam)
{
    if (LOWORD(lParam) != HTCLIENT)
        return false;
    POINT at{};
    GetCursorPos(&at);
    ::ScreenToClient(handle_, &at);
    TControl* control = ControlAtPos(at);
    // The screen's cursor wins over the child's, and the child's over the window's.
    HCURSOR cursor = CursorHandle(Screen().Cursor());
    if (!cursor)
        cursor = CursorHandle(control ? control->Cursor() : Cursor());
    if (!cursor && control)
        cursor = CursorHandle(Cursor());
    if (!cursor)
        return false;
    ::SetCursor(cursor);
    return true;
}

bool TWinControl::ContextPopup(LPARAM lParam)
{
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    TControl* control = this;
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the window's corner.
        at = POINT{0, 0};
        ::ClientToScreen(handle_, &at);
    } else {
        POINT client = at;
        ::ScreenToClient(handle_, &client);
        // A child without a menu leaves `control` at this window, whose own menu is then shown.
        if (TControl* child = ControlAtPos(client); child && child->PopupMenu())
            control = child;
    }
    if (!control->PopupMenu())
        return false;
    control->PopupMenu()->Popup(at.x, at.y, handle_);
    return true;
}
