#include "parts/Xktbevel.h"

#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"
#include "draw/Xktutils_frameExt.h"

namespace {

bool IsFrame(TXKTBevelStyle style)
{
    return style == TXKTBevelStyle::bvFrameLowered || style == TXKTBevelStyle::bvFrameRaised;
}

TRect Shrunk(const TRect& rect, int left, int top, int right, int bottom)
{
    return {rect.Left + left, rect.Top + top, rect.Right - right, rect.Bottom - bottom};
}

} // namespace

void TXKTBevel::PublishProperties(TPropertyTable& table)
{
    const std::vector<std::string> styles{"bvNone",        "bvLowered", "bvRaised", "bvFrameLowered",
                                          "bvFrameRaised", "bvNormal",  "bvShadow"};
    table.Enumeration("StyleInner", &TXKTBevel::StyleInner, &TXKTBevel::SetStyleInner, styles).Default = 0;
    table.Enumeration("StyleOuter", &TXKTBevel::StyleOuter, &TXKTBevel::SetStyleOuter, styles).Default = 0;
    table.Property("WidthInner", &TXKTBevel::WidthInner, &TXKTBevel::SetWidthInner).Default = 1;
    table.Property("WidthOuter", &TXKTBevel::WidthOuter, &TXKTBevel::SetWidthOuter).Default = 1;
    table.Property("BorderColor", &TXKTBevel::BorderColor, &TXKTBevel::SetBorderColor).Default = clBtnFace;
    table.Property("BorderSides", &TXKTBevel::BorderSidesBits, &TXKTBevel::SetBorderSidesBits).Default =
        kXKTAllFrameSides.ToBits();
    table.Property("BorderWidth", &TXKTBevel::BorderWidth, &TXKTBevel::SetBorderWidth).Default = 0;
    table.Property("BorderInnerWidth", &TXKTBevel::BorderInnerWidth, &TXKTBevel::SetBorderSpace).Default = 0;
    table
        .Enumeration("EdgeStyle", &TXKTBevel::EdgeStyle, &TXKTBevel::SetEdgeStyle,
                     {"etRaisedInner", "etRaisedOuter", "etSunkenInner", "etSunkenOuter", "etBump",
                      "etEtched", "etRaised", "etSunken"})
        .Default = static_cast<int>(TXKTEdgeStyle::etEtched);
    table.Property("LightColor", &TXKTBevel::LightColor, &TXKTBevel::SetLightColor).Default = clBtnHighlight;
    // Always written.
    table.Enumeration("Mode", &TXKTBevel::Mode, &TXKTBevel::SetMode,
                      {"bmCustom", "bmStandard", "bmEdge", "bmWindows"});
    table.Property("ShadowColor", &TXKTBevel::ShadowColor, &TXKTBevel::SetShadowColor).Default = clBtnShadow;
    table
        .Enumeration("StandardStyle", &TXKTBevel::StandardStyle, &TXKTBevel::SetStyle,
                     {"lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb", "lsLoweredspb",
                      "lsRaisedExt", "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder",
                      "lsSingleRaised", "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"})
        .Default = static_cast<int>(TXKTBorderStyle::lsSingleLowered);
}

void TXKTBevel::SetBevelStyle(TXKTBevelStyle& style, TXKTBevelStyle& other, TXKTBevelStyle value)
{
    if (style == value)
        return;
    if (style == TXKTBevelStyle::bvShadow)
        other = TXKTBevelStyle::bvNone;
    style = value;
    if (value == TXKTBevelStyle::bvShadow)
        other = TXKTBevelStyle::bvShadow;
    Change();
}

void TXKTBevel::SetStyleInner(TXKTBevelStyle value)
{
    SetBevelStyle(styleInner_, styleOuter_, value);
}

void TXKTBevel::SetStyleOuter(TXKTBevelStyle value)
{
    SetBevelStyle(styleOuter_, styleInner_, value);
}

TXKTBevelWidth CheckedBevelWidth(TXKTBevelWidth value, const char* name)
{
    if (value > kXKTBevelWidthMax)
        throw EPropertyError(std::string("Property value out of range: ") + name + " " +
                             std::to_string(value) + " (0.." + std::to_string(kXKTBevelWidthMax) + ")");
    return value;
}

void TXKTBevel::SetWidthInner(TXKTBevelWidth value)
{
    SetAndChange(widthInner_, CheckedBevelWidth(value, "WidthInner"));
}

void TXKTBevel::SetWidthOuter(TXKTBevelWidth value)
{
    SetAndChange(widthOuter_, CheckedBevelWidth(value, "WidthOuter"));
}

