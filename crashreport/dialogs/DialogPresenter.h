// The error dialog presenter and the services its dialogs share: the session of one report's
// dialogs, the pipeline's steps they reach, the timers (paint check, auto-close, keep in
// front), caption setup and own caption painting, and the end of the program after them.
#pragma once

#include "system/ProcessRestart.h"
#include "system/ProcessWindows.h"
#include "base/ModuleOptions.h"
#include "dialogs/DialogRules.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace crashreport {

class TQzDialogFonts;
struct TQzDetailedReport;

// The module whose resources hold the dialogs' templates (the one holding this code).
HMODULE DialogResourceModule();

// What the dialogs show of one report.
struct TQzDialogReport {
    const TQuenzelModuleOptions* options = nullptr; // the report's options (not owned)
    int dialogType = -1;                            // the first dialog (-1: the options' type)
    std::string message;                            // the exception's message
    std::string customMessage;                      // shown instead when not empty
    int reportsInRun = 1;                           // this one counted
    bool duplicate = false;
    const TQzDetailedReport* details = nullptr; // the detailed dialog's pages (not owned)

    const std::string& ShownMessage() const { return customMessage.empty() ? message : customMessage; }
};

// The steps of the pipeline the dialogs reach; each may be left empty.
struct TQzDialogEvents {
    // The action event atTerminating with the terminate flag as Execute; returns Execute as
    // the handlers left it (empty: unchanged).
    std::function<bool(bool execute)> terminating;
    // The custom button's click event; returns CloseDialog.
    std::function<bool()> customButtonClick;
    // A section the dialogs add to the report (the how-to-reproduce text, index 7).
    std::function<void(const std::string& header, const std::string& text, int index)> addSection;
    // A valid e-mail address the user entered (the pipeline puts it into the report's item 3.3).
    std::function<void(const std::string& address)> emailChanged;
    // The INI value [User] Email of "QuenzelLog.ini": read and written.
    std::function<std::string()> readEmail;
    std::function<void(const std::string& address)> writeEmail;
    // The error beep of a report's first show (empty: the system's).
    std::function<void()> beep;
};

// The state the dialogs of one report share with the presenter and the pipeline.
struct TQzDialogSession {
    int nextDialog = ndNone; // TQzNextDialog; 0 once a dialog closed
    bool painted = false;    // the dialog got its first paint message
    bool terminate = false;  // the user (or ForceApplicationTermination) chose to end
    bool userSend = false;   // the user's send choice (set by the pipeline first)
    bool userScreenshot = false;
    bool userCopy = false;
    bool forcedDetailed = false; // the detailed dialog comes from the classic dialog's link
    std::string email;           // the user's e-mail
    std::string howToReproduce;
    RECT workArea{}; // of the monitor of the window in front before the dialogs
};

inline constexpr char kCannotShowDialog[] = "Cannot show the DialogBox window.";

// Shows the report's dialogs, modally in the calling thread (whose messages and timers the
// dialog's loop keeps dispatching), starting with the dialog type of the options and going on
// while a dialog asks for another; nothing for edtNone. A dialog that could not be painted is
// replaced by a message box and leaves the last error eeShowError "Cannot show the DialogBox
// window.". Returns with session.terminate set when the user chose to end the program (and
// atTerminating let it).
void ShowReportDialogs(const TQzDialogReport& report, TQzDialogSession& session,
                       const TQzDialogEvents& events);

// One run of the presenter: the dialog of session.nextDialog, and the ones a handler of
// atTerminating asks to see again.
void PresentDialogs(const TQzDialogReport& report, TQzDialogSession& session, const TQzDialogEvents& events,
                    bool firstShow);

// After the dialogs: with the terminate flag, restarts the program with its own command line
// (TerminateBtnOperation tbRestart) and ends this process with exit code 1, without the
// host's own shutdown. Returns when the program goes on.
void EndProgramAfterDialogs(const TQzDialogSession& session, TTerminateBtnOperation operation,
                            const std::string& startDirectory, const TProcessEnd& end = SystemProcessEnd());

// The message box of type 1 and of a dialog that could not be shown.
void ShowErrorMessageBox(HWND owner, const std::string& text, const std::string& caption);

// The work area of the monitor that holds the window (the desktop's when none).
RECT WorkAreaOf(HWND window);
// Moves the window to the middle of the work area.
void CenterOnWorkArea(HWND window, const RECT& workArea);

// The check (id 1), auto-close (id 2) and keep-in-front (id 3) timers of a dialog.
class TQzDialogTimers {
public:
    enum : UINT_PTR { kCheckTimer = 1, kAutoCloseTimer = 2, kKeepInFrontTimer = 3 };

    // Takes this process's windows as they are now: only they are kept behind the dialog.
    void Start(HWND dialog, int autoCloseSecs, bool topMost);
    void Stop();
    // Any input restarts the auto-close count.
    void InputSeen() { autoCloseCount_ = 0; }
    static bool IsInput(UINT message);

    // The check timer: true when the dialog was not painted and must close. The
    // auto-close timer sends the window-close message. False for other ids.
    bool OnTimer(UINT_PTR id, bool painted, bool& mustClose);

private:
    HWND dialog_ = nullptr;
    int autoCloseSecs_ = 0;
    int autoCloseCount_ = 0;
    bool topMost_ = false;
    TWindowList earlier_;
};

// Caption setup: the tool-window style goes (always in the classic dialog, otherwise unless
// the caption is own-drawn), top-most mode is applied, and with `grow` the window grows by
// the caption's height beyond 18 pixels. Returns the caption height used.
int SetupCaption(HWND dialog, bool ownLook, bool classic, bool topMost, bool grow);
// Own caption painting (non-client paint and activation with the own look and feel).
void PaintOwnCaption(HWND dialog, const std::string& text, bool active, const TQzDialogFonts& fonts);

// The caption, timer and close handling the report's modal dialogs share: their timers and the
// own caption's active state.
class TQzDialogFrame {
public:
    // The caption as the dialog shows it now: its text, in the reporter's own look or the
    // system's, with the dialog's fonts once made.
    struct TLook {
        const std::string& caption;
        bool ownLook = false;
        const TQzDialogFonts* fonts = nullptr;
    };

    TQzDialogTimers& Timers() { return timers_; }

    // Input restarts the auto-close count. The own caption is painted on non-client paint and
    // activation. The close box, the auto-close timer and the check timer of a dialog never
    // painted close the dialog through `close`. The timers stop when the window goes. None: the
    // dialog handles the message (input and WM_DESTROY go on to it as well).
    std::optional<INT_PTR> Handle(HWND dialog, UINT message, WPARAM wParam, const TLook& look, bool painted,
                                  const std::function<void()>& close);

private:
    TQzDialogTimers timers_;
    bool active_ = true;
};

// The procedure of a dialog run by an object of type Dialog, which comes as WM_INITDIALOG's
// parameter and answers Handle(dialog, message, wParam, lParam). Nothing may leave a dialog
// procedure: after a throw the object's Abandon() runs and the dialog ends as with OK.
template <class Dialog>
INT_PTR CALLBACK DialogObjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<Dialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (!self)
        return FALSE;
    try {
        return self->Handle(dialog, message, wParam, lParam);
    } catch (...) {
        self->Abandon();
        EndDialog(dialog, IDOK);
        return TRUE;
    }
}

} // namespace crashreport
