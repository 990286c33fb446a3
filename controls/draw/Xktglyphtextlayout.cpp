#include "draw/Xktglyphtextlayout.h"

#include "persistence/PropertyTable.h"

void TXKTGlyphTextLayout::PublishProperties(TPropertyTable& table)
{
    // Alignment has no default: it is always written.
    table.Enumeration("Alignment", &TXKTGlyphTextLayout::Alignment, &TXKTGlyphTextLayout::SetAlignment,
                      {"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter", "agCenterRight",
                       "agBottomLeft", "agBottomCenter", "agBottomRight"});
    table
        .Enumeration("AlignText2Glyph", &TXKTGlyphTextLayout::AlignText2Glyph,
                     &TXKTGlyphTextLayout::SetAlignText2Glyph,
                     {"taLeft", "taLeftTop", "taRight", "taRightTop", "taTop", "taTopLeft", "taBottom",
                      "taBottomLeft"})
        .Default = static_cast<int>(TXKTTextArrange::taRight);
    table.Property("OffsetX", &TXKTGlyphTextLayout::OffsetX, &TXKTGlyphTextLayout::SetOffsetX).Default = 0;
    table.Property("OffsetY", &TXKTGlyphTextLayout::OffsetY, &TXKTGlyphTextLayout::SetOffsetY).Default = 0;
    table.Property("Spacing", &TXKTGlyphTextLayout::Spacing, &TXKTGlyphTextLayout::SetSpacing).Default = 2;
}

void TXKTGlyphTextLayout::SetAlignment(TXKTAlignment value)
{
    SetAndChange(alignment_, value);
}

void TXKTGlyphTextLayout::SetAlignText2Glyph(TXKTTextArrange value)
{
    SetAndChange(alignText2Glyph_, value);
}

void TXKTGlyphTextLayout::SetOffset(int index, std::int32_t value)
{
    std::int32_t* offsets[] = {&offsetX_, &offsetY_};
    if (index >= 0 && index <= 1)
        SetAndChange(*offsets[index], value);
}

void TXKTGlyphTextLayout::SetSpacing(std::int32_t value)
{
    SetAndChange(spacing_, value);
}

void TXKTGlyphTextLayout::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* layout = dynamic_cast<const TXKTGlyphTextLayout*>(source)) {
        alignment_ = layout->alignment_;
        alignText2Glyph_ = layout->alignText2Glyph_;
        offsetX_ = layout->offsetX_;
        offsetY_ = layout->offsetY_;
        spacing_ = layout->spacing_;
        Change();
        return;
    }
    TXKTObject::Assign(source);
}
