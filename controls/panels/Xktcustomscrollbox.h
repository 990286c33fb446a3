#pragma once

// TXKTCustomScrollBox: the set's scrolling container. Beside the class
// library's scroll box it has a bevel drawn in the non-client area (or a
// themed one-pixel border), transparency over the background of the set's
// container beneath it, and the background protocol towards its own
// children. A transparent box repaints while scrolling every Delta-th
// scroll message and at the end of a scroll, and tells its children so.
// With SaveResources the windows of children scrolled out of sight are freed.

#include "windowing/GraphicControl.h"
#include "widgets/ScrollBox.h"
#include "roots/BackgroundSource.h"
#include "roots/Ctl3DSource.h"
#include "panels/Xktcustomscrollbox_rules.h"
#include "parts/Xktbevel.h"
#include "roots/Xktcustomcontrol.h"

#include <functional>
#include <memory>
#include <string>

// The scroll box's bevel: window-border support on, mode bmWindows.
class TXKTScrollBoxBevel : public TXKTBevel {
    CLASSLIB_CLASS(TXKTScrollBoxBevel, TXKTBevel)
public:
    TXKTScrollBoxBevel();
};

class TXKTCustomScrollBox : public TScrollBox, public IXKTBackSource, public IXKTCtl3DSource {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomScrollBox, TWinControl)
public:
    // 185 x 41 at (left, top) of `parent`.
    TXKTCustomScrollBox(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0);
    ~TXKTCustomScrollBox() override;

    std::string About;
    std::function<void(TXKTCustomScrollBox& sender)> OnPaint;
    // After a scroll that moved its bar.
    std::function<void(TXKTCustomScrollBox& sender)> OnScroll;

    TXKTBevel& Bevel() { return *bevel_; }
    // Takes the bevel's settings, then tells itself CM_XKTBEVELCHANGED.
    void SetBevel(const TXKTBevel& bevel);
    bool CtlXP() const { return ctlXP_; }
    void SetCtlXP(bool value);
    bool Ctl3D() const override { return ctl3D_.Value(); }
    // Clears ParentCtl3D.
    void SetCtl3D(bool value);
    // Takes the parent's Ctl3D (off after construction, which sets Ctl3D).
    bool ParentCtl3D() const { return ctl3D_.FollowsParent(); }
    void SetParentCtl3D(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    bool DeltaRepaint() const { return counter_.DeltaRepaint(); }
    void SetDeltaRepaint(bool value) { counter_.SetDeltaRepaint(value); }
    std::uint8_t Delta() const { return counter_.Delta(); }
    void SetDelta(std::uint8_t value) { counter_.SetDelta(value); }
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool value) { fullRepaint_ = value; }
    bool SaveResources() const { return saveResources_; }
    // On: frees the hidden children's windows at once.
    void SetSaveResources(bool value);

    bool VertScrollBarVisible() { return VertScrollBar().IsScrollBarVisible(); }
    bool HorzScrollBarVisible() { return HorzScrollBar().IsScrollBarVisible(); }
    bool ScrollBarsVisible() { return VertScrollBarVisible() && HorzScrollBarVisible(); }

    // Transparent over an available background.
    bool CheckOptimized() { return transparent_ && BackBitmapCheck(); }
    bool UseXP() const;
    bool XPSupportsTransparency();
    virtual bool IsXPPartiallyTransparent() const { return true; }
    virtual bool ControlSupportsXP() const { return true; }

    // The bevel's change (recreates the window), or any other (repaints all).
    virtual void GetChange(TObject* sender);
    // Frees the windows of windowed children outside the client area and
    // makes those inside again.
    void DestroyHandleForInvisibleControls();

    bool BackBitmapCheck() override;
    TBitmap* BackBitmap() override;
    TPoint BackMapPoint(TPoint point) override;
    bool BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags) override;

protected:
    virtual void DoThemeChanged();
    // The themed border's class, part and state.
    virtual TXKTThemeBevelParams GetXPBevelParams() const;
    // The frame over the whole window; with visual styles the content rectangle.
    RECT BevelXP(TCanvas& canvas, const RECT& rect);
    void PaintBevel();
    // The client background from the parent, then OnPaint.
    void Paint();
    void PaintWindow(HDC dc) override;
    void ScrollMessage(TControlScrollBar& bar, WORD code) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Applies the window styles again and redraws the frame.
    void RecreateWnd();

private:
    void WindowStyles(DWORD& style, DWORD& exStyle) const;
    // The centred border allowance (x, y) of the client area in the window.
    TPoint FrameAllowance();
    void NonClientRepaint();

    std::unique_ptr<TXKTScrollBoxBevel> bevel_;
    std::unique_ptr<TControlCanvas> canvas_;
    bool ctlXP_ = true;
    TXKTCtl3D ctl3D_{*this, false};
    bool transparent_ = false;
    bool fullRepaint_ = false;
    bool saveResources_ = false;
    bool firstPaint_ = false;
    TXKTScrollRepaintCounter counter_;
};
