/*
 * Mouse, accelerator, group and Enabled events each work out a target state and mostly hand it to
 * StateChange, which repaints through the host and starts or stops the hover timer. SetPressed,
 * GroupPressed and EnabledChanged write state_ directly and invalidate instead. pressed_ holds the
 * lasting choice of a grouped button, while state_ is what shows at the moment and previous_ is
 * where hovering returns to. MouseDown sets leftButtonHeld_, and MouseUp does nothing without it.
 * Both timers call back into the engine, so they must go before it does.
 */
#include "buttons/Xktbasegraphicbutton_states.h"

#include "support/Exceptions.h"

using BS = TXKTButtonState;

namespace {

bool Between(BS from, BS to, BS a, BS b)
{
    return (from == a && to == b) || (from == b && to == a);
}

bool Disabled(BS state)
{
    return state == BS::bsDisabledUp || state == BS::bsDisabledDown;
}

} // namespace

bool XKTButtonRepaintsOnChange(BS from, BS to, const TXKTButtonLook& look, bool hotTracking)
{
    // Every condition must hold for the change to stay unpainted. With two glyphs and all flags
    // off, up to hover is skipped; a third glyph, or enterColorChange together with hot tracking,
    // makes it paint.
    if (Between(from, to, BS::bsUp, BS::bsMouseOver) && !look.explorerGlyph && !look.repaintOnMouse &&
        look.numGlyphs <= 2 && !(hotTracking && look.enterColorChange) && !look.multimedia &&
        !look.shapeColorChange)
        return false;
    if (Between(from, to, BS::bsMouseOver, BS::bsOptionSet) && look.numGlyphs < 3)
        return false;
    return true;
}

TXKTButtonEngine::~TXKTButtonEngine()
{
    DeActivateTimer(kHover);
    DeActivateTimer(kRepeat);
}

void TXKTButtonEngine::StateChange(BS next)
{
    // A refusing host still lets one request through: the hover asked for by MouseUp, turned into
    // up. Without it the button would stay drawn as down after the release.
    if (host_.HostRefusesStateChange()) {
        if (inMouseUpCheck_ != 1 || next != BS::bsMouseOver)
            return;
        next = BS::bsUp;
    }
    if (next == state_)
        return;
    const BS old = state_;
    const bool repaint = XKTButtonRepaintsOnChange(old, next, host_.HostLook(), HotTracking);
    // Entering hover remembers up unless the button came from option set. Down to hover therefore
    // stores up, and PointerLeft does not bring back the down state.
    previous_ = next == BS::bsMouseOver && old != BS::bsOptionSet ? BS::bsUp : old;
    state_ = next;
    if (repaint && host_.HostVisible())
        host_.HostShowState();
    if (HotTracking) {
        if (old == BS::bsMouseOver)
            DeActivateTimer(kHover);
        if (next == BS::bsMouseOver && !pressed_)
            ActivateTimer(kHover, kHoverInterval, &TXKTButtonEngine::VerifyMouseOver);
    }
}

void TXKTButtonEngine::SetPressed(bool value)
{
    // Outside a group the request becomes false, so SetPressed(true) with group index 0 on an
    // unpressed button ends at the next test.
    if (groupIndex_ == 0)
        value = false;
    if (value == pressed_ || (pressed_ && !allowAllUp_))
        return;
    pressed_ = value;
    // Written past StateChange, so a host that refuses state changes cannot leave state_ and
    // pressed_ in disagreement.
    state_ = value ? BS::bsOptionSet : BS::bsUp;
    host_.HostInvalidate();
    if (value)
        host_.HostInformOptionSet();
}

void TXKTButtonEngine::SetGroupIndex(std::int32_t value)
{
    if (value == groupIndex_)
        return;
    groupIndex_ = value;
    host_.HostInformOptionSet();
}

void TXKTButtonEngine::SetAllowAllUp(bool value)
{
    if (value == allowAllUp_)
        return;
    allowAllUp_ = value;
    host_.HostInformOptionSet();
}

void TXKTButtonEngine::GroupPressed(std::int32_t groupIndex, TXKTButtonEngine& sender)
{
    if (groupIndex != groupIndex_ || &sender == this)
        return;
    if (sender.pressed_ && pressed_) {
        pressed_ = false;
        state_ = state_ == BS::bsMouseOver && host_.HostIsHotState() ? BS::bsMouseOver : BS::bsUp;
        host_.HostInvalidate();
    }
    // Taken over even when nothing was released, which keeps AllowAllUp equal across the group
    // after any member's message.
    allowAllUp_ = sender.allowAllUp_;
}

