/*
 * Implements controls that need no window of their own: they draw in an area of their parent's
 * window and borrow its handle for painting and mouse capture. Messages enter through Perform or
 * WndProc, where mouse messages are split off to HandleMouse and become virtual calls and then
 * On... handlers. Property setters store the value and send a cm... message, so derived classes
 * can react in WndProc. Colour, font and hint display can follow the parent until a value is set
 * directly. The parent_ pointer is not assigned here; it changes through the parent's
 * InsertControl and RemoveControl.
 */
#include "windowing/Control.h"

#include "windowing/Action.h"

#include "windowing/ControlMessages.h"
#include "graphics/GraphicsObjects.h"
#include "windowing/WinControl.h"
#include "support/WinHandles.h"

#include <windowsx.h>

#include <algorithm>

TShiftState MouseShiftState(WPARAM keys)
{
    TShiftState shift = 0;
    if (keys & MK_SHIFT)
        shift |= ssShift;
    if (keys & MK_CONTROL)
        shift |= ssCtrl;
    if (keys & MK_LBUTTON)
        shift |= ssLeft;
    if (keys & MK_RBUTTON)
        shift |= ssRight;
    if (keys & MK_MBUTTON)
        shift |= ssMiddle;
    // The mouse message's key flags have no bit for Alt, so it is read from the keyboard state.
    if (GetKeyState(VK_MENU) < 0)
        shift |= ssAlt;
    return shift;
}

HCURSOR CursorHandle(TCursor cursor)
{
    const wchar_t* name = nullptr;
    switch (cursor) {
    case crArrow:
        name = IDC_ARROW;
        break;
    case crCross:
        name = IDC_CROSS;
        break;
    case crIBeam:
        name = IDC_IBEAM;
        break;
    case crSizeNESW:
        name = IDC_SIZENESW;
        break;
    case crSizeNS:
        name = IDC_SIZENS;
        break;
    case crSizeNWSE:
        name = IDC_SIZENWSE;
        break;
    case crSizeWE:
        name = IDC_SIZEWE;
        break;
    case crHourGlass:
        name = IDC_WAIT;
        break;
    case crNo:
        name = IDC_NO;
        break;
    case crHandPoint:
        name = IDC_HAND;
        break;
    default:
        // Null tells the caller that the value has no system cursor here.
        return nullptr;
    }
    return LoadCursorW(nullptr, name);
}

TControl::TControl(TComponent* owner, TWinControl* parent, std::string name)
    : TComponent(owner, std::move(name)), font_(std::make_unique<TFont>())
{
    // A direct change to the font ends following the parent's font. While the parent's font is
    // being copied, takingParentFont_ is set and the following goes on.
    font_->OnChange = [this] {
        if (!takingParentFont_)
            parentFont_ = false;
        Perform(cmFontChanged, 0, 0);
    };
    if (parent) {
        parent->InsertControl(*this);
        // Set directly rather than through ApplyShowHint, so no change message is sent during
        // construction.
        showHint_ = parent->ShowHint();
    }
}

TControl::~TControl()
{
    if (parent_)
        parent_->RemoveControl(*this);
}

void TControl::SetParent(TWinControl* parent)
{
    if (parent == parent_)
        return;
    // Marks the area in the old parent while parent_ still points there; the second call marks it
    // in the new one.
    Invalidate();
    if (parent_)
        parent_->RemoveControl(*this);
    if (parent)
        parent->InsertControl(*this);
    Invalidate();
    // What follows the parent follows the new one.
    Perform(cmParentShowHintChanged, 0, 0);
    Perform(cmParentCtl3DChanged, 0, 0);
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes become 0, so a width of -5 is stored as 0 and compared as such below.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_)
        return;
    // Called on both sides of the change: first for the area being left, then for the area now
    // covered.
    Invalidate();
    StoreBounds(RECT{left, top, left + width, top + height});
    Invalidate();
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

// Stores the bounds without repainting or realigning, which SetBounds adds around it.
void TControl::StoreBounds(const RECT& bounds)
{
    left_ = bounds.left;
    top_ = bounds.top;
    width_ = bounds.right - bounds.left;
    height_ = bounds.bottom - bounds.top;
    BoundsChanged();
}

POINT TControl::ClientOrigin() const
{
    // Adds up the offsets along the chain of parents. A control at (10, 5) in a parent whose
    // client area starts at (200, 100) on the screen gives (210, 105).
    POINT origin = parent_ ? parent_->ClientOrigin() : POINT{0, 0};
    origin.x += left_;
    origin.y += top_;
    return origin;
}

POINT TControl::ClientToScreen(POINT at) const
{
    const POINT origin = ClientOrigin();
    return POINT{at.x + origin.x, at.y + origin.y};
}

