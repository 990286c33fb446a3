/*
 * Shows a small topmost progress window while the calling thread is busy with other work. There is
 * no message loop of its own: the constructor, Status, Progress and Close each drain the thread's
 * queue, and the window repaints and handles its timer only when messages are pumped. A null
 * window_, whether the dialog was not wanted, could not be created or is already closed, turns
 * these methods into no-ops.
 */
#include "QzsendDialog.h"

#include "Qzdialog.h"
#include "QzclassicDialog.h"
#include "QzdialogResources.h"
#include "Qzfonts.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace crashreport {

namespace {

constexpr UINT_PTR kKeepInFrontTimer = 3;

struct TSendWindowState {
    TQzSendDialog* owner;
    std::unique_ptr<TQzDialogFonts> fonts;
};

} // namespace

// Handles messages for all windows of the calling thread, not just this dialog. WM_QUIT is taken
// off the queue and dropped, so draining goes on past it. Exceptions end the pumping and do not
// reach the caller.
void PumpSendDialogMessages() noexcept
{
    try {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT)
                continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    } catch (...) {
    }
}

TQzSendDialog::TQzSendDialog(bool show, const std::string& caption) : caption_(caption)
{
    if (!show)
        return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // WM_INITDIALOG runs inside this call, before window_ is set, so the dialog procedure gets the
    // object through the last parameter.
    window_ = CreateDialogParamA(DialogResourceModule(), "QZL_SERVER", nullptr, &TQzSendDialog::Proc,
                                 reinterpret_cast<LPARAM>(this));
    if (!window_)
        return;
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    SetFocus(window_);
    // Wait until the window has the focus (a bounded wait: a window that never gets it still works).
    for (int i = 0; i < 40 && !focused_; ++i) {
        // focused_ is set by the dialog procedure, so messages must be pumped between the checks.
        // At most 40 waits of 50 ms, about two seconds.
        PumpSendDialogMessages();
        if (!focused_)
            Sleep(50);
    }
    PumpSendDialogMessages();
}

TQzSendDialog::~TQzSendDialog()
{
    Close();
}

void TQzSendDialog::Status(const std::string& text)
{
    if (!window_)
        return;
    // Pumping before and after lets pending input be handled first and the new text be painted
    // before the caller goes back to work.
    PumpSendDialogMessages();
    SendDlgItemMessageA(window_, QZL_SERVER_STATUS, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    PumpSendDialogMessages();
}

void TQzSendDialog::Progress(int percent)
{
    if (!window_)
        return;
    PumpSendDialogMessages();
    // Clamped to the bar's range of 0 to 100, so 130 shows as full.
    SendDlgItemMessageA(window_, QZL_SERVER_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
    PumpSendDialogMessages();
}

void TQzSendDialog::Close()
{
    if (!window_)
        return;
    PumpSendDialogMessages();
    // SendMessageA returns only after the window is destroyed and its state freed. Clearing
    // window_ afterwards makes a second Close, such as the destructor's, do nothing.
    SendMessageA(window_, kCloseSendDialogMessage, 0, 0);
    window_ = nullptr;
    PumpSendDialogMessages();
}

INT_PTR CALLBACK TQzSendDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG and after WM_NCDESTROY.
    auto* state = reinterpret_cast<TSendWindowState*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        auto* owner = reinterpret_cast<TQzSendDialog*>(lParam);
        state = new TSendWindowState{owner, nullptr};
        SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
        SetupCaption(dialog, false, false, true, false);
        state->fonts = std::make_unique<TQzDialogFonts>(dialog);
        SetWindowTextA(dialog, owner->caption_.c_str());
        SendDlgItemMessageA(dialog, QZL_SERVER_STATUS, WM_SETFONT, reinterpret_cast<WPARAM>(state->fonts->Message()),
                            FALSE);
        SendDlgItemMessageA(dialog, QZL_SERVER_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
        // Uses the work area of the window that is in the foreground at this moment, before the
        // constructor brings the dialog to the front.
        CenterOnWorkArea(dialog, WorkAreaOf(GetForegroundWindow()));
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetTimer(dialog, kKeepInFrontTimer, 500, nullptr);
        return TRUE;
    }
    case WM_SETFOCUS:
    case WM_ACTIVATE:
        if (state && (message == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE))
            state->owner->focused_ = true;
        return FALSE;
    case WM_TIMER:
        // Goes back on top without taking the activation, so the user can keep typing in another
        // window.
        if (wParam == kKeepInFrontTimer && GetForegroundWindow() != dialog)
            SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        DrawIconEx(dc, 8, 8, LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_INFORMATION)), 32, 32, 0, nullptr,
                   DI_NORMAL);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case kCloseSendDialogMessage:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        KillTimer(dialog, kKeepInFrontTimer);
        return FALSE;
    case WM_NCDESTROY:
        // The last message a window gets; its child controls are gone by then, so the fonts they
        // use can be freed with the state.
        delete state;
        SetWindowLongPtrA(dialog, DWLP_USER, 0);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace crashreport
