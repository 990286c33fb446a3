#pragma once

// TXKTFillObject: a shape fill that paints: a brush for sfBrush, the
// bitmap's alignment and offsets when it is neither tiled, stretched nor
// centred, and options (fill the area around a bitmap, draw bitmaps without
// their palette, paint gradients off-screen).

#include "graphics/Canvas.h"
#include "graphics/GraphicsObjects.h"
#include "common/Xktgraph.h"
#include "parts/Xktshapefill.h"

#include <windows.h>

#include <cstdint>
#include <memory>

enum class TXKTFillOption : std::uint8_t { foFillInner, foQuickDraw, foGrUseBitmap };
using TXKTFillOptions = TXKTSet<TXKTFillOption>;

class TXKTFillObject : public TXKTShapeFill {
    CLASSLIB_CLASS_PUBLISHED(TXKTFillObject, TXKTShapeFill)
public:
    TXKTFillObject();
    ~TXKTFillObject() override;

    TXKTAlignment Alignment() const { return alignment_; }
    // Alignment and offsets report a change only where they show (a bitmap style with tmNone).
    void SetAlignment(TXKTAlignment value);
    std::int32_t OffsetX() const { return offsetX_; }
    std::int32_t OffsetY() const { return offsetY_; }
    // Index 0 OffsetX, 1 OffsetY.
    void SetInteger(int index, std::int32_t value);
    void SetOffsetX(std::int32_t value) { SetInteger(0, value); }
    void SetOffsetY(std::int32_t value) { SetInteger(1, value); }
    // Its changes reach the owner.
    TBrush& Brush() const { return *brush_; }
    void SetBrush(const TBrush& value);
    TXKTFillOptions Options() const { return options_; }
    void SetOptions(TXKTFillOptions value);
    std::uint8_t OptionBits() const { return options_.ToBits(); }
    void SetOptionBits(std::uint8_t value) { SetOptions(TXKTFillOptions::FromBits(value)); }

    // Whether the fill leaves parts of an area unpainted.
    bool GetTransparent() const;
    // Paints `rect`; `color` fills around a bitmap (foFillInner), is the
    // brush's pen and hatch background colour. False for sfNone and for a
    // bitmap style without a picture.
    bool FillCanvas(TCanvas& canvas, const RECT& rect, TColor color);
    // FillCanvas clipped to `rect` moved by the low and high 16 bits of
    // `offset`; unclipped for an off-screen gradient.
    bool ClipFill(TCanvas& canvas, const RECT& rect, TColor color, int offset);

    // From another fill object: brush, options, pictures, gradient, style and
    // tile mode (not the alignment and offsets); from a shape fill as one.
    void Assign(const TPersistent* source) override;

private:
    void FillInner(TCanvas& canvas, const RECT& rect, TColor color) const;
    void DrawBitmap(TCanvas& canvas, const RECT& rect, TBitmap& bitmap, TColor color);

    TXKTAlignment alignment_ = TXKTAlignment::agTopLeft;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::unique_ptr<TBrush> brush_;
    TXKTFillOptions options_{TXKTFillOption::foFillInner, TXKTFillOption::foGrUseBitmap};
};
