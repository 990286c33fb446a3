#pragma once

// The window that shows a control's hint: a tool tip of the common
// controls, shown at a point until it is cancelled.

#include "windowing/WinControl.h"

#include <commctrl.h>

class THintWindow : public TWinControl {
public:
    // A hint window of `owner`'s top-level window.
    THintWindow(HWND owner);

    // Shows the text with its top-left corner at a screen point.
    void ActivateHint(const std::string& text, POINT at);
    void CancelHint();
    bool Showing() const { return showing_; }
    const std::string& Text() const { return text_; }

private:
    TOOLINFOW Tool();

    HWND owner_;
    std::wstring wideText_;
    std::string text_;
    bool showing_ = false;
};
