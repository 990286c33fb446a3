#pragma once

// The state engine of the set's graphic buttons: which state a button takes
// after a press, a move, a release, an accelerator, a group message or a
// change of Enabled; when a state change repaints; the repeat timer of a held
// button and the hover watchdog. Drawing, the menu, the pointer and the
// broadcast to the other buttons are the host's.

#include "support/Geometry.h"
#include "app/TimerService.h"
#include "common/Xktgraph.h"

#include <cstdint>
#include <string>

// What decides whether a move between up and hover shows.
struct TXKTButtonLook {
    int numGlyphs = 1;
    bool explorerGlyph = false; // the glyph style is gsExplorer
    bool repaintOnMouse = false;
    bool enterColorChange = false;
    bool multimedia = false; // the multimedia button
    bool shapeColorChange = false;
};

// False for a change the user cannot see: up <-> hover unless the look shows
// hovering, hover <-> option set with fewer than three glyphs.
bool XKTButtonRepaintsOnChange(TXKTButtonState from, TXKTButtonState to, const TXKTButtonLook& look,
                               bool hotTracking);

class IXKTButtonHost {
public:
    virtual ~IXKTButtonHost() = default;
    virtual bool HostEnabled() const = 0;
    virtual bool HostVisible() const = 0;
    virtual int HostClientWidth() const = 0;
    virtual int HostClientHeight() const = 0;
    // The pointer in client coordinates.
    virtual TPoint HostCursorPos() const = 0;
    // The shaped hit test.
    virtual bool HostVerifyTransparency(int x, int y) const = 0;
    virtual TXKTButtonLook HostLook() const = 0;
    virtual bool HostIsHotState() const = 0;
    // State changes refused (an inactive application's MDI form).
    virtual bool HostRefusesStateChange() const = 0;
    // A visible change: paint at once or invalidate as the button needs.
    virtual void HostShowState() = 0;
    virtual void HostInvalidate() = 0;
    virtual void HostClick() = 0;
    virtual bool HostHasDropDownMenu() const = 0;
    // Raises OnDropDown and shows the menu until it closes.
    virtual void HostPopupMenu() = 0;
    // Tells the other buttons of the group that this one changed.
    virtual void HostInformOptionSet() = 0;
    // The root's mouse-enter event.
    virtual void HostMouseEnterEvent() = 0;
    virtual XKTTimerService& HostTimers() = 0;
    // The text of the error raised when no timer is free.
    virtual std::string HostNoTimersText() const = 0;
};

class TXKTButtonEngine {
public:
    static constexpr std::uint16_t kHoverInterval = 100;

    explicit TXKTButtonEngine(IXKTButtonHost& host) : host_(host) {}
    // Removes both timers.
    ~TXKTButtonEngine();
    TXKTButtonEngine(const TXKTButtonEngine&) = delete;
    TXKTButtonEngine& operator=(const TXKTButtonEngine&) = delete;

    TXKTButtonState State() const { return state_; }
    TXKTButtonState PreviousState() const { return previous_; }
    // The one way states change: refusal, repaint rule, hover timer.
    void StateChange(TXKTButtonState next);

    bool Pressed() const { return pressed_; }
    // Counts only in a group; a pressed button stays pressed unless AllowAllUp.
    void SetPressed(bool value);
    std::int32_t GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(std::int32_t value);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value);
    // The group message of `sender` (another button of group `groupIndex`).
    void GroupPressed(std::int32_t groupIndex, TXKTButtonEngine& sender);

    bool HotTracking = false;
    bool ShapedHitTest = true;
    bool RepeatedClick = false;
    std::uint16_t RepeatingDelay = 500;
    std::uint16_t RepeatingInterval = 100;
    // Kept by the host: a menu is set and DropDownCombo is on.
    bool ComboPartActive = false;
    std::int32_t DropDownComboWidth = 12;

    bool LeftButtonHeld() const { return leftButtonHeld_; }
    int HoverTimer() const { return timers_[kHover]; }
    int RepeatTimer() const { return timers_[kRepeat]; }

    void MouseDown(bool leftButton, int x, int y);
    void MouseMove(int x, int y);
    void MouseUp(int x, int y);
    // The pointer entered or left the control (the host raises the events).
    void PointerEntered();
    void PointerLeft();
    // The hover watchdog's check: back to up when the pointer left unseen.
    void VerifyMouseOver();
    // Shows the menu (state bsDropDownOpen meanwhile); nothing without one or when open.
    void DropDown();
    // A matching accelerator of an enabled, showing button: always handled.
    void Accelerator();
    // After Enabled changed: option set / up, or disabled down / up.
    void EnabledChanged(bool enabled);
    // Stops repeating (the repeat timer goes).
    void EndRepeatedClick();

private:
    enum { kHover = 0, kRepeat = 1 };

    bool InsideForHover(TPoint p) const;
    void DoRepeatedClick();
    void ExecuteRepeatedClick();
    void ActivateTimer(int slot, std::uint16_t interval, void (TXKTButtonEngine::*callback)());
    void DeActivateTimer(int slot);

    IXKTButtonHost& host_;
    TXKTButtonState state_ = TXKTButtonState::bsUp;
    TXKTButtonState previous_ = TXKTButtonState::bsUp;
    bool pressed_ = false;
    bool allowAllUp_ = false;
    std::int32_t groupIndex_ = 0;
    bool leftButtonHeld_ = false;
    int inMouseUpCheck_ = 0;
    int timers_[2] = {0, 0}; // hover, repeat: identifiers of the host's timer service
};
