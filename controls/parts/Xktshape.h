#pragma once

// TXKTShape: which geometric shape to draw, how rounded, whether in a
// square, and its brush, outline bevel and drop shadow. Any change of the
// sub-objects reaches the shape's OnChange.

#include "graphics/GraphicsObjects.h"
#include "parts/ShapeCalc.h"
#include "common/Xktobject.h"
#include "parts/Xktshadow.h"
#include "parts/Xktsimplebevel.h"

#include <memory>

class TXKTShape : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTShape, TXKTObject)
public:
    TXKTShape();
    ~TXKTShape() override;

    TXKTSimpleBevel* Bevel() const { return bevel_.get(); }
    TBrush* Brush() const { return brush_.get(); }
    TXKTShadow* Shadow() const { return shadow_.get(); }
    // Copy into the owned objects.
    void SetBevel(const TXKTSimpleBevel& value) { bevel_->Assign(&value); }
    void SetBrush(const TBrush& value) { brush_->Assign(value); }
    void SetShadow(const TXKTShadow& value) { shadow_->Assign(&value); }

    TXKTPercent RoundPercent() const { return roundPercent_; }
    void SetRoundPercent(TXKTPercent value);
    TXKTShapeType Shape() const { return shape_; }
    void SetShape(TXKTShapeType value);
    bool Square() const { return square_; }
    void SetSquare(bool value);

private:
    std::unique_ptr<TXKTShadow> shadow_;
    std::unique_ptr<TXKTSimpleBevel> bevel_;
    std::unique_ptr<TBrush> brush_;
    TXKTPercent roundPercent_ = 33;
    TXKTShapeType shape_ = TXKTShapeType::stRectangle;
    bool square_ = false;
};
