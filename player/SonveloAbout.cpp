#include "SonveloAbout.h"

#include "ServerModule.h"
#include "SonveloResources.h"

#include <windows.h>

#include <memory>
#include <type_traits>

namespace {

// The client area of the box, in pixels.
constexpr int kClientWidth = 267;
constexpr int kClientHeight = 127;

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

void SizeAndCentre(HWND dialog)
{
    RECT frame = {0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}

__attribute__((force_align_arg_pointer)) INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam,
                                                                    LPARAM lParam)
{
    auto* boldFont = reinterpret_cast<FontHandle*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        boldFont = reinterpret_cast<FontHandle*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SizeAndCentre(dialog);
        LOGFONTW face{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof face, &face);
        face.lfWeight = FW_BOLD;
        boldFont->reset(CreateFontIndirectW(&face));
        SendDlgItemMessageW(dialog, IDC_NAMELBL, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont->get()), FALSE);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

} // namespace

void ShowSonveloAbout()
{
    FontHandle boldFont; // outlives the dialog's labels
    DialogBoxParamW(ServerModuleHandle(), MAKEINTRESOURCEW(IDD_SONVELO_ABOUT), nullptr, AboutProc,
                    reinterpret_cast<LPARAM>(&boldFont));
}
