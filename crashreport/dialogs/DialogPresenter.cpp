#include "dialogs/DialogPresenter.h"

#include "system/ProcessServices.h"
#include "dialogs/ClassicDialog.h"
#include "dialogs/DetailDialog.h"
#include "dialogs/DialogFonts.h"
#include "support/WinHandles.h"

#include <algorithm>
#include <cmath>

namespace crashreport {

namespace {

bool IsNtFamily()
{
    return (GetVersion() & 0x80000000u) == 0;
}

void FillWith(HDC dc, const RECT& rect, COLORREF colour)
{
    BrushHandle brush(CreateSolidBrush(colour));
    FillRect(dc, &rect, brush.Get());
}

void FrameWith(HDC dc, const RECT& rect, COLORREF colour)
{
    BrushHandle brush(CreateSolidBrush(colour));
    FrameRect(dc, &rect, brush.Get());
}

} // namespace

HMODULE DialogResourceModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&DialogResourceModule), &module);
    return module;
}

void ShowErrorMessageBox(HWND owner, const std::string& text, const std::string& caption)
{
    MessageBoxA(owner, text.c_str(), caption.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND | MB_TOPMOST);
}

RECT WorkAreaOf(HWND window)
{
    RECT area{};
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(window ? window : GetDesktopWindow(), MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfoA(monitor, &info))
        return info.rcWork;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

void CenterOnWorkArea(HWND window, const RECT& workArea)
{
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int x = workArea.left + (workArea.right - workArea.left - width) / 2;
    const int y = workArea.top + (workArea.bottom - workArea.top - height) / 2;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TQzDialogTimers::Start(HWND dialog, int autoCloseSecs, bool topMost)
{
    dialog_ = dialog;
    autoCloseSecs_ = autoCloseSecs;
    autoCloseCount_ = 0;
    topMost_ = topMost;
    earlier_.Refill();
    SetTimer(dialog, kCheckTimer, 1, nullptr);
    if (autoCloseSecs > 0)
        SetTimer(dialog, kAutoCloseTimer, 1000, nullptr);
    SetTimer(dialog, kKeepInFrontTimer, 10, nullptr);
}

void TQzDialogTimers::Stop()
{
    if (!dialog_)
        return;
    for (UINT_PTR id : {kCheckTimer, kAutoCloseTimer, kKeepInFrontTimer})
        KillTimer(dialog_, id);
    dialog_ = nullptr;
}

bool TQzDialogTimers::IsInput(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCMBUTTONDBLCLK:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_NOTIFY:
        return true;
    default:
        return false;
    }
}

bool TQzDialogTimers::OnTimer(UINT_PTR id, bool painted, bool& mustClose)
{
    mustClose = false;
    switch (id) {
    case kCheckTimer:
        KillTimer(dialog_, kCheckTimer);
        mustClose = !painted;
        return true;
    case kAutoCloseTimer:
        if (++autoCloseCount_ >= autoCloseSecs_)
            PostMessageA(dialog_, WM_CLOSE, 0, 0);
        return true;
    case kKeepInFrontTimer: {
        if (topMost_)
            return true;
        // Windows the process opened after the dialog (a handler's message box) stay in front.
        HWND front = GetForegroundWindow();
        if (front && front != dialog_ && IsWindowOfProcess(front, GetCurrentProcessId()) &&
            earlier_.Contains(front))
            SetForegroundWindow(dialog_);
        return true;
    }
    default:
        return false;
    }
}

int SetupCaption(HWND dialog, bool ownLook, bool classic, bool topMost, bool grow)
{
    int captionHeight = 0;
    if (ownLook && !classic) {
        captionHeight = GetSystemMetrics(SM_CYSMCAPTION);
    } else {
        SetWindowLongA(dialog, GWL_EXSTYLE, GetWindowLongA(dialog, GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW);
        captionHeight = GetSystemMetrics(SM_CYCAPTION);
    }
    SetWindowPos(dialog, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (grow) {
        RECT r{};
        GetWindowRect(dialog, &r);
        SetWindowPos(dialog, nullptr, 0, 0, r.right - r.left, r.bottom - r.top + captionHeight - 18,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return captionHeight;
}

std::optional<INT_PTR> TQzDialogFrame::Handle(HWND dialog, UINT message, WPARAM wParam, const TLook& look,
                                              bool painted, const std::function<void()>& close)
{
    if (TQzDialogTimers::IsInput(message))
        timers_.InputSeen();
    switch (message) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        if (!look.ownLook || !look.fonts)
            return FALSE;
        if (message == WM_NCACTIVATE)
            active_ = wParam != FALSE;
        PaintOwnCaption(dialog, look.caption, active_, *look.fonts);
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_CLOSE:
        close();
        return TRUE;
    case WM_TIMER: {
        // Never painted by the check timer's first tick: nobody can answer it.
        bool mustClose = false;
        if (!timers_.OnTimer(wParam, painted, mustClose))
            return FALSE;
        if (mustClose)
            close();
        return TRUE;
    }
    case WM_DESTROY:
        timers_.Stop();
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void PaintOwnCaption(HWND dialog, const std::string& text, bool active, const TQzDialogFonts& fonts)
{
    const WindowDc windowDc = WindowDc::WholeWindow(dialog);
    const HDC dc = windowDc.Get();
    if (!dc)
        return;
    RECT window{};
    GetWindowRect(dialog, &window);
    OffsetRect(&window, -window.left, -window.top);
    const int frameX = GetSystemMetrics(SM_CXSIZEFRAME), frameY = GetSystemMetrics(SM_CYSIZEFRAME);
    RECT inner = window;
    InflateRect(&inner, -(frameX - 1), -(frameY - 1));
    RECT band{window.left + frameX, window.top + frameY, window.right - frameX,
              window.top + frameY + GetSystemMetrics(SM_CYSMCAPTION)};
    const RECT fullBand = band;

    std::uint32_t colour = CaptionBandStart(active);
    for (int step = (band.bottom - band.top) / 5; step > 0; --step) {
        colour = CaptionBandStep(colour);
        FillWith(dc, band, colour);
        band.top += 2;
        band.bottom -= 2;
    }
    const COLORREF edge = active ? RGB(64, 64, 64) : RGB(48, 48, 48);
    const COLORREF border = active ? RGB(128, 128, 128) : RGB(96, 96, 96);
    FrameWith(dc, window, edge);
    FrameWith(dc, inner, edge);
    for (const RECT& strip : {RECT{window.left + 1, window.top + 1, window.right - 1, inner.top},
                              RECT{window.left + 1, inner.bottom, window.right - 1, window.bottom - 1},
                              RECT{window.left + 1, inner.top, inner.left, inner.bottom},
                              RECT{inner.right, inner.top, window.right - 1, inner.bottom}})
        FillWith(dc, strip, border);

    SelectedObject font(dc, fonts.Caption());
    SetBkMode(dc, TRANSPARENT);
    RECT textRect = fullBand;
    textRect.left += 4;
    if (active) {
        RECT shadow = textRect;
        OffsetRect(&shadow, 1, 0);
        SetTextColor(dc, RGB(34, 34, 34));
        DrawTextA(dc, text.c_str(), -1, &shadow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SetTextColor(dc, RGB(255, 255, 255));
    } else {
        SetTextColor(dc, RGB(224, 224, 224));
    }
    DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void PresentDialogs(const TQzDialogReport& report, TQzDialogSession& session, const TQzDialogEvents& events,
                    bool firstShow)
{
    const TQuenzelModuleOptions& options = *report.options;
    // The detailed dialog's pages need the rich edit for the whole run.
    LibraryHandle richEdit(LoadLibraryA("RICHED32.DLL"));
    HWND front = GetForegroundWindow();
    session.workArea = WorkAreaOf(front);
    if (BeepsOnShow(firstShow, session.nextDialog)) {
        if (events.beep)
            events.beep();
        else
            MessageBeep(MB_ICONHAND);
    }
    const std::string caption = options.GetCustomizedTexts(mtDialog_Caption);
    const int shown = session.nextDialog;
    for (bool again = true; again;) {
        again = false;
        session.painted = false;
        if (session.nextDialog == ndDetailed) {
            RunDetailedDialog(report, session, events);
        } else if (session.nextDialog == ndClassic) {
            RunClassicDialog(report, session, events);
        } else {
            session.painted = true;
            if (session.nextDialog == ndMessageBox)
                ShowErrorMessageBox(nullptr, report.ShownMessage(), caption);
            session.nextDialog = ndNone;
        }
        if (!session.painted && IsNtFamily())
            ShowErrorMessageBox(nullptr, report.ShownMessage(), caption);
        if (session.terminate && events.terminating) {
            session.terminate = events.terminating(true);
            // A handler that keeps the program running shows the user the dialog again.
            if (!session.terminate) {
                session.nextDialog = shown;
                again = true;
            }
        }
        if (!session.painted)
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, kCannotShowDialog);
    }
    if (front && IsWindow(front))
        SetForegroundWindow(front);
}

void ShowReportDialogs(const TQzDialogReport& report, TQzDialogSession& session,
                       const TQzDialogEvents& events)
{
    session.nextDialog = report.dialogType >= 0 ? report.dialogType : report.options->ExceptionDialogType;
    if (session.nextDialog == ndNone)
        return;
    PresentDialogs(report, session, events, true);
    while (session.nextDialog != ndNone) {
        session.forcedDetailed = true;
        PresentDialogs(report, session, events, false);
    }
    session.forcedDetailed = false;
}

void EndProgramAfterDialogs(const TQzDialogSession& session, TTerminateBtnOperation operation,
                            const std::string& startDirectory, const TProcessEnd& end)
{
    const TQzEndAction action = EndActionAfterDialogs(session.terminate, operation);
    if (action != TQzEndAction::None)
        RestartOrTerminate(action == TQzEndAction::Restart, startDirectory, end);
}

} // namespace crashreport
