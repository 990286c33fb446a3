/*
 * Keeps a generated colour list, and on request a palette, in step with the gradient's settings,
 * and paints from them. InitPalette derives colorList_ and then palette_ from the colour, count
 * and mode fields, and Change runs it before passing the change on. PaintGradient and
 * SetRealPalette use what was last derived, so a colour altered without Change or InitPalette does
 * not show. The array colours are not in the published table; they stream through
 * DefineProperties.
 */
#include "parts/Xktgradient.h"

#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "persistence/PropertyTable.h"
#include "graphics/ScreenColors.h"
#include "draw/BitmapPlacement.h"
#include "draw/Xktutils_bmpDraw.h"
#include "draw/Xktutils_gradient.h"

namespace {

// The names must stand in the order of the enumerators, because PublishProperties gives the
// default as an enumerator's number.
const std::vector<std::string>& StyleNames()
{
    static const std::vector<std::string> names{
        "gstHorizontal", "gstVertical",   "gstSquare",      "gstElliptic",        "gstTopLeft",
        "gstTopRight",   "gstBottomLeft", "gstBottomRight", "gstTopLeftDiagonal", "gstTopRightDiagonal"};
    return names;
}

} // namespace

void TXKTGradient::PublishProperties(TPropertyTable& table)
{
    // These defaults repeat the member initialisers in the class and must change together with
    // them: 16 here is colorCount_ = 16 there.
    table.Property("Color", &TXKTGradient::Color, &TXKTGradient::SetColor).Default = clBlue;
    table.Property("ColorCount", &TXKTGradient::ColorCount, &TXKTGradient::SetColorCount).Default = 16;
    table.Enumeration("Style", &TXKTGradient::Style, &TXKTGradient::SetStyle, StyleNames()).Default =
        static_cast<int>(TXKTGradientStyle::gstVertical);
    table.Property("EndColor", &TXKTGradient::EndColor, &TXKTGradient::SetEndColor).Default = clBlack;
    table.Property("PaletteRealize", &TXKTGradient::PaletteRealize, &TXKTGradient::SetPaletteRealize)
        .Default = 0;
    table.Property("TwoColors", &TXKTGradient::TwoColors, &TXKTGradient::SetTwoColors).Default = 1;
}

TXKTGradient::TXKTGradient()
{
    InitPalette();
}

TXKTGradient::~TXKTGradient() = default;

void TXKTGradient::SetColorCount(TXKTColorCount value)
{
    SetAndChange(colorCount_, value);
}

void TXKTGradient::SetColor(TColor value)
{
    if (color_ == value)
        return;
    color_ = value;
    InitPalette();
    Change();
}

void TXKTGradient::SetEndColor(TColor value)
{
    SetAndChange(endColor_, value);
}

void TXKTGradient::SetPaletteRealize(bool value)
{
    SetAndChange(paletteRealize_, value);
}

void TXKTGradient::SetStyle(TXKTGradientStyle value)
{
    SetAndChange(style_, value);
}

void TXKTGradient::SetTwoColors(bool value)
{
    SetAndChange(twoColors_, value);
}

void TXKTGradient::SetColors(const std::vector<TColor>* list)
{
    // A null list leaves the array alone, an empty one clears it. colorList_ keeps the earlier
    // colours until InitPalette runs again.
    if (list)
        colors_ = *list;
}

void TXKTGradient::Change()
{
    // Rebuilding comes first so that whoever the base class notifies finds the new list and
    // palette.
    InitPalette();
    TXKTObject::Change();
}

void TXKTGradient::InitPalette()
{
    // Dropping the old palette here is what turns it off once paletteRealize_ has become false, as
    // nothing below resets it.
    DestroyPalette();
    if (twoColors_) {
        XKTGradientCreateColorList(color_, endColor_, colorCount_, true, &colorList_);
    } else {
        std::vector<TColor> rgb;
        rgb.reserve(colors_.size());
        // Array entries may be system colours, which hold an index rather than RGB, so each is
        // resolved before the list is made.
        for (TColor color : colors_)
            rgb.push_back(ColorToRGB(color));
        colorList_ = XKTGradientArrayColors(rgb, colorCount_);
    }
    if (paletteRealize_)
        palette_ = XKTGradientCreatePalette(&colorList_);
}

void TXKTGradient::DestroyPalette()
{
    palette_.Reset();
    colorList_.clear();
}

void TXKTGradient::PaintGradient(TCanvas& canvas, const RECT& rect)
{
    XKTGradientPaintExt(canvas, rect, style_, &colorList_, palette_.Get(),
                        paletteRealize_ ? XKTBmpFlags::Palette : 0, 0);
}

void TXKTGradient::SetRealPalette(TCanvas& canvas)
{
    if (paletteRealize_ && palette_) {
        SelectPalette(canvas.Handle(), palette_.Get(), FALSE);
        RealizePalette(canvas.Handle());
    }
}

void TXKTGradient::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* gradient = dynamic_cast<const TXKTGradient*>(source)) {
        // colorList_ and palette_ are left out because they are derived from the fields copied
        // here. Copying the fields directly, not through the setters, avoids a change per field.
        BeginUpdate();
        colorCount_ = gradient->colorCount_;
        color_ = gradient->color_;
        style_ = gradient->style_;
        endColor_ = gradient->endColor_;
        paletteRealize_ = gradient->paletteRealize_;
        twoColors_ = gradient->twoColors_;
        colors_ = gradient->colors_;
        EndUpdate(true);
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKTGradient::GetSetStr() const
{
    static const char* const kNames[] = {"horizontal",    "vertical",      "square",      "elliptic",
                                         "top left",      "top right",     "bottom left", "bottom right",
                                         "top left diag", "top right diag"};
    return std::string(kNames[static_cast<int>(style_)]) + ", Col: " + std::to_string(colorCount_) +
           (twoColors_ ? ", 2 col mode" : ", mult. col mode");
}

void TXKTGradient::DefineProperties(TFiler& filer)
{
    TXKTObject::DefineProperties(filer);
    filer.DefineProperty(
        "ColorList",
        [this](TReader& reader) {
            // The integers are gathered first and handed over in one call, so a list of five
            // colours goes through one update bracket, not five.
            std::vector<std::int32_t> values;
            reader.ReadListBegin();
            while (!reader.EndOfList())
                values.push_back(static_cast<std::int32_t>(reader.ReadInteger()));
            ReadColorArray(values);
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (std::int32_t value : WriteColorArray())
                writer.WriteInteger(value);
            writer.WriteListEnd();
        },
        !colors_.empty());
}

void TXKTGradient::ReadColorArray(std::span<const std::int32_t> values)
{
    BeginUpdate();
    for (std::int32_t value : values)
        colors_.push_back(static_cast<TColor>(value));
    EndUpdate(true);
}

std::vector<std::int32_t> TXKTGradient::WriteColorArray() const
{
    // The iterators do not convert to integers, so the braces pick the vector's range constructor,
    // not a list of two elements.
    return {colors_.begin(), colors_.end()};
}
