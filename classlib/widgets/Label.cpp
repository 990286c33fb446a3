#include "widgets/Label.h"

#include "text/AnsiText.h"

TLabel::TLabel(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
               int top, int width, int height, TAlignment alignment)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"STATIC";
    params.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX |
                   (alignment == TAlignment::taCenter         ? SS_CENTER
                    : alignment == TAlignment::taRightJustify ? SS_RIGHT
                                                              : SS_LEFT);
    params.caption = ToWide(caption);
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    CreateHandle(params);
}

TBevel::TBevel(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
               int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"STATIC";
    params.style = WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    CreateHandle(params);
}
