#include "windowing/Screen.h"

#include "windowing/Form.h"

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

namespace {

BOOL CALLBACK AddForm(HWND window, LPARAM data)
{
    if (TForm* form = TForm::FromWindow(window))
        reinterpret_cast<std::vector<TForm*>*>(data)->push_back(form);
    return TRUE;
}

} // namespace

std::vector<TForm*> TScreen::Forms() const
{
    std::vector<TForm*> forms;
    EnumThreadWindows(GetCurrentThreadId(), AddForm, reinterpret_cast<LPARAM>(&forms));
    return forms;
}

TForm* TScreen::ActiveForm() const
{
    HWND active = GetActiveWindow();
    return active ? TForm::FromWindow(GetAncestor(active, GA_ROOT)) : nullptr;
}

RECT TScreen::WorkArea() const
{
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

void TScreen::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    if (HCURSOR handle = CursorHandle(cursor))
        ::SetCursor(handle);
    else
        ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void TScreen::ActivateHint(const TControl& control)
{
    const TWinControl* top = control.Parent();
    if (!top)
        return;
    while (top->Parent())
        top = top->Parent();
    auto* form = dynamic_cast<TForm*>(const_cast<TWinControl*>(top));
    if (!form)
        return;
    POINT at{};
    GetCursorPos(&at);
    at.y += GetSystemMetrics(SM_CYCURSOR) / 2;
    form->ActivateHint(control.Hint(), at);
}

void TScreen::CancelHint()
{
    for (TForm* form : Forms())
        form->CancelHint();
}