void TXKTBevel::SetColor(int index, TColor value)
{
    TColor* colors[] = {&borderColor_, &lightColor_, &shadowColor_};
    if (index >= 0 && index <= 2)
        SetAndChange(*colors[index], value);
}

void TXKTBevel::SetBorderSpace(TXKTBorderWidth value)
{
    SetAndChange(borderInnerWidth_, value);
}

void TXKTBevel::SetBorderWidth(TXKTBorderWidth value)
{
    SetAndChange(borderWidth_, value);
}

void TXKTBevel::SetBorderSides(TXKTFrameSides value)
{
    SetAndChange(borderSides_, value);
}

void TXKTBevel::SetEdgeStyle(TXKTEdgeStyle value)
{
    SetAndChange(edgeStyle_, value);
}

void TXKTBevel::SetMode(TXKTBevelMode value)
{
    if (mode_ == value)
        return;
    if (windowBorderSupport_ && (mode_ == TXKTBevelMode::bmWindows || value == TXKTBevelMode::bmWindows))
        recreateRequest_ = true;
    mode_ = value;
    Change();
}

void TXKTBevel::SetStyle(TXKTBorderStyle value)
{
    if (standardStyle_ == value)
        return;
    standardStyle_ = value;
    if (mode_ == TXKTBevelMode::bmStandard)
        Change();
}

bool TXKTBevel::GetRecreateWnd()
{
    bool result = recreateRequest_ || (mode_ == TXKTBevelMode::bmWindows && windowBorderSupport_);
    recreateRequest_ = false;
    return result;
}

std::int32_t TXKTBevel::GetBevelExtend() const
{
    switch (mode_) {
    case TXKTBevelMode::bmCustom: {
        if (styleInner_ == TXKTBevelStyle::bvShadow)
            return widthInner_ + borderInnerWidth_;
        std::int32_t extend = borderWidth_ + borderInnerWidth_;
        if (styleInner_ == TXKTBevelStyle::bvNone && styleOuter_ == TXKTBevelStyle::bvNone)
            return extend;
        if (styleOuter_ != TXKTBevelStyle::bvNone)
            extend += widthOuter_;
        if (IsFrame(styleOuter_))
            extend += 1;
        if (styleInner_ != TXKTBevelStyle::bvNone)
            extend += widthInner_;
        if (IsFrame(styleInner_))
            extend += 1;
        return extend;
    }
    case TXKTBevelMode::bmStandard:
        return XKTDrawStdFrameExt(standardStyle_) + borderInnerWidth_;
    case TXKTBevelMode::bmEdge:
        return (borderSides_.Empty() ? 0 : 2) + borderInnerWidth_;
    case TXKTBevelMode::bmWindows:
        return windowBorderSupport_ ? 0 : borderInnerWidth_ + 2;
    }
    return 0;
}

TRect TXKTBevel::ClientRect(const TRect& rect) const
{
    if (mode_ == TXKTBevelMode::bmCustom && styleOuter_ == TXKTBevelStyle::bvShadow) {
        const int topLeft = widthInner_ + borderInnerWidth_;
        const int bottomRight = widthInner_ + widthOuter_ + borderInnerWidth_;
        return Shrunk(rect, topLeft, topLeft, bottomRight, bottomRight);
    }
    return Shrunk(rect, bevelExtend_, bevelExtend_, bevelExtend_, bevelExtend_);
}

void TXKTBevel::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* bevel = dynamic_cast<const TXKTBevel*>(source)) {
        styleInner_ = bevel->styleInner_;
        styleOuter_ = bevel->styleOuter_;
        widthInner_ = bevel->widthInner_;
        widthOuter_ = bevel->widthOuter_;
        borderSides_ = bevel->borderSides_;
        borderInnerWidth_ = bevel->borderInnerWidth_;
        borderWidth_ = bevel->borderWidth_;
        borderColor_ = bevel->borderColor_;
        lightColor_ = bevel->lightColor_;
        shadowColor_ = bevel->shadowColor_;
        mode_ = bevel->mode_;
        standardStyle_ = bevel->standardStyle_;
        edgeStyle_ = bevel->edgeStyle_;
        windowBorderSupport_ = bevel->windowBorderSupport_;
        Change();
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKTBevel::GetSetStr() const
{
    static const char* const names[] = {"Custom style", "Standard style", "Edged style", "Windows style"};
    return std::string("{") + names[static_cast<int>(mode_)] + "}";
}

void TXKTBevel::Change()
{
    bevelExtend_ = GetBevelExtend();
    rightBottomExtend_ = mode_ == TXKTBevelMode::bmCustom && styleOuter_ == TXKTBevelStyle::bvShadow
                             ? widthInner_ + widthOuter_ + borderInnerWidth_
                             : bevelExtend_;
    TXKTObject::Change();
}
