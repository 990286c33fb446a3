// A link drawn on a dialog's own face: text in a rectangle that takes the hand cursor and a click.
#pragma once

#include <windows.h>

#include <string>

namespace crashreport {

class TQzDrawnLink {
public:
    // Where the link is in client coordinates; a hidden link takes no pointer.
    void Place(const RECT& area, bool shown)
    {
        area_ = area;
        shown_ = shown;
        hot_ = false;
    }
    const RECT& Area() const { return area_; }

    // WM_MOUSEMOVE: true when the pointer is now over the link.
    bool MouseMove(LPARAM lParam);
    // WM_SETCURSOR: the hand over the link; true when it was set (the dialog's answer is then TRUE).
    bool SetCursor(HWND dialog, WPARAM wParam) const;
    // WM_LBUTTONUP: the click was on the link.
    bool Hot() const { return hot_; }

    // The link's ground, then its text in `colour` and `font`, drawn with `format` (DrawText).
    void Paint(HDC dc, HBRUSH ground, HFONT font, COLORREF colour, const std::string& text,
               UINT format) const;

private:
    RECT area_{};
    bool shown_ = false;
    bool hot_ = false;
};

} // namespace crashreport
