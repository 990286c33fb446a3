#include "ButtonControl.h"

#include "AnsiText.h"

TButtonControl::TButtonControl(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                               int left, int top, int width, int height, DWORD style)
    : TWinControl(owner, parent, std::move(name))
{
    CreateHandle({.className = L"BUTTON",
                  .style = WS_CHILD | WS_VISIBLE | style,
                  .caption = ToWide(caption),
                  .x = left, .y = top, .width = width, .height = height,
                  .id = NextControlId()});
}
