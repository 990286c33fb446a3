#pragma once

// Controls: the common base of windowed and windowless controls. A control
// keeps its own bounds in its parent's client coordinates, its alignment,
// visibility, colour, caption, hint and the mouse events; a windowless one
// is painted by its parent and gets its mouse messages from it.

#include "graphics/Colors.h"
#include "persistence/Component.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TAction;
class TFiler;
class TFont;
class TPopupMenu;
class TWinControl;

// How a child fills its parent: docked to a side, or the space that is left.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Keys and buttons held during a mouse or key event.
enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

// The shift state of a mouse message's key flags, with Alt from the keyboard.
TShiftState MouseShiftState(WPARAM keys);

// Control style: bit n is the n-th style of the class library's ordinal
// order, so sets quoted as numbers keep their meaning.
enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csDesignInteractive = 1u << 2,
    csClickEvents = 1u << 3,
    csFramed = 1u << 4,
    csSetCaption = 1u << 5,
    csOpaque = 1u << 6,
    csDoubleClicks = 1u << 7,
    csFixedWidth = 1u << 8,
    csFixedHeight = 1u << 9,
    csNoDesignVisible = 1u << 10,
    csReplicatable = 1u << 11,
    csNoStdEvents = 1u << 12,
};
using TControlStyle = unsigned;

// Mouse cursors: 0 keeps the parent's (or the window class's), the others
// name system cursors as the class library numbers them.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crHandPoint = -21;
// The system cursor of a cursor value; null for crDefault or an unknown one.
HCURSOR CursorHandle(TCursor cursor);

class TControl : public TComponent {
public:
    TControl(TComponent* owner, TWinControl* parent, std::string name);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    // The parent, as form streams store it.
    TComponent* ParentComponent() const override;
    // Moves the control to another parent (or none), at the top of its Z order.
    virtual void SetParent(TWinControl* parent);

    // Bounds in the parent's client coordinates.
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
    void SetTop(int top) { SetBounds(left_, top, width_, height_); }
    void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
    void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
    virtual int ClientWidth() const { return width_; }
    virtual int ClientHeight() const { return height_; }
    RECT ClientRect() const { return RECT{0, 0, ClientWidth(), ClientHeight()}; }
    // The screen position of the client area's top-left corner.
    virtual POINT ClientOrigin() const;
    POINT ClientToScreen(POINT at) const;
    POINT ScreenToClient(POINT at) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    virtual bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to a top-level window visible as well.
    bool Showing() const;
    virtual bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);
    virtual std::string Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Takes the parent's colour, now and whenever the parent's changes.
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);
    // The font; a change of it (or of a property of it) clears ParentFont.
    TFont& Font() { return *font_; }
    const TFont& Font() const { return *font_; }
    void SetFont(const TFont& font);
    // Takes the parent's font, now and whenever the parent's changes.
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // The control's tip text (set by the language tables) and whether it is shown.
    const std::string& Hint() const { return hint_; }
    virtual void SetHint(std::string hint) { hint_ = std::move(hint); }
    bool ShowHint() const { return showHint_; }
    // Clears ParentShowHint.
    void SetShowHint(bool show);
    // Takes the parent's ShowHint, now and whenever the parent's changes or
    // the control moves to another parent.
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool parentShowHint);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }
    std::intptr_t Tag() const { return tag_; }
    void SetTag(std::intptr_t tag) { tag_ = tag; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle style) { controlStyle_ = style; }

    // Marks the control's area for painting (with the parent's background
    // under a windowless control that is not opaque).
    virtual void Invalidate();
    // Paints what is invalid now.
    virtual void Update();
    // Invalidate and Update; a windowless opaque control is painted at once.
    virtual void Repaint();
    void Refresh() { Repaint(); }

    // While set, the control gets every mouse message (a windowless one
    // through its parent's window).
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    // Handles a message at once, as if the control's window had received it.
    virtual LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Names the properties the control stores in a form stream beyond its
    // published ones; none here.
    void DefineProperties(TFiler& /*filer*/) override {}

    // Whether a point in the client area belongs to the control (for the
    // mouse routing of windowless controls); all of it by default.
    virtual bool HitTest(int /*x*/, int /*y*/) const { return true; }
    // An accelerator character (the letter after '&' in a caption) offered
    // to every control of the form in turn; true when this control took it.
    virtual bool DialogChar(wchar_t /*key*/) { return false; }

    // The linked action (not owned; forgotten when it goes): the control
    // takes its caption, state and hint, and a click without OnClick executes it.
    TAction* Action() const { return action_; }
    void SetAction(TAction* action);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;
    std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseDown;
    std::function<void(TMouseButton, TShiftState, int x, int y)> OnMouseUp;
    std::function<void(TShiftState, int x, int y)> OnMouseMove;
    // Wheel turns (delta in WHEEL_DELTA units, the point on the screen); true when handled.
    std::function<bool(TShiftState, int delta, POINT at)> OnMouseWheel;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;

protected:
    // Every message of the control; windowless controls get theirs through Perform.
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

    virtual void Click();
    virtual void DblClick();
    // The linked action changed (or was linked); `checkDefaults`: only
    // properties still at their defaults take its values.
    virtual void ActionChange(TAction& action, bool checkDefaults);
    void Notification(TComponent& component, TOperation operation) override;
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual bool MouseWheel(TShiftState shift, int delta, POINT at);
    virtual void MouseEnter();
    virtual void MouseLeave();

    // The bounds changed (before the parent realigns).
    virtual void BoundsChanged() {}
    // Stores bounds the window already has.
    void StoreBounds(const RECT& bounds);
    // Stores ShowHint and tells the control (and so its children) when it changed.
    void ApplyShowHint(bool show);
    // The mouse handling common to both kinds: events, click, double click.
    // True when the message was a mouse message.
    bool HandleMouse(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class TAction;
    friend class TWinControl;

    TWinControl* parent_ = nullptr; // not owned
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = TAlign::alNone;
    bool visible_ = true;
    bool enabled_ = true;
    bool clicked_ = false; // a left press of a click-events control, until release
    std::string caption_;
    TColor color_ = clBtnFace;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = false;
    bool takingParentFont_ = false;
    std::string hint_;
    TAction* action_ = nullptr; // not owned
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr; // not owned: a component of the form
    std::intptr_t tag_ = 0;
    int helpContext_ = 0;
    TControlStyle controlStyle_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
};
