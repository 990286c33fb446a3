#pragma once

// Controls that paint themselves on a canvas: windowless graphic controls,
// painted by their parent, and custom controls with a window of their own.

#include "graphics/Canvas.h"
#include "windowing/WinControl.h"
#include "support/WinHandles.h"

#include <memory>

// The canvas of a control. During painting it draws on the paint context;
// outside painting it takes a context of the control's window (for a
// windowless control: of its parent, with the origin moved to the control
// and clipped to it), held until the next painting, a move, FreeHandle or
// the control's end. A control that is not showing, or has no window to
// draw on, gets a context that draws nowhere.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl& control) : control_(control) {}
    ~TControlCanvas() override;

    // Lets go of the context taken outside painting.
    void FreeHandle();
    // Draws on a paint context (not owned) until EndPaint.
    void BeginPaint(HDC dc);
    void EndPaint();

protected:
    void CreateHandle() override;

private:
    TControl& control_;
    WindowDc windowDc_; // held outside painting, if any
    MemoryDcHandle nowhereDc_;
};

class TGraphicControl : public TControl {
public:
    TGraphicControl(TComponent* owner, TWinControl* parent, std::string name);
    ~TGraphicControl() override;

    TCanvas& Canvas() { return *canvas_; }

protected:
    // Draws the control on Canvas(), in its own client coordinates.
    virtual void Paint() {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void BoundsChanged() override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

// A window of the library's own class that paints itself on a canvas:
// the background in Color, then Paint, then its windowless children.
// Given `systemClass`, the window is of that system or common-control class
// instead, subclassed, and still painted here.
class TCustomControl : public TWinControl {
public:
    // Creates a child window of `parent` (which must have one).
    TCustomControl(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0,
                   int width = 0, int height = 0, const wchar_t* systemClass = nullptr);
    ~TCustomControl() override;

    TCanvas& Canvas() { return *canvas_; }

protected:
    virtual void Paint() {}
    void PaintWindow(HDC dc) override;
    bool OwnPainting() const override { return true; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};
