#pragma once

// TXKTGradient: a gradient sub-object. Two colours (or an array of colours)
// and a colour count make its colour list, rebuilt on every change, with a
// palette of the list while PaletteRealize is set; it paints a rectangle
// in its style.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "support/WinHandles.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"
#include "draw/Xktutils_gradientColors.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class TFiler;

enum class TXKTGradientMode : std::uint8_t { gmTwoColors, gmColorArray };

class TXKTGradient : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTGradient, TXKTObject)
public:
    TXKTGradient();
    ~TXKTGradient() override;

    TXKTColorCount ColorCount() const { return colorCount_; }
    void SetColorCount(TXKTColorCount value);
    TColor Color() const { return color_; }
    // Also rebuilds the colour list before the change is reported.
    void SetColor(TColor value);
    TColor EndColor() const { return endColor_; }
    void SetEndColor(TColor value);
    bool PaletteRealize() const { return paletteRealize_; }
    void SetPaletteRealize(bool value);
    TXKTGradientStyle Style() const { return style_; }
    void SetStyle(TXKTGradientStyle value);
    bool TwoColors() const { return twoColors_; }
    void SetTwoColors(bool value);

    // The colour array (array mode).
    const std::vector<TColor>& Colors() const { return colors_; }
    // Replaces the array's items, without a change; nothing without a list.
    void SetColors(const std::vector<TColor>* list);
    // The generated colours, RGB.
    const XKTColorList& ColorList() const { return colorList_; }

    // Null while PaletteRealize is false.
    HPALETTE GetPalette() const { return palette_.Get(); }
    // Rebuilds the colour list and, with PaletteRealize, the palette.
    void InitPalette();
    // Deletes the palette (kept recorded when deleting fails) and clears the colour list.
    void DestroyPalette();

    void PaintGradient(TCanvas& canvas, const RECT& rect);
    // With PaletteRealize, the palette selected into the canvas as its foreground palette and realised.
    void SetRealPalette(TCanvas& canvas);

    void Assign(const TPersistent* source) override;
    // "<style>, Col: <count>, 2 col mode" or ", mult. col mode".
    std::string GetSetStr() const override;

    // The colour array as the extra property "ColorList" (an integer list),
    // stored when the array is not empty; read through ReadColorArray,
    // written from WriteColorArray.
    void DefineProperties(TFiler& filer) override;
    void ReadColorArray(std::span<const std::int32_t> values);
    std::vector<std::int32_t> WriteColorArray() const;

protected:
    void Change() override;

private:
    TXKTColorCount colorCount_ = 16;
    TColor color_ = clBlue;
    XKTColorList colorList_;
    TColor endColor_ = clBlack;
    bool paletteRealize_ = false;
    PaletteHandle palette_;
    TXKTGradientStyle style_ = TXKTGradientStyle::gstVertical;
    std::vector<TColor> colors_;
    bool twoColors_ = true;
};