POINT TControl::ScreenToClient(POINT at) const
{
    const POINT origin = ClientOrigin();
    return POINT{at.x - origin.x, at.y - origin.y};
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TControl::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    // Has to come before visible_ is cleared, because Invalidate does nothing for a hidden
    // control; when showing, the order is reversed for the same reason.
    if (!visible)
        Invalidate();
    visible_ = visible;
    if (visible)
        Invalidate();
    // A hidden control must not go on receiving the mouse, so it gives up the capture and its
    // place as the control under the pointer.
    if (!visible && parent_) {
        if (parent_->captureControl_ == this)
            SetMouseCapture(false);
        if (parent_->mouseControl_ == this)
            parent_->mouseControl_ = nullptr;
    }
    Perform(cmVisibleChanged, visible ? 1 : 0, 0);
    if (parent_)
        parent_->Realign();
}

bool TControl::Showing() const
{
    // One hidden ancestor is enough to make the answer false, even if this control is itself
    // visible.
    for (const TControl* control = this; control; control = control->parent_)
        if (!control->Visible())
            return false;
    return true;
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Perform(cmEnabledChanged, 0, 0);
    Invalidate();
}

void TControl::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Perform(cmTextChanged, 0, 0);
    Invalidate();
}

TComponent* TControl::ParentComponent() const
{
    return parent_;
}

void TControl::SetColor(TColor color)
{
    // Cleared before the comparison, so setting the colour the control already has still stops it
    // from following the parent.
    parentColor_ = false;
    if (color == color_)
        return;
    color_ = color;
    Perform(cmColorChanged, 0, 0);
}

void TControl::SetParentColor(bool parentColor)
{
    parentColor_ = parentColor;
    // Turning the flag on takes the parent's colour at once through the message handler; turning
    // it off keeps the current colour.
    if (parentColor && parent_)
        Perform(cmParentColorChanged, 0, 0);
}

void TControl::SetFont(const TFont& font)
{
    // The font's OnChange, set in the constructor, clears parentFont_ and sends cmFontChanged.
    font_->Assign(font);
}

void TControl::SetParentFont(bool parentFont)
{
    parentFont_ = parentFont;
    if (parentFont && parent_)
        Perform(cmParentFontChanged, 0, 0);
}

void TControl::SetShowHint(bool show)
{
    // The explicit setting ends following the parent. ApplyShowHint leaves the flag alone, so
    // WndProc can use it to take over the parent's value.
    parentShowHint_ = false;
    ApplyShowHint(show);
}

void TControl::ApplyShowHint(bool show)
{
    if (show == showHint_)
        return;
    showHint_ = show;
    Perform(cmShowHintChanged, 0, 0);
}

void TControl::SetParentShowHint(bool parentShowHint)
{
    parentShowHint_ = parentShowHint;
    if (parentShowHint && parent_)
        Perform(cmParentShowHintChanged, 0, 0);
}

void TControl::SetCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    Perform(cmCursorChanged, 0, 0);
}

void TControl::Invalidate()
{
    if (!visible_ || !parent_ || !parent_->Handle())
        return;
    const RECT area = BoundsRect();
    // The area belongs to the parent's window. An opaque control covers all of it, so the
    // background is not erased first, which avoids flicker.
    InvalidateRect(parent_->Handle(), &area, (controlStyle_ & csOpaque) ? FALSE : TRUE);
}

void TControl::Update()
{
    if (parent_)
        parent_->Update();
}

void TControl::Repaint()
{
    if (!visible_ || !parent_ || !parent_->Handle())
        return;
    // What lies behind a control that is not opaque must be drawn first, so it goes through the
    // parent's normal painting.
    if (!(controlStyle_ & csOpaque)) {
        Invalidate();
        Update();
        return;
    }
    // Opaque: painted now, with the siblings above it.
    const WindowDc dc(parent_->Handle());
    const RECT area = BoundsRect();
    parent_->PaintControls(dc.Get(), &area);
}

bool TControl::MouseCapture() const
{
    if (!parent_)
        return false;
    // Both parts are needed: the parent may still name this control although another window has
    // taken the system's capture.
    return parent_->captureControl_ == this && GetCapture() == parent_->Handle();
}

void TControl::SetMouseCapture(bool capture)
{
    if (!parent_ || !parent_->Handle())
        return;
    if (capture) {
        parent_->captureControl_ = this;
        SetCapture(parent_->Handle());
    } else if (parent_->captureControl_ == this) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to the window at once; the
        // parent then finds no capturing control. A control that does not hold the capture never
        // gets this far.
        parent_->captureControl_ = nullptr;
        if (GetCapture() == parent_->Handle())
            ReleaseCapture();
    }
}

LRESULT TControl::Perform(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Calls the handler directly, without a window handle or the message queue, so it works for
    // controls without a window.
    return WndProc(message, wParam, lParam);
}

