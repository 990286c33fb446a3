// TSonveloWindow: the control's window, a group box with a caption that
// reports clicks. Uncontained it is a hidden top-level window; in place it
// becomes a child of the container's window.
#pragma once


#include <windows.h>
#include <olectl.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

class TSonveloWindow {
public:
    TSonveloWindow();
    ~TSonveloWindow();
    TSonveloWindow(const TSonveloWindow&) = delete;
    TSonveloWindow& operator=(const TSonveloWindow&) = delete;

    HWND Handle() const { return window_.get(); }

    // Makes the window a child of parent at rect, or (null) hidden top-level again.
    void SetParent(HWND parent);
    void SetBounds(const RECT& rect);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    OLE_COLOR Color() const { return color_; }
    void SetColor(OLE_COLOR color);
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

    // Plain settings of the window that only hosts read back.
    bool ctl3D = true;
    bool dockSite = false;
    short dragCursor = -12; // the drag cursor
    long dragMode = 0;      // TxDragMode
    bool parentColor = false;
    bool parentCtl3D = true;
    bool doubleBuffered = false;
    short cursor = 0;       // the default cursor

private:
    struct WindowDestroyer {
        void operator()(HWND window) const { DestroyWindow(window); }
    };
    struct FontDeleter {
        void operator()(HFONT font) const { DeleteObject(font); }
    };

    __attribute__((force_align_arg_pointer)) static LRESULT CALLBACK WindowProc(HWND window, UINT message,
                                                                              WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer> window_;
    std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter> font_;
    OLE_COLOR color_ = 0x80000000 | COLOR_BTNFACE;
    bool pressed_ = false;
};
