#pragma once

// TXKTSimpleLabel: the simple label with its properties published;
// transparent by default.

#include "labels/Xktcustomsimplelabel.h"

#include <string>

class TXKTSimpleLabel : public TXKTCustomSimpleLabel {
    CLASSLIB_CLASS_PUBLISHED(TXKTSimpleLabel, TXKTCustomSimpleLabel)
public:
    TXKTSimpleLabel(TComponent* owner, TWinControl* parent, std::string name)
        : TXKTCustomSimpleLabel(owner, parent, std::move(name))
    {
    }
};
