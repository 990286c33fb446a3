#pragma once

// TXKTXPThemeManager: re-reads the application object's theme switch when its
// owner's window is created and re-applies it when the system theme changes.
// The set's global instance has no owner, so it hooks nothing.

#include "app/Xktwndproccomponent.h"

class TXKTXPThemeManager : public TXKTWndProcComponent {
    CLASSLIB_CLASS(TXKTXPThemeManager, TXKTWndProcComponent)
public:
    using TXKTWndProcComponent::TXKTWndProcComponent;

protected:
    void WndProc(TXKTMessage& message) override;

private:
    // Re-applying sends the change to the application's window and the
    // forms again, which may be this owner: those are not re-applied.
    bool reapplying_ = false;
};
