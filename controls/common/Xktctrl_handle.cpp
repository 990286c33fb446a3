/*
 * Passes a control on to HandleNeeded and ignores null.
 */
#include "common/Xktctrl_handle.h"

#include "windowing/WinControl.h"

void XKTCreateHandle(TWinControl* control)
{
    if (control != nullptr)
        control->HandleNeeded();
}
