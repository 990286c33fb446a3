#pragma once

// TXKTBaseGraphicControl: a windowless control that is transparent by
// default and decides whether it copies its background from a bitmap its
// parent offers (CheckOptimized).

#include "roots/Xktbasecontrol.h"

class TXKTBaseGraphicControl : public TXKTBaseControl {
    CLASSLIB_CLASS(TXKTBaseGraphicControl, TXKTBaseControl)
public:
    // 30 x 30, transparent.
    TXKTBaseGraphicControl(TComponent* owner, TWinControl* parent, std::string name);

    bool Transparent() const { return transparent_; }
    // An opaque control repaints at once, a transparent one lets its parent repaint under it.
    void SetTransparent(bool value);
    // Opaque, without telling anyone.
    void DisableTransMode();
    // Nothing while updating; a transparent control is invalidated, an opaque one painted now.
    void InvalidateControl();

    // Set by descendants while they paint.
    bool DrawGuard() const { return drawGuard_; }
    void SetDrawGuard(bool value) { drawGuard_ = value; }

    void GetChange(TObject* sender) override;
    bool CheckOptimized() override;

protected:
    void Paint() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool transparent_ = true;
    bool drawGuard_ = false;
};
