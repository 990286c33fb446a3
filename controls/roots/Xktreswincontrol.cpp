/*
 * Fills in the window parameters and creates the handle within the constructor, as a visible child
 * clipped against its siblings and with its own window class.
 */
#include "roots/Xktreswincontrol.h"

TXKTResWinControl::TXKTResWinControl(TComponent* owner, TWinControl* parent, std::string name, int left,
                                     int top, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"TXKTResWinControl";
    params.ownClass = true;
    params.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    CreateHandle(params);
}
