#pragma once

// TXKTControl: the root of the set's windowless controls. It adds the
// bounds-change event, an update lock, the visual-style switch CtlXP, enter
// and exit that count only while enabled, and the dashed design frame.
// Enter and exit raise the class library's OnMouseEnter and OnMouseLeave.

#include "windowing/GraphicControl.h"
#include "roots/ControlRules.h"

#include <cstdint>
#include <functional>
#include <string>

// The design frame: a black dashed rectangle (0, 0, width, height), nothing filled.
void XKTDrawDashedFrame(TCanvas& canvas, int width, int height);

class TXKTControl : public TGraphicControl {
    CLASSLIB_CLASS(TXKTControl, TGraphicControl)
public:
    TXKTControl(TComponent* owner, TWinControl* parent, std::string name);

    // Raised once per SetBounds that changed anything, not while loading.
    std::function<void(TXKTControl& sender, TXKTBoundsChangeStates state)> OnBoundsChange;
    void SetBounds(int left, int top, int width, int height) override;

    std::int32_t UpdateCount() const { return updateCount_; }
    void BeginUpdate() { ++updateCount_; }
    // Repaints (GetChange) when the last level ends and `repaint` holds.
    void EndUpdate(bool repaint);
    bool IsUpdating() const { return updateCount_ > 0; }

    // Whether the control may draw in the visual style; off for graphic controls.
    bool CtlXP() const { return ctlXP_; }
    void SetCtlXP(bool value);
    // The control can draw themed, the application uses visual styles and CtlXP is on.
    bool UseXP() const;
    virtual bool ControlSupportsXP() const { return false; }

    // The change callback of the sub-objects: invalidates unless updating or loading.
    virtual void GetChange(TObject* sender);
    // Nothing to show yet (the design frame is drawn then).
    virtual bool GetEmpty() const { return true; }

    void DrawDashedFrame() { XKTDrawDashedFrame(Canvas(), Width(), Height()); }
    // The client area in Color.
    void FillControl();

protected:
    // Invalidates a control that can draw themed.
    virtual void DoThemeChanged();
    virtual void BoundsChange(TXKTBoundsChangeStates state);
    // Enter and exit; the events only while enabled.
    void MouseEnter() override;
    virtual void MouseExit();
    void MouseLeave() final { MouseExit(); }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::int32_t updateCount_ = 0;
    bool ctlXP_ = false;
};