void TXKTButtonEngine::MouseDown(bool leftButton, int x, int y)
{
    if (ShapedHitTest && !host_.HostVerifyTransparency(x, y))
        return;
    if (!host_.HostEnabled() || !leftButton)
        return;
    BS end = state_;
    bool menuPart = false;
    if (host_.HostHasDropDownMenu()) {
        if (state_ == BS::bsDropDownOpen) {
            end = BS::bsMouseOver;
            menuPart = true;
        } else if (!ComboPartActive) {
            // DropDown returns in hover state, but end still holds the state from before the
            // press, so the StateChange at the bottom restores that one.
            DropDown();
            menuPart = true;
        } else if (x >= host_.HostClientWidth() - DropDownComboWidth && x < host_.HostClientWidth() &&
                   y >= 0 && y < host_.HostClientHeight()) {
            DropDown();
            menuPart = true;
        }
    }
    if (!menuPart) {
        leftButtonHeld_ = true;
        // A pressed group button that is hovering goes back to option set rather than down;
        // MouseUp then decides whether it may be released.
        if (groupIndex_ != 0 && previous_ == BS::bsOptionSet && state_ == BS::bsMouseOver) {
            end = BS::bsOptionSet;
        } else if (!pressed_) {
            end = BS::bsDown;
            if (RepeatedClick) {
                // The first click comes at once, before the timer exists. In the other order
                // DoRepeatedClick would find the timer and replace RepeatingDelay with the shorter
                // interval straight away.
                DoRepeatedClick();
                ActivateTimer(kRepeat, RepeatingDelay, &TXKTButtonEngine::ExecuteRepeatedClick);
            }
        }
    }
    StateChange(end);
}

void TXKTButtonEngine::MouseMove(int x, int y)
{
    if (state_ == BS::bsDropDownOpen || !host_.HostEnabled())
        return;
    BS next = state_;
    bool inside;
    if (ShapedHitTest) {
        inside = host_.HostVerifyTransparency(x, y);
        if (inside && HotTracking) {
            if (groupIndex_ == 0 || state_ != BS::bsOptionSet)
                next = BS::bsMouseOver;
        } else if (state_ == BS::bsMouseOver) {
            next = previous_;
        }
    } else {
        inside = x >= 0 && x <= host_.HostClientWidth() && y >= 0 && y <= host_.HostClientHeight();
    }
    if (leftButtonHeld_) {
        // Dragging off a held button shows it up and dragging back shows it down again. A group
        // button already in option set keeps that state outside.
        if (inside)
            next = pressed_ ? BS::bsOptionSet : BS::bsDown;
        else if (groupIndex_ == 0 || state_ == BS::bsDown)
            next = BS::bsUp;
    }
    StateChange(next);
    if (inside && state_ != BS::bsMouseOver) {
        host_.HostMouseEnterEvent();
        if (state_ == BS::bsUp && HotTracking)
            StateChange(BS::bsMouseOver);
    }
}

void TXKTButtonEngine::MouseUp(int x, int y)
{
    if (state_ == BS::bsDropDownOpen || !leftButtonHeld_)
        return;
    leftButtonHeld_ = false;
    bool toggled = false;
    if (RepeatedClick)
        DeActivateTimer(kRepeat);
    const bool inside = x >= 0 && x < host_.HostClientWidth() && y >= 0 && y <= host_.HostClientHeight();
    BS end = Disabled(state_) ? state_ : BS::bsUp;
    if (groupIndex_ != 0) {
        if (inside) {
            // The pressed button of a group that needs one down ignores the release: no toggle and
            // no click.
            if (state_ == BS::bsOptionSet && !allowAllUp_)
                return;
            // SetPressed has already set state_. Without hot tracking, toggled keeps the later
            // steps from overwriting it with end.
            SetPressed(!pressed_);
            if (HotTracking)
                end = pressed_ ? state_ : BS::bsUp;
            else
                toggled = true;
        } else if (pressed_) {
            end = BS::bsOptionSet;
        }
    } else if (inside && HotTracking && !Disabled(end)) {
        end = BS::bsMouseOver;
    }
    if (!inside) {
        if (!toggled)
            StateChange(end);
        return;
    }
    const TXKTButtonLook look = host_.HostLook();
    // With one or two glyphs the new state shows before the click handler runs; otherwise it waits
    // for the block after the click.
    if (look.numGlyphs < 3 && !look.explorerGlyph && !toggled)
        StateChange(end);
    if (!RepeatedClick)
        host_.HostClick();
    // Enabled and the pointer are asked for again here because the click handler may have disabled
    // the button or taken long enough for the pointer to move.
    if ((look.numGlyphs > 2 || host_.HostIsHotState()) && !toggled && host_.HostEnabled()) {
        if (InsideForHover(host_.HostCursorPos())) {
            inMouseUpCheck_ = 1;
            StateChange(end == BS::bsUp ? BS::bsMouseOver : end);
            inMouseUpCheck_ = 0;
        } else {
            StateChange(end);
        }
    }
}

