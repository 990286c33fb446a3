#include "dialogs/RichEditText.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

struct TRichTextSource {
    const std::string* text;
    std::size_t position;
};

DWORD CALLBACK ReadRichText(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read)
{
    try {
        auto& source = *reinterpret_cast<TRichTextSource*>(cookie);
        const std::size_t count =
            std::min<std::size_t>(static_cast<std::size_t>(size), source.text->size() - source.position);
        std::memcpy(buffer, source.text->data() + source.position, count);
        source.position += count;
        *read = static_cast<LONG>(count);
        return 0;
    } catch (...) {
        *read = 0;
        return 1; // stops the transfer
    }
}

} // namespace

bool LoadRichText(HWND richEdit, const std::string& rtf)
{
    TRichTextSource source{&rtf, 0};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &ReadRichText;
    const LRESULT taken = SendMessageW(richEdit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return taken > 0 && stream.dwError == 0;
}

void SetRichEditBackground(HWND richEdit, int colour)
{
    const COLORREF value = colour < 0 ? GetSysColor(colour & 0xFF) : static_cast<COLORREF>(colour);
    SendMessageW(richEdit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(value));
}

} // namespace crashreport
