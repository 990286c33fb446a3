/*
 * Paints a rectangle with the current fill style, choosing in FillCanvas between a brush, a
 * pattern, a placed bitmap and a gradient. ClipFill wraps that call in a clip region, and
 * DrawBitmap handles the tile modes. GetTransparent answers beforehand, from the same style, tile
 * mode and options, whether the background would show through. Style, pictures and gradient come
 * from the base class; the brush belongs to this object and reports its changes through a handler.
 */
#include "parts/Xktfillobject.h"

#include "persistence/PropertyTable.h"
#include "graphics/ScreenColors.h"
#include "graphics/WinGeometry.h"
#include "draw/BitmapPlacement.h"
#include "app/ControlSetStartup.h"
#include "draw/Xktutils_textLayout.h"
#include "draw/Xktutils_bmpDraw.h"
#include "draw/Xktutils_gradient.h"

namespace {

// sfBrushBitmap is left out: its picture serves as a brush pattern, to which alignment and offsets
// do not apply.
bool BitmapStyle(TXKTFillStyle style)
{
    return style == TXKTFillStyle::sfBitmap || style == TXKTFillStyle::sfBitmapList;
}

bool NtFamily()
{
    const TXKTControlSet* set = XKTRunningControlSet();
    // With no running control set the NT family is assumed, so patterns are used at full size.
    return !set || set->OSFlags().windowsNT;
}

} // namespace

void TXKTFillObject::PublishProperties(TPropertyTable& table)
{
    table
        .Enumeration("Alignment", &TXKTFillObject::Alignment, &TXKTFillObject::SetAlignment,
                     {"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter", "agCenterRight",
                      "agBottomLeft", "agBottomCenter", "agBottomRight"})
        .Default = 0;
    table.Property("OffsetX", &TXKTFillObject::OffsetX, &TXKTFillObject::SetOffsetX).Default = 0;
    table.Property("OffsetY", &TXKTFillObject::OffsetY, &TXKTFillObject::SetOffsetY).Default = 0;
    // 5 is foFillInner (bit 0, 1) plus foGrUseBitmap (bit 2, 4), the same set as the initial value
    // of options_.
    table.Property("Options", &TXKTFillObject::OptionBits, &TXKTFillObject::SetOptionBits).Default = 5;
    table.Enumeration("Style", &TXKTFillObject::Style, &TXKTFillObject::SetFillStyle, XKTFillStyleNames())
        .Default = static_cast<int>(TXKTFillStyle::sfNone);
}

TXKTFillObject::TXKTFillObject() : brush_(std::make_unique<TBrush>())
{
    brush_->OnChange = [this] { GetChange(nullptr); };
    BeginUpdate();
    SetFillStyle(TXKTFillStyle::sfNone);
    EndUpdate(false);
}

TXKTFillObject::~TXKTFillObject()
{
    // The handler captures this object, so it is removed before the members are destroyed.
    brush_->OnChange = nullptr;
}

void TXKTFillObject::SetAlignment(TXKTAlignment value)
{
    alignment_ = value;
    if (BitmapStyle(Style()) && TileMode() == TXKTTileMode::tmNone)
        Change();
}

void TXKTFillObject::SetInteger(int index, std::int32_t value)
{
    if (index == 0)
        offsetX_ = value;
    else if (index == 1)
        offsetY_ = value;
    else
        return;
    if (BitmapStyle(Style()) && TileMode() == TXKTTileMode::tmNone)
        Change();
}

void TXKTFillObject::SetBrush(const TBrush& value)
{
    // No Change() is called here: the brush reports through the handler set in the constructor.
    brush_->Assign(value);
}

void TXKTFillObject::SetOptions(TXKTFillOptions value)
{
    SetAndChange(options_, value);
}

// Tells whether something behind the fill must be painted first. A hatched brush, or a bitmap
// placed with tmNone or tmCenter, leaves gaps unless foFillInner fills them; a stretched or tiled
// bitmap covers the area whatever the options. The default case takes in gradients and pattern
// brushes, which count as opaque.
bool TXKTFillObject::GetTransparent() const
{
    const bool fillInner = options_.Contains(TXKTFillOption::foFillInner);
    switch (Style()) {
    case TXKTFillStyle::sfNone:
        return true;
    case TXKTFillStyle::sfBrush:
        return brush_->Style() != TBrushStyle::bsSolid && !fillInner;
    case TXKTFillStyle::sfBitmap:
    case TXKTFillStyle::sfBitmapList:
        if (TileMode() == TXKTTileMode::tmStretch || TileMode() == TXKTTileMode::tmTile)
            return false;
        return !fillInner;
    default:
        return false;
    }
}

// Changes the canvas brush to a solid one and does not restore it. It has to run before the bitmap
// is drawn, or it would paint over it.
void TXKTFillObject::FillInner(TCanvas& canvas, const RECT& rect, TColor color) const
{
    if (!options_.Contains(TXKTFillOption::foFillInner))
        return;
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    canvas.FillRect(rect);
}

