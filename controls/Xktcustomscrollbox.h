#pragma once

// TXKTCustomScrollBox: the set's scrolling container. Only its class exists
// yet, so that code can ask whether a control is one.

#include "WinControl.h"

class TXKTCustomScrollBox : public TWinControl {
    CLASSLIB_CLASS(TXKTCustomScrollBox, TWinControl)
public:
    using TWinControl::TWinControl;
};
