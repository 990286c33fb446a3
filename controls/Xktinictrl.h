#pragma once

// TXKTIniCtrl: the settings component over an INI file or the registry that
// the application object offers. Only its shell exists yet: nothing reads or
// writes settings through it.

#include "Component.h"

class TXKTIniCtrl : public TComponent {
    CLASSLIB_CLASS(TXKTIniCtrl, TComponent)
public:
    using TComponent::TComponent;
};
