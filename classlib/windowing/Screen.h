#pragma once

// The screen as the program sees it: its forms, the active one, the work
// area, the cursor that overrides the controls' own, and the hint shown for
// a control.

#include "windowing/Control.h"

#include <windows.h>

#include <vector>

class TForm;

class TScreen {
public:
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // The forms of the calling thread, the top of the Z order first.
    std::vector<TForm*> Forms() const;
    // The form that is the active window (or owns it), or null.
    TForm* ActiveForm() const;
    int Width() const { return GetSystemMetrics(SM_CXSCREEN); }
    int Height() const { return GetSystemMetrics(SM_CYSCREEN); }
    // The screen without the task bar.
    RECT WorkArea() const;

    // A cursor other than crDefault is shown over every control (a wait cursor).
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // Shows the control's hint below the pointer, in its form's hint window.
    void ActivateHint(const TControl& control);
    // Hides the hint of every form.
    void CancelHint();

private:
    friend TScreen& Screen();
    TScreen() = default;

    TCursor cursor_ = crDefault;
};

// The process's screen object.
TScreen& Screen();
