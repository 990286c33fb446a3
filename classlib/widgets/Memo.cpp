#include "widgets/Memo.h"

#include "text/AnsiText.h"

TMemo::TMemo(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"EDIT";
    params.style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    params.exStyle = WS_EX_CLIENTEDGE;
    params.width = width;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
    SetAlign(align);
}

void TMemo::LinesAdd(const std::string& line)
{
    const std::wstring text = ToWide((empty_ ? "" : "\r\n") + line);
    empty_ = false;
    const LRESULT end = SendMessageW(Handle(), WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    if (keptChars_ && static_cast<std::size_t>(end) + text.size() > keptChars_)
        DropOldestLines();
}

void TMemo::DropOldestLines()
{
    const int length = GetWindowTextLengthW(Handle());
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(Handle(), text.data(), length + 1)));
    // The lines that start in the newest half of the bound stay.
    const std::size_t from = text.size() > keptChars_ / 2 ? text.size() - keptChars_ / 2 : 0;
    const std::size_t cut = text.find(L"\r\n", from >= 2 ? from - 2 : 0);
    if (cut == std::wstring::npos)
        return;
    SendMessageW(Handle(), EM_SETSEL, 0, static_cast<LPARAM>(cut + 2));
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    const LRESULT end = SendMessageW(Handle(), WM_GETTEXTLENGTH, 0, 0);
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    if (empty_)
        return lines;
    const std::string text = Caption();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 2;
    }
}
