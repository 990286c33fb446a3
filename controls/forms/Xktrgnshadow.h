#pragma once

// TXKTRgnShadow: the shadow of the region objects; it starts (and
// defaults) to no shadow.

#include "parts/Xktshadow.h"

class TXKTRgnShadow : public TXKTShadow {
    CLASSLIB_CLASS(TXKTRgnShadow, TXKTShadow)
public:
    TXKTRgnShadow() : TXKTShadow(TXKTShadowStyle::hssNone) {}

    TXKTShadowStyle DefaultStyle() const override { return TXKTShadowStyle::hssNone; }
};
