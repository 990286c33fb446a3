#pragma once

// A canvas: drawing on any device context with a pen, a brush and a font.
// The objects are selected into the context when a drawing call first
// needs them and taken out again (the context's own objects put back)
// before the canvas lets go of the context. Derived canvases create their
// context on demand (a bitmap's memory context, a control's window context).

#include "graphics/Colors.h"
#include "graphics/GraphicsObjects.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

class TBitmap;
class TGraphic;

// Raster operations of CopyRect (the ternary codes of BitBlt).
using TCopyMode = DWORD;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmMergeCopy = MERGECOPY;
inline constexpr TCopyMode cmMergePaint = MERGEPAINT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
inline constexpr TCopyMode cmPatCopy = PATCOPY;
inline constexpr TCopyMode cmPatInvert = PATINVERT;
inline constexpr TCopyMode cmPatPaint = PATPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcErase = SRCERASE;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

enum class TFillStyle { fsSurface, fsBorder };

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The device context, created on demand by derived canvases. Throws
    // when there is none to draw on.
    HDC Handle();
    // Attaches a context (not owned) or, with null, lets go of the current
    // one after taking the canvas's objects out of it and restoring states
    // saved and not restored.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return dc_ != nullptr; }

    TFont& Font() { return *font_; }
    TPen& Pen() { return *pen_; }
    TBrush& Brush() { return *brush_; }
    void SetFont(const TFont& font) { font_->Assign(font); }
    void SetPen(const TPen& pen) { pen_->Assign(pen); }
    void SetBrush(const TBrush& brush) { brush_->Assign(brush); }

    POINT PenPos();
    void SetPenPos(POINT position) { MoveTo(position.x, position.y); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const POINT> points);
    void Polyline(std::initializer_list<POINT> points) { Polyline(std::span(points.begin(), points.size())); }
    void Polygon(std::span<const POINT> points);
    void Polygon(std::initializer_list<POINT> points) { Polygon(std::span(points.begin(), points.size())); }
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const RECT& rect) { Rectangle(rect.left, rect.top, rect.right, rect.bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int width, int height);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const RECT& rect) { Ellipse(rect.left, rect.top, rect.right, rect.bottom); }
    // Counter-clockwise from the point (x3, y3) to (x4, y4), on the ellipse
    // bounded by (x1, y1, x2, y2).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void FillRect(const RECT& rect);
    void FrameRect(const RECT& rect);
    void DrawFocusRect(const RECT& rect);
    void FloodFill(int x, int y, TColor color, TFillStyle style);

    // Text at (x, y); the pen moves to its end.
    void TextOut(int x, int y, const std::string& text);
    // Text at (x, y) clipped to `rect`, which is filled with the brush
    // first unless the brush is clear.
    void TextRect(const RECT& rect, int x, int y, const std::string& text);
    // Text laid out in `rect` by the DrawTextEx `format` flags (DT_CALCRECT:
    // measured into `rect` instead); the height of the text.
    int DrawFormattedText(const std::string& text, RECT& rect, UINT format);
    SIZE TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }

    // The RGB value at (x, y); CLR_INVALID outside the clip area.
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    // Copies `source`'s area into `dest` (stretched) with CopyMode.
    void CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect);
    // Copies the bitmap's area into `dest` with `color` replaced by the brush.
    void BrushCopy(const RECT& dest, TBitmap& bitmap, const RECT& sourceRect, TColor color);
    void Draw(int x, int y, TGraphic& graphic);
    void StretchDraw(const RECT& rect, TGraphic& graphic);

    // The area drawing reaches, in logical coordinates.
    RECT ClipRect();
    // Drawing reaches only `rect` (logical coordinates) from now on.
    void SetClipRect(const RECT& rect);
    // Drawing reaches only what it reached inside `rect`.
    void IntersectClipRect(const RECT& rect);
    // Where the logical (0, 0) is shown, in device pixels.
    POINT Origin();
    // Moves the logical (0, 0) by (dx, dy) device pixels.
    void MoveOrigin(int dx, int dy);

    // Saves pen, brush, font, copy mode and the context's own state (clip,
    // origin, modes, colours); RestoreState(level) returns to the state at
    // that save, dropping later ones. Levels count from 1.
    int SaveState();
    void RestoreState(int level);

    // Serialises drawing from several threads; nests on one thread.
    void Lock();
    void Unlock();
    bool TryLock();
    int LockCount() const { return lockCount_; }

    // Takes the objects out of the context; they are selected again when
    // next needed.
    void Refresh();
    // Selects the brush and puts an opaque `color` behind its hatch lines,
    // until the brush changes.
    void SetHatchBackground(TColor color);

    // Around every drawing call.
    std::function<void()> OnChanging;
    std::function<void()> OnChange;

protected:
    // Derived canvases attach a context here (SetHandle) when asked for one.
    virtual void CreateHandle() {}
    void Changing();
    void Changed();

    enum Need : unsigned { kNeedHandle = 1, kNeedPen = 2, kNeedBrush = 4, kNeedFont = 8 };
    // Selects what `needs` asks for that is not selected yet.
    void RequiredState(unsigned needs);

private:
    struct Saved;

    void SelectFont();
    void SelectPen();
    void SelectBrush();
    void DeselectHandles();
    void FontChanged();
    void PenChanged();
    void BrushChanged();

    HDC dc_ = nullptr; // not owned
    unsigned valid_ = 0;
    // The context's own objects, put back when the canvas lets go.
    HGDIOBJ originalFont_ = nullptr;
    HGDIOBJ originalPen_ = nullptr;
    HGDIOBJ originalBrush_ = nullptr;
    TCopyMode copyMode_ = cmSrcCopy;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    std::vector<Saved> saved_;
    CRITICAL_SECTION lock_;
    int lockCount_ = 0;
};

// Saves a canvas's state for one scope.
class CanvasStateSaver {
public:
    explicit CanvasStateSaver(TCanvas& canvas) : canvas_(canvas), level_(canvas.SaveState()) {}
    ~CanvasStateSaver() { canvas_.RestoreState(level_); }
    CanvasStateSaver(const CanvasStateSaver&) = delete;
    CanvasStateSaver& operator=(const CanvasStateSaver&) = delete;

private:
    TCanvas& canvas_;
    int level_;
};
