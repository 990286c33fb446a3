// TSonveloWindow: the control's window, a group box with a caption that
// reports clicks. Uncontained it is a hidden top-level window; in place it
// becomes a child of the container's window.
#pragma once

#include "support/WinHandles.h"
#include "runtime/WindowBinding.h"

#include <windows.h>
#include <olectl.h>

#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <type_traits>

class TSonveloWindow : private TWindowBinding {
public:
    TSonveloWindow();
    ~TSonveloWindow() override;
    TSonveloWindow(const TSonveloWindow&) = delete;
    TSonveloWindow& operator=(const TSonveloWindow&) = delete;

    HWND Handle() const { return BoundWindow(); }

    // Makes the window a child of parent at rect, or (null) hidden top-level again.
    void SetParent(HWND parent);
    void SetBounds(const RECT& rect);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    OLE_COLOR Color() const { return color_; }
    // An own colour: the container's is no longer taken.
    void SetColor(OLE_COLOR color);
    // The frame drawn etched (3-D) or as a flat line.
    bool Ctl3D() const { return ctl3D_; }
    // An own look: the container's is no longer taken.
    void SetCtl3D(bool ctl3D);
    // Whether the colour and the look follow the container's (see SetAmbient).
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);
    bool ParentCtl3D() const { return parentCtl3D_; }
    void SetParentCtl3D(bool parentCtl3D);
    // The container's background colour and 3-D look, where it tells them.
    void SetAmbient(std::optional<OLE_COLOR> color, std::optional<bool> ctl3D);
    // Painted through an off-screen bitmap, the window composited by the system.
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool doubleBuffered);
    // The mouse cursor over the window, one of the class library's cursor
    // numbers (0 the window class's cursor, -1 none, -2 arrow ... -22 size all).
    short Cursor() const { return cursor_; }
    void SetCursor(short cursor);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Visible() const;
    void SetVisible(bool visible);
    // The font the caption is drawn with (owned by the window).
    HFONT Font() const;
    // Copies font's face into a font of the window's own.
    void SetFont(HFONT font);

    // Draws the group box into dc at bounds (the window's look, for views).
    void Draw(HDC dc, const RECT& bounds) const;

    // Raised on the window's thread.
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // Plain settings of the window that only hosts read back: nothing is
    // dragged or docked here.
    bool dockSite = false;
    short dragCursor = -12; // the drag cursor
    long dragMode = 0;      // TxDragMode

private:
    LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    FontHandle font_;
    void Paint(HDC dc, const RECT& client) const;
    // The container's values while the window follows them.
    void TakeAmbient();

    OLE_COLOR color_ = 0x80000000 | COLOR_BTNFACE;
    bool ctl3D_ = true;
    bool parentColor_ = false;
    bool parentCtl3D_ = true;
    std::optional<OLE_COLOR> ambientColor_;
    std::optional<bool> ambientCtl3D_;
    bool doubleBuffered_ = false;
    short cursor_ = 0;
    bool pressed_ = false;
};
