#pragma once

// TXKTCustomScrollBox: the set's scrolling container. Only its class exists
// yet, so that code can ask whether a control is one; it offers no
// background.

#include "WinControl.h"
#include "XktBackSource.h"

class TXKTCustomScrollBox : public TWinControl, public IXKTBackSource {
    CLASSLIB_CLASS(TXKTCustomScrollBox, TWinControl)
public:
    using TWinControl::TWinControl;

    bool BackBitmapCheck() override { return false; }
    TBitmap* BackBitmap() override { return nullptr; }
    TPoint BackMapPoint(TPoint point) override { return point; }
    bool BackDrawArea(TCanvas&, const RECT&, TPoint, unsigned) override { return false; }
};
