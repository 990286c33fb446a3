#include "draw/Xkt3dcaption.h"

#include "persistence/PropertyTable.h"

void TXKT3DCaption::PublishProperties(TPropertyTable& table)
{
    table
        .Enumeration("DisabledStyle", &TXKT3DCaption::DisabledStyle, &TXKT3DCaption::SetDisabledStyle,
                     {"dsAuto", "dsStandard", "ds3d", "dsNone"})
        .Default = 0;
    table.Property("LightDepth", &TXKT3DCaption::LightDepth, &TXKT3DCaption::SetLightDepth).Default = 1;
    table.Property("ShadowDepth", &TXKT3DCaption::ShadowDepth, &TXKT3DCaption::SetShadowDepth).Default = 1;
    table.Property("LightColor", &TXKT3DCaption::LightColor, &TXKT3DCaption::SetLightColor).Default =
        clBtnHighlight;
    table
        .Enumeration("Orientation", &TXKT3DCaption::Orientation, &TXKT3DCaption::SetOrientation,
                     {"toBottomLeft", "toBottomRight", "toTopLeft", "toTopRight"})
        .Default = static_cast<int>(TXKTThreeDOrientation::toTopLeft);
    table.Property("ShadowColor", &TXKT3DCaption::ShadowColor, &TXKT3DCaption::SetShadowColor).Default =
        clBtnShadow;
    table
        .Enumeration("Style", &TXKT3DCaption::Style, &TXKT3DCaption::SetStyle,
                     {"tdNone", "tdSunken", "tdRaised", "tdSunkenShadow", "tdRaisedShadow", "tdPColorSunken",
                      "tdPColorRaised", "tdShadow", "tdOutline", "tdExtrude", "tdExtrudeEnh"})
        .Default = 0;
    table.Property("Tracing", &TXKT3DCaption::Tracing, &TXKT3DCaption::SetTracing).Default = 0;
}

void TXKT3DCaption::SetDisabledStyle(TXKTDisabledStyle value)
{
    SetAndChange(disabledStyle_, value);
}

void TXKT3DCaption::SetDepth(int index, std::uint8_t value)
{
    std::uint8_t* depths[] = {&lightDepth_, &shadowDepth_};
    if (index >= 0 && index <= 1)
        SetAndChange(*depths[index], value);
}

void TXKT3DCaption::SetColor(int index, TColor value)
{
    TColor* colors[] = {&lightColor_, &shadowColor_};
    if (index >= 0 && index <= 1)
        SetAndChange(*colors[index], value);
}

void TXKT3DCaption::SetStyle(TXKTThreeDStyle value)
{
    SetAndChange(style_, value);
}

void TXKT3DCaption::SetOrientation(TXKTThreeDOrientation value)
{
    SetAndChange(orientation_, value);
}

void TXKT3DCaption::SetTracing(std::int32_t value)
{
    SetAndChange(tracing_, value);
}

void TXKT3DCaption::CopyFrom(const TXKT3DCaption& source)
{
    disabledStyle_ = source.disabledStyle_;
    lightDepth_ = source.lightDepth_;
    shadowDepth_ = source.shadowDepth_;
    lightColor_ = source.lightColor_;
    shadowColor_ = source.shadowColor_;
    style_ = source.style_;
    tracing_ = source.tracing_;
}

void TXKT3DCaption::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* caption = dynamic_cast<const TXKT3DCaption*>(source)) {
        CopyFrom(*caption);
        Change();
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKT3DCaption::GetSetStr() const
{
    static const char* const words[] = {"Disabled",      "sunken",        "raised",     "sunken shadow",
                                        "raised shadow", "PColor sunken", "",           "shadow",
                                        "outline",       "extrude",       "extrude enh"};
    return std::string("{") + words[static_cast<int>(style_)] + "}";
}