void TXKTFillObject::DrawBitmap(TCanvas& canvas, const RECT& rect, TBitmap& bitmap, TColor color)
{
    const std::uint16_t flags = options_.Contains(TXKTFillOption::foQuickDraw) ? 0 : XKTBmpFlags::Palette;
    switch (TileMode()) {
    case TXKTTileMode::tmNone: {
        FillInner(canvas, rect, color);
        // The bitmap is aligned first and then moved: a 20 x 10 bitmap at agTopLeft in {100, 50,
        // 300, 150} gets {100, 50, 120, 60}, and offsets 5 and 3 make it {105, 53, 125, 63}. The
        // offsets can push it past rect, as this method sets no clipping.
        RECT target =
            ToRECT(XKTAlignRect(alignment_, {0, 0, bitmap.Width(), bitmap.Height()}, ToTRect(rect)));
        OffsetRect(&target, offsetX_, offsetY_);
        XKTBmpDraw(canvas, target, bitmap, flags, color);
        break;
    }
    case TXKTTileMode::tmCenter:
        FillInner(canvas, rect, color);
        XKTBmpDraw(canvas, rect, bitmap, flags | XKTBmpFlags::Center, color);
        break;
    // Stretching and tiling cover the whole rectangle, so neither needs FillInner first.
    case TXKTTileMode::tmStretch:
        XKTBmpDraw(canvas, rect, bitmap, flags | XKTBmpFlags::Stretch, color);
        break;
    case TXKTTileMode::tmTile:
        XKTBmpDraw(canvas, rect, bitmap, flags | XKTBmpFlags::Tile, color);
        break;
    }
}

bool TXKTFillObject::FillCanvas(TCanvas& canvas, const RECT& rect, TColor color)
{
    switch (Style()) {
    case TXKTFillStyle::sfNone:
        return false;
    case TXKTFillStyle::sfBrushBitmap:
        if (!Bitmap().Empty()) {
            // Older systems take only an 8 x 8 pattern.
            std::unique_ptr<TBitmap> corner;
            TBitmap* pattern = &Bitmap();
            if (!NtFamily()) {
                // Takes the top-left 8 x 8 pixels without scaling, so a 16 x 16 pattern shows only
                // its first quarter. corner is declared outside this block because the brush uses
                // the bitmap until the fill is done.
                corner = std::make_unique<TBitmap>(8, 8);
                corner->Canvas().CopyRect({0, 0, 8, 8}, Bitmap().Canvas(), {0, 0, 8, 8});
                pattern = corner.get();
            }
            canvas.Brush().SetBitmap(pattern);
            canvas.FillRect(rect);
            // Detached while the pattern still exists; corner is freed at the end of the enclosing
            // block.
            canvas.Brush().SetBitmap(nullptr);
        }
        return true;
    case TXKTFillStyle::sfBrush:
        canvas.SetBrush(*brush_);
        canvas.Pen().SetColor(color);
        // Windows fills the gaps of a hatched brush with the background colour of the device
        // context, so that colour has to be set before FillRect.
        if (brush_->Style() != TBrushStyle::bsSolid)
            SetBkColor(canvas.Handle(), ColorToRGB(color));
        canvas.FillRect(rect);
        return true;
    case TXKTFillStyle::sfBitmap:
    case TXKTFillStyle::sfBitmapList: {
        TBitmap& bitmap = *GetBitmap();
        // False here means that no picture was drawn, yet with foFillInner the rectangle has been
        // filled with color.
        if (bitmap.Empty()) {
            FillInner(canvas, rect, color);
            return false;
        }
        DrawBitmap(canvas, rect, bitmap, color);
        return true;
    }
    case TXKTFillStyle::sfGradient: {
        std::uint16_t flags = options_.Contains(TXKTFillOption::foGrUseBitmap) ? XKTBmpFlags::Buffered : 0;
        // The palette flag follows the gradient's own setting, unlike bitmaps, where foQuickDraw
        // decides.
        if (Gradient()->PaletteRealize())
            flags |= XKTBmpFlags::Palette;
        XKTGradientPaintExt(canvas, rect, Gradient()->Style(), &Gradient()->ColorList(),
                            Gradient()->GetPalette(), flags, 0);
        return true;
    }
    }
    return false;
}

bool TXKTFillObject::ClipFill(TCanvas& canvas, const RECT& rect, TColor color, int offset)
{
    if (Style() == TXKTFillStyle::sfGradient && options_.Contains(TXKTFillOption::foGrUseBitmap))
        return FillCanvas(canvas, rect, color);
    // clip is a named object so that it lasts until FillCanvas has returned; an unnamed temporary
    // would be gone before the painting. An offset of 0x00030005 has 5 in its low half and 3 in
    // its high half.
    XKTOffsetClip clip(canvas, rect, offset);
    return FillCanvas(canvas, rect, color);
}

void TXKTFillObject::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* fill = dynamic_cast<const TXKTFillObject*>(source)) {
        // The update bracket spans all the setters, so the object is not reported piece by piece
        // while it holds a mix of old and new settings.
        BeginUpdate();
        brush_->Assign(*fill->brush_);
        options_ = fill->options_;
        SetBitmap(fill->Bitmap());
        SetListBitmap(fill->ListBitmap());
        SetGradient(*fill->Gradient());
        SetFillStyle(fill->Style());
        SetTileMode(fill->TileMode());
        EndUpdate(true);
        return;
    }
    // Reached for a null source too, since the cast above then gives null.
    TXKTShapeFill::Assign(source);
}
