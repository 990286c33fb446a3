#include "draw/Xktbuttonlayout.h"

#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"

#include <string>

void TXKTButtonLayout::PublishProperties(TPropertyTable& table)
{
    table.Property("Arrow", &TXKTButtonLayout::Arrow, &TXKTButtonLayout::SetArrow).Default = 0;
    table.Property("ArrowColor", &TXKTButtonLayout::ArrowColor, &TXKTButtonLayout::SetArrowColor).Default =
        clBlack;
    table.Property("ArrowIndent", &TXKTButtonLayout::ArrowIndent, &TXKTButtonLayout::SetArrowIndent).Default =
        3;
    table
        .Enumeration("ArrowPosition", &TXKTButtonLayout::ArrowPosition, &TXKTButtonLayout::SetArrowPosition,
                     {"apRightText", "apLeftText", "apRightGlyph", "apLeftGlyph"})
        .Default = 0;
    table.Property("ArrowSize", &TXKTButtonLayout::ArrowSize, &TXKTButtonLayout::SetArrowSize).Default = 3;
}

void TXKTButtonLayout::SetArrow(bool value)
{
    SetAndChange(arrow_, value);
}

void TXKTButtonLayout::SetArrowColor(TColor value)
{
    SetAndChange(arrowColor_, value);
}

void TXKTButtonLayout::SetInteger(int index, std::int32_t value)
{
    if (index == 0)
        SetAndChange(arrowIndent_, value);
    else
        Change();
}

void TXKTButtonLayout::SetArrowPosition(TXKTArrowPosition value)
{
    SetAndChange(arrowPosition_, value);
}

void TXKTButtonLayout::SetArrowSize(TXKTDDArrowSize value)
{
    if (value < kXKTArrowSizeMin || value > kXKTArrowSizeMax)
        throw EPropertyError("Property value out of range: ArrowSize " + std::to_string(value) + " (" +
                             std::to_string(kXKTArrowSizeMin) + ".." + std::to_string(kXKTArrowSizeMax) +
                             ")");
    SetAndChange(arrowSize_, value);
}

void TXKTButtonLayout::Assign(const TPersistent* source)
{
    const auto* layout = dynamic_cast<const TXKTButtonLayout*>(source);
    if (layout == nullptr || layout == this) {
        TXKTGlyphTextLayout::Assign(source);
        return;
    }
    BeginUpdate();
    SetAlignment(layout->Alignment());
    SetAlignText2Glyph(layout->AlignText2Glyph());
    SetOffsetX(layout->OffsetX());
    SetOffsetY(layout->OffsetY());
    SetSpacing(layout->Spacing());
    arrow_ = layout->arrow_;
    arrowIndent_ = layout->arrowIndent_;
    arrowPosition_ = layout->arrowPosition_;
    arrowColor_ = layout->arrowColor_;
    arrowSize_ = layout->arrowSize_;
    EndUpdate(true);
}
