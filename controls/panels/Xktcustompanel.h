#pragma once

// TXKTCustomPanel: a container in the background protocol. A transparent
// panel copies its background from the nearest ancestor that offers one and
// offers the same background on to its own children.

#include "roots/Xktcustomcontrol.h"

class TXKTCustomPanel : public TXKTCustomControl {
    CLASSLIB_CLASS(TXKTCustomPanel, TXKTCustomControl)
public:
    // Accepts controls, captures the mouse, clicks, opaque, double clicks,
    // replicatable; the button-face colour.
    TXKTCustomPanel(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0,
                    const wchar_t* systemClass = nullptr);

    // Transparent, and the parent's source offers a background.
    bool BackBitmapCheck() override;
    TBitmap* BackBitmap() override;
    // The panel's own place in the background, plus `point`.
    TPoint BackMapPoint(TPoint point) override;
    bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags) override;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
