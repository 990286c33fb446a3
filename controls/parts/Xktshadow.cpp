/*
 * Publishes a shadow's colour, depth and style, copies them between objects and describes them as
 * text.
 */
#include "parts/Xktshadow.h"

#include "persistence/PropertyTable.h"

void TXKTShadow::PublishProperties(TPropertyTable& table)
{
    table.Property("Color", &TXKTShadow::Color, &TXKTShadow::SetColor).Default = clBtnShadow;
    table.Property("Depth", &TXKTShadow::Depth, &TXKTShadow::SetDepth).Default = 6;
    // The default style comes from a virtual function and can differ by class, so a comparison
    // with DefaultStyle decides whether it is stored, not a fixed default.
    table
        .Enumeration("Style", &TXKTShadow::Style, &TXKTShadow::SetStyle,
                     {"hssNone", "hssSolid", "hssTracing"})
        .StoredTest = [](const TObject& object) {
        const auto& shadow = static_cast<const TXKTShadow&>(object);
        return shadow.Style() != shadow.DefaultStyle();
    };
}

void TXKTShadow::SetColor(TColor value)
{
    SetAndChange(color_, value);
}

void TXKTShadow::SetDepth(TXKTShadowDepth value)
{
    SetAndChange(depth_, value);
}

void TXKTShadow::SetStyle(TXKTShadowStyle value)
{
    SetAndChange(style_, value);
}

void TXKTShadow::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    // A null source fails the cast and goes to the base class. The fields are copied directly, so
    // three values cause one Change, not three.
    if (const auto* shadow = dynamic_cast<const TXKTShadow*>(source)) {
        color_ = shadow->color_;
        depth_ = shadow->depth_;
        style_ = shadow->style_;
        Change();
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKTShadow::GetSetStr() const
{
    static const char* const names[] = {"Disabled", "solid", "tracing"};
    std::string text = names[static_cast<int>(style_)];
    // The initial values give "{solid, 6}"; a disabled shadow shows no depth, whatever depth_
    // holds.
    if (style_ != TXKTShadowStyle::hssNone)
        text += ", " + std::to_string(depth_);
    return "{" + text + "}";
}
