#pragma once

// TXKTFxCaption: a 3D caption turned by an angle, with the start point of
// the turned text inside its rectangle (written back by the measuring
// routine).

#include "draw/Xkt3dcaption.h"

#include <cstdint>
#include <string>

class TXKTFxCaption : public TXKT3DCaption {
    CLASSLIB_CLASS_PUBLISHED(TXKTFxCaption, TXKT3DCaption)
public:
    TXKTFxCaption() = default;

    TXKTAngle Angle() const { return angle_; }
    // 360 is stored as 0.
    void SetAngle(TXKTAngle value);
    std::uint16_t PosX() const { return posX_; }
    std::uint16_t PosY() const { return posY_; }
    // Index 0 PosX, 1 PosY.
    void SetPos(int index, std::uint16_t value);
    void SetPosX(std::uint16_t value) { SetPos(0, value); }
    void SetPosY(std::uint16_t value) { SetPos(1, value); }
    // Sets both without any notification.
    void SetPosXY(std::uint16_t x, std::uint16_t y);

    // From another TXKTFxCaption also the angle and the start point.
    void Assign(const TPersistent* source) override;
    // The 3D caption's summary, with ", rot: <angle>°" for a turned caption.
    std::string GetSetStr() const override;

private:
    TXKTAngle angle_ = 0;
    std::uint16_t posX_ = 0;
    std::uint16_t posY_ = 0;
};
