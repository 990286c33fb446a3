/*
 * Stores the outline settings of a shape and reports their changes to whoever listens on the
 * object. The setters go through SetAndChange, the three colours by way of the indexed SetColor,
 * whereas Assign writes the fields directly and reports once at the end.
 */
#include "parts/Xktsimplebevel.h"

#include "persistence/PropertyTable.h"
#include "parts/Xktbevel.h"

void TXKTSimpleBevel::PublishProperties(TPropertyTable& table)
{
    // These defaults must match the field initialisers in the class, as with width 2 and clBlack
    // here.
    table.Property("Color", &TXKTSimpleBevel::Color, &TXKTSimpleBevel::SetOutlineColor).Default = clBlack;
    table.Property("Width", &TXKTSimpleBevel::Width, &TXKTSimpleBevel::SetWidth).Default = 2;
    table
        .Enumeration("Style", &TXKTSimpleBevel::Style, &TXKTSimpleBevel::SetStyle,
                     {"sbNormal", "sbInset", "sbOffset"})
        .Default = 0;
    table.Property("LightColor", &TXKTSimpleBevel::LightColor, &TXKTSimpleBevel::SetLightColor).Default =
        clBtnHighlight;
    table.Property("ShadowColor", &TXKTSimpleBevel::ShadowColor, &TXKTSimpleBevel::SetShadowColor).Default =
        clBtnShadow;
}

void TXKTSimpleBevel::SetWidth(TXKTBevelWidth value)
{
    // The width passes CheckedBevelWidth before it is compared and stored; the property name goes
    // along as its second argument.
    SetAndChange(width_, CheckedBevelWidth(value, "Width"));
}

void TXKTSimpleBevel::SetStyle(TXKTSimpleBevelStyle value)
{
    SetAndChange(style_, value);
}

void TXKTSimpleBevel::SetColor(int index, TColor value)
{
    switch (index) {
    case 0:
        SetAndChange(lightColor_, value);
        break;
    case 1:
        SetAndChange(shadowColor_, value);
        break;
    case 2:
        SetAndChange(color_, value);
        break;
    // An index outside 0 to 2 changes nothing and reports nothing.
    default:
        break;
    }
}

void TXKTSimpleBevel::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* bevel = dynamic_cast<const TXKTSimpleBevel*>(source)) {
        // Writing the fields directly avoids up to five separate reports; the single Change below
        // runs even when all values were equal already.
        width_ = bevel->width_;
        style_ = bevel->style_;
        color_ = bevel->color_;
        lightColor_ = bevel->lightColor_;
        shadowColor_ = bevel->shadowColor_;
        Change();
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKTSimpleBevel::GetSetStr() const
{
    // The order must follow TXKTSimpleBevelStyle, whose value is the index: sbInset is 1 and gives
    // "{Inset}".
    static const char* const names[] = {"Normal", "Inset", "Offset"};
    return std::string("{") + names[static_cast<int>(style_)] + "}";
}