void TXKTButtonEngine::PointerEntered()
{
    if (state_ == BS::bsUp && HotTracking && host_.HostEnabled())
        StateChange(BS::bsMouseOver);
}

void TXKTButtonEngine::PointerLeft()
{
    if (state_ == BS::bsMouseOver)
        StateChange(previous_);
}

bool TXKTButtonEngine::InsideForHover(TPoint p) const
{
    if (ShapedHitTest)
        return host_.HostVerifyTransparency(p.X, p.Y);
    return p.X >= 0 && p.X < host_.HostClientWidth() && p.Y >= 0 && p.Y <= host_.HostClientHeight();
}

void TXKTButtonEngine::VerifyMouseOver()
{
    // Moving to up also stops the hover timer, since StateChange drops it on leaving hover.
    if (host_.HostEnabled() && !pressed_ && !InsideForHover(host_.HostCursorPos()))
        StateChange(BS::bsUp);
}

void TXKTButtonEngine::DropDown()
{
    if (!host_.HostHasDropDownMenu() || state_ == BS::bsDropDownOpen)
        return;
    // The open state must be set before the menu shows: MouseMove and MouseUp ignore input during
    // it, and a nested DropDown returns at once.
    StateChange(BS::bsDropDownOpen);
    host_.HostPopupMenu();
    StateChange(BS::bsMouseOver);
}

void TXKTButtonEngine::Accelerator()
{
    if (host_.HostHasDropDownMenu()) {
        if (state_ == BS::bsDropDownOpen)
            StateChange(BS::bsMouseOver);
        else
            DropDown();
    } else if (groupIndex_ != 0) {
        if (allowAllUp_ || state_ != BS::bsOptionSet) {
            SetPressed(!pressed_);
            if (HotTracking) {
                if (pressed_) {
                    StateChange(BS::bsOptionSet);
                    host_.HostClick();
                } else {
                    StateChange(BS::bsUp);
                }
            }
        }
    } else {
        host_.HostClick();
    }
}

void TXKTButtonEngine::EnabledChanged(bool enabled)
{
    // pressed_ is untouched by disabling, so a pressed button goes option set, disabled down,
    // option set.
    if (enabled)
        state_ = pressed_ ? BS::bsOptionSet : BS::bsUp;
    else
        state_ = pressed_ ? BS::bsDisabledDown : BS::bsDisabledUp;
    host_.HostInvalidate();
}

void TXKTButtonEngine::DoRepeatedClick()
{
    // The first tick comes after RepeatingDelay and the later ones after RepeatingInterval: by
    // default at 500, 600, 700.
    if (timers_[kRepeat] != 0)
        host_.HostTimers().SetTimerInterval(timers_[kRepeat], RepeatingInterval);
    host_.HostClick();
}

void TXKTButtonEngine::ExecuteRepeatedClick()
{
    // While the held pointer is off the button the state is up, so ticks pass without clicks and
    // resume once it is down again.
    if (state_ == BS::bsDown)
        DoRepeatedClick();
}

void TXKTButtonEngine::EndRepeatedClick()
{
    if (RepeatedClick)
        DeActivateTimer(kRepeat);
}

void TXKTButtonEngine::ActivateTimer(int slot, std::uint16_t interval, void (TXKTButtonEngine::*callback)())
{
    // One timer per slot: a second activation keeps the running timer and its interval.
    if (timers_[slot] != 0)
        return;
    const int id = host_.HostTimers().AddTimer(interval, [this, callback] { (this->*callback)(); });
    if (id == 0)
        throw EOutOfResources(host_.HostNoTimersText());
    timers_[slot] = id;
}

void TXKTButtonEngine::DeActivateTimer(int slot)
{
    const int id = timers_[slot];
    if (id == 0)
        return;
    // Cleared before the service is called, so a repeated call finds nothing left to remove.
    timers_[slot] = 0;
    host_.HostTimers().SetTimerEnabled(id, false);
    host_.HostTimers().RemoveTimer(id);
}
