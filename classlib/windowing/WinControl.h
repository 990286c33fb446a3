#pragma once

// Windowed controls: one object per window, bound to it for its whole life.
// Every message passes through the layer's window binding (one window
// procedure, exceptions to the installed sink). Notifications that
// a control sends its parent are handed back to the control's object.
// A windowed control paints its windowless children after itself and hands
// them the mouse messages over them.

#include "windowing/Control.h"
#include "runtime/WindowBinding.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A control's window: the binding's creation data with the controls' defaults
// (a system class unless `ownClass`; own classes take double clicks and have
// the arrow cursor and the button-face background). The parent window is the
// control's parent's unless given.
struct CreateParams : WindowCreation {
    CreateParams()
    {
        ownClass = false;
        classStyle = CS_DBLCLKS;
        cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
        background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    }
};

class TWinControl : public TControl, public TWindowBinding {
public:
    TWinControl(TComponent* owner, TWinControl* parent, std::string name);
    ~TWinControl() override;

    HWND Handle() const { return handle_; }
    bool HandleAllocated() const { return handle_ != nullptr; }
    // The children, windowed and windowless, bottom of the Z order first.
    const std::vector<TControl*>& Controls() const { return children_; }
    // Sends `message` (no parameters) to every child; a handler may add or remove children.
    void Broadcast(UINT message);
    // The windowed children in tab order: the order Tab walks them.
    const std::vector<TWinControl*>& TabList() const { return tabList_; }
    // The control's place in its parent's tab list; -1 without a parent.
    // Setting it moves the control there (clamped to the places that exist)
    // and leaves the Z order alone. While the control loads, the value is
    // kept (and read back) and taken once loading ends, when the siblings it
    // is placed among have been read too.
    int TabOrder() const;
    void SetTabOrder(int order);
    // Tab stops at the control (WS_TABSTOP).
    bool TabStop() const;
    void SetTabStop(bool value);
    // The object bound to a window of this library, or null.
    static TWinControl* FromWindow(HWND window);

    // Moves the window too.
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    int ClientWidth() const override;
    int ClientHeight() const override;
    POINT ClientOrigin() const override;

    bool Visible() const override;
    void SetVisible(bool visible) override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;
    std::string Caption() const override;
    void SetCaption(const std::string& caption) override;

    // Lays out the aligned children (windowed and windowless) again.
    void Realign();

    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    // Paints the window's content and its windowless children into a device
    // context, without the background (for printing and tests).
    void PaintTo(HDC dc);

    // The windowless child under a point of the client area (visible,
    // enabled unless asked otherwise, hit); null when there is none.
    TControl* ControlAtPos(POINT at, bool allowDisabled = false) const;

    LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;

    // Destroys the window (its windowed children's go with it); the object
    // stays, with its bounds, visibility and caption.
    void DestroyHandle();
    // Creates the window again, as it was first created, where there is none
    // (and its windowed children's); nothing for a control that never had one.
    void HandleNeeded();

protected:
    // Creates the window; derived constructors call it once. A class that is
    // not the library's own (a system or common-control class) is subclassed.
    void CreateHandle(const CreateParams& params);
    // Creates the window again with the style bits of `mask` taken from
    // `style`; the rest of its current style, its font and what
    // DestroyHandle keeps stay. Nothing for a control that never had one.
    void RecreateWithStyle(DWORD style, DWORD mask);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // What the window would do without this library.
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    // Paints the window's own content into a device context (the default:
    // the window class's painting; nothing for the library's own classes).
    virtual void PaintWindow(HDC dc);
    // PaintWindow draws the content even over a system class.
    virtual bool OwnPainting() const { return false; }
    // Paints the windowless children (within `area` when given) after the window.
    void PaintControls(HDC dc, const RECT* area);

    // A notification this control sent its parent (WM_COMMAND code, WM_NOTIFY).
    virtual bool CommandNotify(WORD /*code*/, WORD /*id*/) { return false; }
    virtual bool Notify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // An owner-drawn control's drawing request that its parent received.
    virtual bool DrawItem(DRAWITEMSTRUCT& /*item*/) { return false; }
    // A menu command that reached this window.
    virtual bool MenuCommand(UINT /*id*/) { return false; }
    // After the window changed its size.
    virtual void Resized() {}
    // Lays out the aligned children within `space` (the client area).
    virtual void AlignControls(RECT space);

    // Identifiers for child controls that need one.
    static UINT_PTR NextControlId();

    // Loading ended: the windowed children (and this control among its
    // siblings) take the tab places they were given while loading.
    void Loaded() override;

private:
    friend class TControl;

    LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WindowBound(HWND window) override { handle_ = window; }
    void WindowUnbound() override { handle_ = nullptr; }
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    void InsertControl(TControl& control);
    void RemoveControl(TControl& control);
    // Moves a windowed child to `order` in the tab list (clamped).
    void MoveInTabList(TWinControl& child, int order);
    // The tab places the windowed children were given while loading, taken
    // in ascending order of place, so that each ends where its value names.
    void ApplyLoadedTabOrders();
    // The window's own bounds, after it moved or was sized.
    void ReadBoundsFromWindow();
    // WM_PAINT: the window, then its windowless children. False where the
    // window class paints alone.
    bool PaintHandler(HDC given);
    // Mouse messages over a windowless child go to it (or to the one holding
    // the capture); moves track the control under the pointer for enter and
    // leave. True when a child took the message.
    bool RouteMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void SetMouseControl(TControl* control);
    bool SetCursorOver(LPARAM lParam);
    // The pop-up menu of the control under a context-menu point, shown there.
    bool ContextPopup(LPARAM lParam);

    HWND handle_ = nullptr;
    // How the window was created, for HandleNeeded; null before.
    std::unique_ptr<CreateParams> createParams_;
    std::vector<TControl*> children_;   // not owned: controls whose parent this is
    std::vector<TWinControl*> tabList_; // not owned: the windowed ones among them, in tab order
    // A tab place set while loading, taken when loading ends.
    std::optional<int> loadedTabOrder_;
    bool aligning_ = false;
    TControl* captureControl_ = nullptr; // windowless child that holds the mouse
    TControl* mouseControl_ = nullptr;   // this or a windowless child under the pointer
    bool trackingLeave_ = false;
};
