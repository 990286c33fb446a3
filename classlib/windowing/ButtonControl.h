#pragma once

// The base of the controls drawn by the system's button class: push buttons,
// check boxes and radio buttons differ only in their style bits.

#include "windowing/WinControl.h"

class TButtonControl : public TWinControl {
public:
    // Its accelerator focuses and clicks it.
    bool DialogChar(wchar_t key) override;

protected:
    // A visible child window with the caption; `style` holds the BS_* kind and
    // the WS_TABSTOP/WS_GROUP bits that kind wants.
    TButtonControl(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                   int left, int top, int width, int height, DWORD style);
};
