#include "meters/Xktsmallbar.h"

#include "support/Arithmetic.h"
#include "persistence/PropertyTable.h"

void TXKTSmallBar::PublishProperties(TPropertyTable& table)
{
    table.Property("AutoSize", &TXKTSmallBar::AutoSize, &TXKTSmallBar::SetAutoSize).Default = 1;
    table.Property("BarCount", &TXKTSmallBar::BarCount, &TXKTSmallBar::SetBarCount).Default = 10;
    table.Property("BarColor", &TXKTSmallBar::BarColor, &TXKTSmallBar::SetBarColor).Default = clNavy;
    table.Property("HSpace", &TXKTSmallBar::HSpace, &TXKTSmallBar::SetHSpace).Default = 3;
    table.Property("VSpace", &TXKTSmallBar::VSpace, &TXKTSmallBar::SetVSpace).Default = 3;
}

void TXKTSmallBar::SetAutoSize(bool value)
{
    SetAndChange(autoSize_, value);
}

void TXKTSmallBar::SetByte(int index, std::uint8_t value)
{
    std::uint8_t* bytes[] = {&barCount_, &hSpace_, &vSpace_};
    if (index >= 0 && index <= 2)
        SetAndChange(*bytes[index], value);
}

void TXKTSmallBar::SetBarColor(TColor value)
{
    SetAndChange(barColor_, value);
}

std::int32_t TXKTSmallBar::GetBarExtend(TXKTMeterDirection direction, std::int32_t width,
                                        std::int32_t height) const
{
    if (barCount_ == 0)
        return 0;
    const bool vertical =
        direction == TXKTMeterDirection::mdVertical || direction == TXKTMeterDirection::mdVerticalReverse;
    const double length = vertical ? height : width;
    const double space = vertical ? vSpace_ : hSpace_;
    return static_cast<std::int32_t>(Trunc((length - space * barCount_) / barCount_));
}

void TXKTSmallBar::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* bar = dynamic_cast<const TXKTSmallBar*>(source)) {
        autoSize_ = bar->autoSize_;
        barCount_ = bar->barCount_;
        barColor_ = bar->barColor_;
        hSpace_ = bar->hSpace_;
        vSpace_ = bar->vSpace_;
        Change();
        return;
    }
    TXKTObject::Assign(source);
}
