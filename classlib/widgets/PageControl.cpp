#include "widgets/PageControl.h"

#include "text/AnsiText.h"

#include <commctrl.h>

TTabSheet::TTabSheet(TComponent* owner, TPageControl& pageControl, std::string name)
    : TWinControl(owner, &pageControl, std::move(name))
{
    CreateParams params;
    params.className = L"TTabSheet";
    params.ownClass = true;
    params.style = WS_CHILD | WS_CLIPSIBLINGS;
    params.exStyle = WS_EX_CONTROLPARENT;
    CreateHandle(params);
}

LRESULT TTabSheet::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        RECT area{};
        GetClientRect(Handle(), &area);
        FillRect(reinterpret_cast<HDC>(wParam), &area, GetSysColorBrush(COLOR_BTNFACE));
        return TRUE;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}

TPageControl::TPageControl(TComponent* owner, TWinControl* parent, std::string name, int left, int top,
                           int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = WC_TABCONTROLW;
    params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.exStyle = WS_EX_CONTROLPARENT;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
}

TTabSheet& TPageControl::AddPage(std::string name, const std::string& caption)
{
    TComponent& owner = Owner() ? *Owner() : static_cast<TComponent&>(*this);
    TTabSheet& page = TComponent::Create<TTabSheet>(owner, *this, std::move(name));
    std::wstring text = ToWide(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(Handle(), TCM_INSERTITEMW, pages_.size(), reinterpret_cast<LPARAM>(&item));
    pages_.push_back(&page);
    PlacePages();
    ShowActivePage();
    return page;
}

std::string TPageControl::PageCaption(int index) const
{
    wchar_t text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!SendMessageW(Handle(), TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
        return {};
    return ToAnsi(item.pszText);
}

void TPageControl::SetPageCaption(int index, const std::string& caption)
{
    std::wstring text = ToWide(caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(Handle(), TCM_SETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    // Tabs of another height move the pages.
    PlacePages();
}

int TPageControl::ActivePageIndex() const
{
    return static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
}

void TPageControl::SetActivePageIndex(int index)
{
    if (index < 0 || index >= PageCount())
        return;
    SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    ShowActivePage();
}

bool TPageControl::Notify(NMHDR& header, LRESULT& result)
{
    if (header.code != static_cast<UINT>(TCN_SELCHANGE))
        return false;
    ShowActivePage();
    if (OnChange)
        OnChange();
    result = 0;
    return true;
}

void TPageControl::Resized()
{
    PlacePages();
}

void TPageControl::PlacePages()
{
    RECT area{};
    GetClientRect(Handle(), &area);
    SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (TTabSheet* page : pages_)
        SetWindowPos(page->Handle(), nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TPageControl::ShowActivePage()
{
    const int active = ActivePageIndex();
    for (std::size_t j = 0; j < pages_.size(); ++j)
        ShowWindow(pages_[j]->Handle(), static_cast<int>(j) == active ? SW_SHOW : SW_HIDE);
}
