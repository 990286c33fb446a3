#pragma once

// TXKTResWinControl: a windowed control whose window can be released to
// save system resources and is made again when it is next needed.

#include "windowing/WinControl.h"

class TXKTResWinControl : public TWinControl {
    CLASSLIB_CLASS(TXKTResWinControl, TWinControl)
public:
    // A plain child window of `parent`, `width` x `height` at (left, top).
    TXKTResWinControl(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0,
                      int width = 0, int height = 0);

    // Destroys the window; HandleNeeded makes it again.
    void FreeResources() { DestroyHandle(); }
};
