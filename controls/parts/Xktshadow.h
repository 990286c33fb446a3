#pragma once

// TXKTShadow: a drop shadow (colour, depth to the right and down, solid or
// checker-traced). TXKTRgnShadow is the same, starting without a shadow.

#include "graphics/Colors.h"
#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <string>

class TXKTShadow : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTShadow, TXKTObject)
public:
    TXKTShadow() = default;

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    TXKTShadowDepth Depth() const { return depth_; }
    void SetDepth(TXKTShadowDepth value);
    TXKTShadowStyle Style() const { return style_; }
    void SetStyle(TXKTShadowStyle value);
    // The style a new object of the class has (not stored when equal).
    virtual TXKTShadowStyle DefaultStyle() const { return TXKTShadowStyle::hssSolid; }
    // Depth when a shadow is drawn, else 0.
    int DrawnDepth() const { return style_ == TXKTShadowStyle::hssNone ? 0 : depth_; }

    void Assign(const TPersistent* source) override;
    // "{Disabled}", or "{solid, D}" / "{tracing, D}".
    std::string GetSetStr() const override;

protected:
    explicit TXKTShadow(TXKTShadowStyle style) : style_(style) {}

private:
    TColor color_ = clBtnShadow;
    TXKTShadowDepth depth_ = 6;
    TXKTShadowStyle style_ = TXKTShadowStyle::hssSolid;
};