LRESULT TControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (HandleMouse(message, wParam, lParam))
        return 0;
    switch (message) {
    case cmMouseEnter:
        MouseEnter();
        break;
    case cmMouseLeave:
        MouseLeave();
        break;
    case cmParentColorChanged:
        if (parentColor_ && parent_) {
            SetColor(parent_->Color());
            // SetColor has just cleared the flag as if the colour were the control's own, so it is
            // set again.
            parentColor_ = true;
        }
        break;
    case cmParentShowHintChanged:
        if (parentShowHint_ && parent_)
            ApplyShowHint(parent_->ShowHint());
        break;
    case cmParentFontChanged:
        if (parentFont_ && parent_) {
            takingParentFont_ = true;
            font_->Assign(parent_->Font());
            takingParentFont_ = false;
        }
        break;
    case cmMouseWheel: {
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The result 1 reports that the wheel was handled, 0 that it was not.
        return MouseWheel(MouseShiftState(GET_KEYSTATE_WPARAM(wParam)), GET_WHEEL_DELTA_WPARAM(wParam), at)
                   ? 1
                   : 0;
    }
    default:
        break;
    }
    return 0;
}

bool TControl::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The range stops before WM_MOUSEWHEEL, which is not handled here; the wheel comes as
    // cmMouseWheel.
    if (message < WM_MOUSEFIRST || message > WM_MBUTTONDBLCLK)
        return false;
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    TShiftState shift = MouseShiftState(wParam);
    const bool doubleClick =
        message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    // The messages of each button are spaced alike, so one subtraction serves all three:
    // WM_RBUTTONDBLCLK, 0x0206, less 2 is WM_RBUTTONDOWN, 0x0204.
    if (doubleClick && !(controlStyle_ & csDoubleClicks))
        message -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN; // a second press
    else if (doubleClick)
        shift |= ssDouble;
    switch (message) {
    case WM_MOUSEMOVE:
        MouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (controlStyle_ & csClickEvents)
            clicked_ = true;
        // A double click runs DblClick before MouseDown. It has also set clicked_ above, so its
        // release counts as a click again.
        if (message == WM_LBUTTONDBLCLK)
            DblClick();
        MouseDown(TMouseButton::mbLeft, shift, x, y);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        MouseDown(TMouseButton::mbRight, shift, x, y);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        MouseDown(TMouseButton::mbMiddle, shift, x, y);
        break;
    case WM_LBUTTONUP: {
        // Taken and cleared before the handlers run, so a press counts for one release at most,
        // even if MouseUp throws. With a width of 75, a release at x = 74 is a click and one at 75
        // is not.
        const bool clicked = clicked_;
        clicked_ = false;
        MouseUp(TMouseButton::mbLeft, shift, x, y);
        // A click is a press and a release both over the control.
        if (clicked && x >= 0 && y >= 0 && x < Width() && y < Height())
            Click();
        break;
    }
    case WM_RBUTTONUP:
        MouseUp(TMouseButton::mbRight, shift, x, y);
        break;
    case WM_MBUTTONUP:
        MouseUp(TMouseButton::mbMiddle, shift, x, y);
        break;
    default:
        break;
    }
    // True even if no handler is set, so WndProc does not look at the message further.
    return true;
}

void TControl::Click()
{
    // A handler of the control's own replaces the action; the two are never both run here.
    if (OnClick)
        OnClick();
    else if (action_ != nullptr)
        action_->Execute();
}

void TControl::SetAction(TAction* action)
{
    if (action == action_)
        return;
    if (action_ != nullptr) {
        action_->RemoveClient(*this);
        action_->RemoveFreeNotification(*this);
    }
    action_ = action;
    if (action_ == nullptr)
        return;
    // The link is kept on both sides: the action lists the control for its changes, and the free
    // notification lets each clear its pointer when the other goes.
    action_->AddClient(*this);
    action_->FreeNotification(*this);
    // While the control is being loaded, values it already has take precedence over the action's.
    ActionChange(*action_, Loading());
}

void TControl::ActionChange(TAction& action, bool checkDefaults)
{
    // With checkDefaults, a property is taken over only while it has its default. A control loaded
    // with the caption "Save" keeps it, and one loaded as disabled stays disabled even if the
    // action is enabled.
    if (!checkDefaults || Caption().empty())
        SetCaption(action.Caption());
    if (!checkDefaults || Enabled())
        SetEnabled(action.Enabled());
    if (!checkDefaults || Hint().empty())
        SetHint(action.Hint());
    if (!checkDefaults || Visible())
        SetVisible(action.Visible());
}

void TControl::Notification(TComponent& component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // The action is being destroyed, so its pointer is dropped without calling RemoveClient on it.
    if (operation == TOperation::opRemove && &component == static_cast<TComponent*>(action_))
        action_ = nullptr;
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(button, shift, x, y);
}

bool TControl::MouseWheel(TShiftState shift, int delta, POINT at)
{
    // Without a handler the result is false, which WndProc passes on as 0.
    return OnMouseWheel && OnMouseWheel(shift, delta, at);
}

void TControl::MouseEnter()
{
    // Reached through cmMouseEnter, which WndProc receives like other messages; MouseLeave is its
    // counterpart.
    if (OnMouseEnter)
        OnMouseEnter();
}

void TControl::MouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave();
}
