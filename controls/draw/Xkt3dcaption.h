#pragma once

// TXKT3DCaption: the 3D text effect of a caption (style, depths, colours,
// tracing). It holds settings only; the text routines draw with them.

#include "graphics/Colors.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <string>

class TXKT3DCaption : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKT3DCaption, TXKTObject)
public:
    TXKT3DCaption() = default;

    TXKTDisabledStyle DisabledStyle() const { return disabledStyle_; }
    void SetDisabledStyle(TXKTDisabledStyle value);
    std::uint8_t LightDepth() const { return lightDepth_; }
    std::uint8_t ShadowDepth() const { return shadowDepth_; }
    // Index 0 LightDepth, 1 ShadowDepth.
    void SetDepth(int index, std::uint8_t value);
    void SetLightDepth(std::uint8_t value) { SetDepth(0, value); }
    void SetShadowDepth(std::uint8_t value) { SetDepth(1, value); }
    TColor LightColor() const { return lightColor_; }
    TColor ShadowColor() const { return shadowColor_; }
    // Index 0 LightColor, 1 ShadowColor.
    void SetColor(int index, TColor value);
    void SetLightColor(TColor value) { SetColor(0, value); }
    void SetShadowColor(TColor value) { SetColor(1, value); }
    TXKTThreeDStyle Style() const { return style_; }
    void SetStyle(TXKTThreeDStyle value);
    TXKTThreeDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TXKTThreeDOrientation value);
    std::int32_t Tracing() const { return tracing_; }
    void SetTracing(std::int32_t value);

    // Copies everything but the orientation.
    void Assign(const TPersistent* source) override;
    // The style in braces: "{raised}", "{Disabled}" for tdNone, "{}" for tdPColorRaised.
    std::string GetSetStr() const override;

protected:
    // Copies the fields Assign copies, without notifying.
    void CopyFrom(const TXKT3DCaption& source);

private:
    TXKTDisabledStyle disabledStyle_ = TXKTDisabledStyle::dsAuto;
    std::uint8_t lightDepth_ = 1;
    std::uint8_t shadowDepth_ = 1;
    TColor lightColor_ = clBtnHighlight;
    TColor shadowColor_ = clBtnShadow;
    TXKTThreeDStyle style_ = TXKTThreeDStyle::tdNone;
    TXKTThreeDOrientation orientation_ = TXKTThreeDOrientation::toTopLeft;
    std::int32_t tracing_ = 0;
};
