#pragma once

// TXKTSimpleBevel: the outline of a shape: its pen width and colour, and
// for the inset and offset styles the two colours of its 3D runs.

#include "graphics/Colors.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <string>

enum class TXKTSimpleBevelStyle : std::uint8_t { sbNormal, sbInset, sbOffset };

class TXKTSimpleBevel : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTSimpleBevel, TXKTObject)
public:
    TXKTSimpleBevel() = default;

    TXKTBevelWidth Width() const { return width_; }
    void SetWidth(TXKTBevelWidth value);
    TXKTSimpleBevelStyle Style() const { return style_; }
    void SetStyle(TXKTSimpleBevelStyle value);
    TColor Color() const { return color_; }
    TColor LightColor() const { return lightColor_; }
    TColor ShadowColor() const { return shadowColor_; }
    // Index 0 LightColor, 1 ShadowColor, 2 Color.
    void SetColor(int index, TColor value);
    void SetLightColor(TColor value) { SetColor(0, value); }
    void SetShadowColor(TColor value) { SetColor(1, value); }
    void SetOutlineColor(TColor value) { SetColor(2, value); }

    void Assign(const TPersistent* source) override;
    // "{Normal}", "{Inset}" or "{Offset}".
    std::string GetSetStr() const override;

private:
    TXKTBevelWidth width_ = 2;
    TXKTSimpleBevelStyle style_ = TXKTSimpleBevelStyle::sbNormal;
    TColor color_ = clBlack;
    TColor lightColor_ = clBtnHighlight;
    TColor shadowColor_ = clBtnShadow;
};
