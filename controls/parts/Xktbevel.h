#pragma once

// TXKTBevel: the bevel of a control in one of four modes (custom styles,
// a standard border, a system edge, the window border), the room it takes
// on each side and its painting. bvShadow is set on both styles or on
// neither. Changes recompute the extents before the owner hears of them.

#include "graphics/Colors.h"
#include "support/Geometry.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <string>

class TCanvas;

class TXKTBevel : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTBevel, TXKTObject)
public:
    TXKTBevel() = default;

    TXKTBevelStyle StyleInner() const { return styleInner_; }
    TXKTBevelStyle StyleOuter() const { return styleOuter_; }
    void SetStyleInner(TXKTBevelStyle value);
    void SetStyleOuter(TXKTBevelStyle value);
    TXKTBevelWidth WidthInner() const { return widthInner_; }
    TXKTBevelWidth WidthOuter() const { return widthOuter_; }
    void SetWidthInner(TXKTBevelWidth value);
    void SetWidthOuter(TXKTBevelWidth value);
    TColor BorderColor() const { return borderColor_; }
    TColor LightColor() const { return lightColor_; }
    TColor ShadowColor() const { return shadowColor_; }
    // Index 0 BorderColor, 1 LightColor, 2 ShadowColor.
    void SetColor(int index, TColor value);
    void SetBorderColor(TColor value) { SetColor(0, value); }
    void SetLightColor(TColor value) { SetColor(1, value); }
    void SetShadowColor(TColor value) { SetColor(2, value); }
    TXKTBorderWidth BorderInnerWidth() const { return borderInnerWidth_; }
    void SetBorderSpace(TXKTBorderWidth value);
    TXKTBorderWidth BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(TXKTBorderWidth value);
    TXKTFrameSides BorderSides() const { return borderSides_; }
    void SetBorderSides(TXKTFrameSides value);
    TXKTEdgeStyle EdgeStyle() const { return edgeStyle_; }
    void SetEdgeStyle(TXKTEdgeStyle value);
    TXKTBevelMode Mode() const { return mode_; }
    void SetMode(TXKTBevelMode value);
    TXKTBorderStyle StandardStyle() const { return standardStyle_; }
    // Notifies only in bmStandard mode, where the style shows.
    void SetStyle(TXKTBorderStyle value);

    // Set by a windowed owner that draws the bmWindows border as its window's border.
    bool WindowBorderSupport() const { return windowBorderSupport_; }
    void SetWindowBorderSupport(bool value) { windowBorderSupport_ = value; }
    // True when the owner must recreate its window (the mode went to or
    // from bmWindows with window-border support, or the mode is bmWindows
    // with it); clears the request.
    bool GetRecreateWnd();

    // Pixels on each side, as of the last change.
    std::int32_t BevelExtend() const { return bevelExtend_; }
    // Pixels at the right and bottom (more than BevelExtend with a drop shadow).
    std::int32_t RightBottomExtend() const { return rightBottomExtend_; }
    // Pixels on each side for the current settings.
    std::int32_t GetBevelExtend() const;
    // The area inside the bevel.
    TRect ClientRect(const TRect& rect) const;
    // Paints the bevel into `rect` and answers the area inside it.
    // Transparent leaves the border bands unpainted.
    TRect PaintBevel(TCanvas& canvas, const TRect& rect, bool transparent) const;

    void Assign(const TPersistent* source) override;
    // "{Custom style}", "{Standard style}", "{Edged style}" or "{Windows style}".
    std::string GetSetStr() const override;

protected:
    void Change() override;

private:
    std::uint8_t BorderSidesBits() const { return borderSides_.ToBits(); }
    void SetBorderSidesBits(std::uint8_t bits) { SetBorderSides(TXKTFrameSides::FromBits(bits)); }
    void SetBevelStyle(TXKTBevelStyle& style, TXKTBevelStyle& other, TXKTBevelStyle value);

    TXKTBevelStyle styleInner_ = TXKTBevelStyle::bvNone;
    TXKTBevelStyle styleOuter_ = TXKTBevelStyle::bvNone;
    TXKTBevelWidth widthInner_ = 1;
    TXKTBevelWidth widthOuter_ = 1;
    TColor borderColor_ = clBtnFace;
    TXKTBorderWidth borderInnerWidth_ = 0;
    TXKTBorderWidth borderWidth_ = 0;
    TXKTFrameSides borderSides_ = kXKTAllFrameSides;
    TXKTEdgeStyle edgeStyle_ = TXKTEdgeStyle::etEtched;
    std::int32_t bevelExtend_ = 0;
    std::int32_t rightBottomExtend_ = 0;
    TColor lightColor_ = clBtnHighlight;
    TXKTBevelMode mode_ = TXKTBevelMode::bmCustom;
    TColor shadowColor_ = clBtnShadow;
    TXKTBorderStyle standardStyle_ = TXKTBorderStyle::lsSingleLowered;
    bool windowBorderSupport_ = false;
    bool recreateRequest_ = false;
};

// `value` when it is a width a bevel takes (0..kXKTBevelWidthMax), else an EPropertyError
// naming the property `name`.
TXKTBevelWidth CheckedBevelWidth(TXKTBevelWidth value, const char* name);
