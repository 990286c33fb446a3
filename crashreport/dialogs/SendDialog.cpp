#include "dialogs/SendDialog.h"

#include "system/ProcessWindows.h"
#include "dialogs/DialogBitmap.h"
#include "dialogs/QzdialogResources.h"
#include "dialogs/DialogFonts.h"

#include <commctrl.h>

#include <algorithm>

namespace crashreport {

TQzSendDialog::TQzSendDialog(bool show, const std::string& caption, bool ownLook, bool foreground)
    : caption_(caption), ownLook_(ownLook), foreground_(foreground)
{
    if (!show)
        return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    window_ = CreateDialogParamA(DialogResourceModule(), "QZL_SERVER", nullptr,
                                 &DialogObjectProc<TQzSendDialog>, reinterpret_cast<LPARAM>(this));
    if (!window_)
        return;
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(window_);
    // Wait until the window has the focus (a bounded wait: a window that never gets it still works).
    for (int i = 0; i < 40 && !focused_; ++i) {
        ProcessWaitingMessages();
        if (!focused_)
            Sleep(50);
    }
    ProcessWaitingMessages();
}

std::unique_ptr<IQzSendWindow> MakeSendDialog(bool show, const std::string& caption, bool ownLook,
                                              bool foreground)
{
    return std::make_unique<TQzSendDialog>(show, caption, ownLook, foreground);
}

TQzSendDialog::~TQzSendDialog()
{
    Close();
}

void TQzSendDialog::Status(const std::string& text)
{
    if (!window_)
        return;
    ProcessWaitingMessages();
    SendDlgItemMessageA(window_, QZL_SERVER_STATUS, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ProcessWaitingMessages();
}

void TQzSendDialog::Progress(int percent)
{
    if (!window_)
        return;
    ProcessWaitingMessages();
    SendDlgItemMessageA(window_, QZL_SERVER_PROGRESS, PBM_SETPOS,
                        static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
    ProcessWaitingMessages();
}

void TQzSendDialog::Close()
{
    if (!window_)
        return;
    ProcessWaitingMessages();
    SendMessageA(window_, kCloseSendDialogMessage, 0, 0);
    if (IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
    ProcessWaitingMessages();
}

void TQzSendDialog::Abandon()
{
    timers_.Stop();
}

void TQzSendDialog::Initialize(HWND dialog)
{
    // Never top-most over other programs; in the background the tool-window caption stays.
    if (foreground_)
        SetupCaption(dialog, ownLook_, false, false, false);
    fonts_ = std::make_unique<TQzDialogFonts>(dialog);
    SetWindowTextA(dialog, caption_.c_str());
    SendDlgItemMessageA(dialog, QZL_SERVER_STATUS, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_->Message()),
                        FALSE);
    SendDlgItemMessageA(dialog, QZL_SERVER_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    picture_.Reset(
        static_cast<HBITMAP>(LoadImageA(DialogResourceModule(), "QZL_SEND", IMAGE_BITMAP, 0, 0, 0)));
    const RECT work = WorkAreaOf(GetForegroundWindow());
    if (foreground_) {
        CenterOnWorkArea(dialog, work);
        // Kept in front of this process's earlier windows.
        timers_.Start(dialog, 0, false);
        return;
    }
    RECT window{};
    GetWindowRect(dialog, &window);
    SetWindowPos(dialog, nullptr, work.right - (window.right - window.left),
                 work.bottom - (window.bottom - window.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR TQzSendDialog::Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG:
        Initialize(dialog);
        return TRUE;
    case WM_SETFOCUS:
    case WM_ACTIVATE:
        if (message == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE)
            focused_ = true;
        if (message == WM_ACTIVATE && ownLook_ && fonts_) {
            active_ = LOWORD(wParam) != WA_INACTIVE;
            PaintOwnCaption(dialog, caption_, active_, *fonts_);
        }
        return FALSE;
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        if (!ownLook_ || !fonts_)
            return FALSE;
        if (message == WM_NCACTIVATE)
            active_ = wParam != FALSE;
        PaintOwnCaption(dialog, caption_, active_, *fonts_);
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_TIMER: {
        bool mustClose = false;
        return timers_.OnTimer(wParam, true, mustClose) ? TRUE : FALSE;
    }
    case WM_PAINT: {
        const PaintDc paint(dialog);
        if (picture_)
            DrawBmp(paint.Get(), picture_.Get(), 8, 8, 32, 32);
        return TRUE;
    }
    case kCloseSendDialogMessage:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        timers_.Stop();
        picture_.Reset();
        return FALSE;
    case WM_NCDESTROY:
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        window_ = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace crashreport
