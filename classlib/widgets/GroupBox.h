#pragma once

// Group boxes: a captioned frame that holds other controls.

#include "windowing/WinControl.h"

class TGroupBox : public TWinControl {
public:
    TGroupBox(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
              int top, int width, int height);

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
