#pragma once

// TXKTCustomStatusBar: the base of the set's status bars; labels placed on
// a bar keep the gap it answers from their neighbours.

#include "Xktcustombevelpanel.h"

class TXKTCustomStatusBar : public TXKTCustomBevelPanel {
    CLASSLIB_CLASS(TXKTCustomStatusBar, TXKTCustomBevelPanel)
public:
    using TXKTCustomBevelPanel::TXKTCustomBevelPanel;

    virtual int GetControlGap() const { return 0; }
};
