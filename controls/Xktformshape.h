#pragma once

// TXKTFormShape: the form-shape component. Only its class exists yet, so
// that code can ask whether a component is one.

#include "Component.h"

class TXKTFormShape : public TComponent {
    CLASSLIB_CLASS(TXKTFormShape, TComponent)
public:
    using TComponent::TComponent;
};
