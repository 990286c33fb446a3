#include "control/SonveloAbout.h"

#include "com/ServerModule.h"
#include "control/SonveloResources.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <memory>

namespace {

// The client area of the box, in pixels.
constexpr int kClientWidth = 267;
constexpr int kClientHeight = 127;

// What the box owns while it is shown.
struct AboutResources {
    FontHandle boldFont;
    BitmapHandle glyph;
};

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
    switch (message) {
    case WM_INITDIALOG: {
        auto* resources = reinterpret_cast<AboutResources*>(lParam);
        SizeAndCentre(dialog);
        LOGFONTW face{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof face, &face);
        face.lfWeight = FW_BOLD;
        resources->boldFont.Reset(CreateFontIndirectW(&face));
        SendDlgItemMessageW(dialog, IDC_NAMELBL, WM_SETFONT,
                            reinterpret_cast<WPARAM>(resources->boldFont.Get()), FALSE);
        resources->glyph.Reset(static_cast<HBITMAP>(LoadImageW(
            ServerModuleHandle(), MAKEINTRESOURCEW(IDB_SONVELO), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR)));
        SendDlgItemMessageW(dialog, IDC_CTLIMAGE, BM_SETIMAGE, IMAGE_BITMAP,
                            reinterpret_cast<LPARAM>(resources->glyph.Get()));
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
    AboutResources resources; // outlive the dialog's controls
    DialogBoxParamW(ServerModuleHandle(), MAKEINTRESOURCEW(IDD_SONVELO_ABOUT), nullptr, AboutProc,
                    reinterpret_cast<LPARAM>(&resources));
}
