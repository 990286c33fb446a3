#pragma once

// TXKTSpeedButton: the speed button placed on forms.

#include "buttons/Xktcustomspeedbutton.h"

class TXKTSpeedButton : public TXKTCustomSpeedButton {
    CLASSLIB_CLASS_PUBLISHED(TXKTSpeedButton, TXKTCustomSpeedButton)
public:
    using TXKTCustomSpeedButton::TXKTCustomSpeedButton;
};
