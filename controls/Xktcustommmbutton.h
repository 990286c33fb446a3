#pragma once

// TXKTCustomMMButton: the multimedia button, a shell here: hovering always
// repaints it.

#include "Xktbasegraphicbutton.h"

class TXKTCustomMMButton : public TXKTBaseGraphicButton {
    CLASSLIB_CLASS(TXKTCustomMMButton, TXKTBaseGraphicButton)
public:
    using TXKTBaseGraphicButton::TXKTBaseGraphicButton;
};
