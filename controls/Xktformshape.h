#pragma once

// TXKTFormShape: the form-shape component. Only its class exists yet, so
// that code can ask whether a component is one; it offers no background.

#include "Component.h"
#include "XktBackSource.h"

class TXKTFormShape : public TComponent, public IXKTBackSource {
    CLASSLIB_CLASS(TXKTFormShape, TComponent)
public:
    using TComponent::TComponent;

    bool BackBitmapCheck() override { return false; }
    TBitmap* BackBitmap() override { return nullptr; }
    TPoint BackMapPoint(TPoint point) override { return point; }
    bool BackDrawArea(TCanvas&, const RECT&, TPoint, unsigned) override { return false; }
};
