#pragma once

// TXKTSimplePanel: the bevel panel as placed on forms.

#include "panels/Xktcustombevelpanel.h"

class TXKTSimplePanel : public TXKTCustomBevelPanel {
    CLASSLIB_CLASS_PUBLISHED(TXKTSimplePanel, TXKTCustomBevelPanel)
public:
    using TXKTCustomBevelPanel::TXKTCustomBevelPanel;

    // Stored only.
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { locked_ = value; }
    bool UseDockManager() const { return useDockManager_; }
    void SetUseDockManager(bool value) { useDockManager_ = value; }

private:
    bool locked_ = false;
    bool useDockManager_ = true;
};
