/*
 * Joins the system's up-down control to an edit field and keeps its position within a range fixed
 * at construction.
 */
#include "widgets/UpDown.h"

#include "widgets/Edit.h"

#include <commctrl.h>

#include <algorithm>

TUpDown::TUpDown(TComponent* owner, TWinControl* parent, std::string name, TEdit& buddy, int min, int max)
    : TWinControl(owner, parent, std::move(name)), buddy_(buddy), min_(min), max_(max)
{
    CreateParams params;
    params.className = UPDOWN_CLASSW;
    params.style = WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_SETBUDDYINT | UDS_NOTHOUSANDS;
    params.id = NextControlId();
    CreateHandle(params);
    // The buddy's window must already exist here; the arrows attach to its right edge and write
    // their number into it.
    SendMessageW(Handle(), UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy_.Handle()), 0);
    SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SetPosition(min_);
}

int TUpDown::Position() const
{
    return static_cast<int>(SendMessageW(Handle(), UDM_GETPOS32, 0, 0));
}

void TUpDown::SetPosition(int position)
{
    // With a range of 1 to 10, a position of 15 is kept as 10. The range must have min no greater
    // than max.
    const int kept = std::clamp(position, min_, max_);
    SendMessageW(Handle(), UDM_SETPOS32, 0, static_cast<LPARAM>(kept));
    buddy_.SetText(std::to_string(kept));
}
