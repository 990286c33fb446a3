#pragma once

// TXKTCustomStatusBar: the base of the set's status bars; labels placed on
// a bar keep the gap it answers from their neighbours.

#include "labels/Xktbaselabel.h"
#include "panels/Xktcustombevelpanel.h"

class TXKTCustomStatusBar : public TXKTCustomBevelPanel, public IXKTLabelGap {
    CLASSLIB_CLASS(TXKTCustomStatusBar, TXKTCustomBevelPanel)
public:
    using TXKTCustomBevelPanel::TXKTCustomBevelPanel;

    int GetControlGap() const override { return 0; }
};
