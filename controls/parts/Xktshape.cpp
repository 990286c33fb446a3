/*
 * Publishes a shape's settings and owns its shadow, bevel and brush. The constructor routes the
 * change events of these parts into GetChange, and the destructor cuts that link before freeing
 * them.
 */
#include "parts/Xktshape.h"

#include "persistence/PropertyTable.h"

// The brush is a graphics object, not a persistent one: it is not streamed.
void TXKTShape::PublishProperties(TPropertyTable& table)
{
    table.SubObject("Bevel", &TXKTShape::Bevel);
    table.Property("RoundPercent", &TXKTShape::RoundPercent, &TXKTShape::SetRoundPercent).Default = 33;
    table.SubObject("Shadow", &TXKTShape::Shadow);
    table.Enumeration("Shape", &TXKTShape::Shape, &TXKTShape::SetShape, XKTShapeTypeNames()).Default =
        static_cast<int>(TXKTShapeType::stRectangle);
    table.Property("Square", &TXKTShape::Square, &TXKTShape::SetSquare).Default = 0;
}

TXKTShape::TXKTShape()
    : shadow_(std::make_unique<TXKTShadow>()), bevel_(std::make_unique<TXKTSimpleBevel>()),
      brush_(std::make_unique<TBrush>())
{
    // The handlers capture `this`, so they must not outlive the shape. The brush's event carries
    // no sender, which is why it passes null.
    shadow_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    brush_->OnChange = [this] { GetChange(nullptr); };
}

TXKTShape::~TXKTShape()
{
    // Unhooked before the parts are freed, so that a change fired during their teardown cannot
    // reach a half-destroyed shape.
    shadow_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
    brush_->OnChange = nullptr;
    bevel_.reset();
    brush_.reset();
    shadow_.reset();
}

void TXKTShape::SetRoundPercent(TXKTPercent value)
{
    SetAndChange(roundPercent_, value);
}

void TXKTShape::SetShape(TXKTShapeType value)
{
    SetAndChange(shape_, value);
}

void TXKTShape::SetSquare(bool value)
{
    SetAndChange(square_, value);
}
