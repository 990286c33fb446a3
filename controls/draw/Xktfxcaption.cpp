#include "draw/Xktfxcaption.h"

#include "persistence/PropertyTable.h"

void TXKTFxCaption::PublishProperties(TPropertyTable& table)
{
    table.Property("Angle", &TXKTFxCaption::Angle, &TXKTFxCaption::SetAngle).Default = 0;
    table.Property("PosX", &TXKTFxCaption::PosX, &TXKTFxCaption::SetPosX).Default = 0;
    table.Property("PosY", &TXKTFxCaption::PosY, &TXKTFxCaption::SetPosY).Default = 0;
}

void TXKTFxCaption::SetAngle(TXKTAngle value)
{
    if (angle_ == value)
        return;
    angle_ = value == 360 ? 0 : value;
    Change();
}

void TXKTFxCaption::SetPos(int index, std::uint16_t value)
{
    std::uint16_t* positions[] = {&posX_, &posY_};
    if (index >= 0 && index <= 1)
        SetAndChange(*positions[index], value);
}

void TXKTFxCaption::SetPosXY(std::uint16_t x, std::uint16_t y)
{
    BeginUpdate();
    SetPosX(x);
    SetPosY(y);
    EndUpdate(false);
}

void TXKTFxCaption::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* caption = dynamic_cast<const TXKTFxCaption*>(source)) {
        CopyFrom(*caption);
        posX_ = caption->posX_;
        posY_ = caption->posY_;
        angle_ = caption->angle_;
        Change();
        return;
    }
    TXKT3DCaption::Assign(source);
}

std::string TXKTFxCaption::GetSetStr() const
{
    std::string text = TXKT3DCaption::GetSetStr();
    if (angle_ == 0)
        return text;
    if (text == "{Disabled}")
        text = "{";
    else
        text.back() = ',';
    return text + " rot: " + std::to_string(angle_) + "\xB0}";
}
