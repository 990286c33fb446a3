#include "widgets/StatusBar.h"

#include "text/AnsiText.h"

#include <commctrl.h>

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent, std::string name, int panelCount)
    : TWinControl(owner, parent, std::move(name)), widths_(static_cast<std::size_t>(panelCount), 100)
{
    CreateParams params;
    params.className = STATUSCLASSNAMEW;
    params.style = WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    params.height = 19;
    params.id = NextControlId();
    CreateHandle(params);
    ApplyWidths();
    SetAlign(TAlign::alBottom);
}

void TStatusBar::SetPanelWidth(int panel, int width)
{
    widths_.at(panel) = width;
    ApplyWidths();
}

void TStatusBar::ApplyWidths()
{
    // The control takes right edges; the last panel reaches the end.
    std::vector<int> edges;
    int right = 0;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        right += widths_[i];
        edges.push_back(i + 1 == widths_.size() ? -1 : right);
    }
    SendMessageW(Handle(), SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

std::string TStatusBar::PanelText(int panel) const
{
    const LRESULT length = LOWORD(SendMessageW(Handle(), SB_GETTEXTLENGTHW, panel, 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(Handle(), SB_GETTEXTW, panel, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    // A centred text is stored behind a tab.
    if (!text.empty() && text[0] == L'\t')
        text.erase(0, 1);
    return ToAnsi(text);
}

void TStatusBar::SetPanelText(int panel, const std::string& text, bool centred)
{
    const std::wstring wide = (centred ? L"\t" : L"") + ToWide(text);
    SendMessageW(Handle(), SB_SETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(wide.c_str()));
}
