#include "widgets/MaskEdit.h"

#include <algorithm>

TMaskEdit::TMaskEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
                     int height)
    : TEdit(owner, parent, std::move(name), left, top, width, height)
{
}

void TMaskEdit::SetEditMask(const std::string& mask)
{
    mask_ = mask;
    const std::string digits = mask.substr(0, mask.find(';'));
    digits_ = static_cast<int>(std::count(digits.begin(), digits.end(), '9'));
    SetMaxLength(digits_);
    const std::string text = Text();
    if (!Fits(text)) {
        std::string kept;
        for (char c : text)
            if (c >= '0' && c <= '9' && static_cast<int>(kept.size()) < digits_)
                kept.push_back(c);
        SetText(kept);
    }
}

bool TMaskEdit::Fits(const std::string& text) const
{
    if (digits_ == 0)
        return true;
    return static_cast<int>(text.size()) <= digits_ &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

LRESULT TMaskEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (digits_ > 0) {
        if (message == WM_CHAR && wParam >= 32 && (wParam < L'0' || wParam > L'9')) {
            MessageBeep(MB_OK);
            return 0;
        }
        if (message == WM_PASTE) {
            // Pasted text goes in only when the result still fits the mask.
            const std::string before = Text();
            DWORD start = 0, end = 0;
            SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            const LRESULT result = TEdit::WndProc(message, wParam, lParam);
            if (!Fits(Text())) {
                SetText(before);
                SendMessageW(Handle(), EM_SETSEL, start, end);
                MessageBeep(MB_OK);
            }
            return result;
        }
    }
    return TEdit::WndProc(message, wParam, lParam);
}
