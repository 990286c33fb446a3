#include "dialogs/DrawnLink.h"

#include "support/WinHandles.h"

namespace crashreport {

bool TQzDrawnLink::MouseMove(LPARAM lParam)
{
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    hot_ = shown_ && PtInRect(&area_, at);
    return hot_;
}

bool TQzDrawnLink::SetCursor(HWND dialog, WPARAM wParam) const
{
    if (!hot_ || reinterpret_cast<HWND>(wParam) != dialog)
        return false;
    ::SetCursor(LoadCursor(nullptr, IDC_HAND));
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
    return true;
}

void TQzDrawnLink::Paint(HDC dc, HBRUSH ground, HFONT font, COLORREF colour, const std::string& text,
                         UINT format) const
{
    if (!shown_)
        return;
    FillRect(dc, &area_, ground);
    const SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT box = area_;
    DrawTextA(dc, text.c_str(), -1, &box, format);
}

} // namespace crashreport
