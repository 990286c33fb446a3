// The send window: a status line, a progress bar and a picture, shown while a report is
// delivered. It is modeless in the delivering thread, whose waiting messages every write pumps.
#pragma once

#include <windows.h>

#include <string>

namespace crashreport {

// The private message on which the send window ends itself.
inline constexpr UINT kCloseSendDialogMessage = WM_USER + 1234;

// Translates and dispatches every waiting message of the calling thread; a quit message is
// taken out and not dispatched.
void PumpSendDialogMessages() noexcept;

class TQzSendDialog {
public:
    // Nothing is shown when `show` is false; every write is then a no-op.
    TQzSendDialog(bool show, const std::string& caption);
    ~TQzSendDialog();
    TQzSendDialog(const TQzSendDialog&) = delete;
    TQzSendDialog& operator=(const TQzSendDialog&) = delete;

    void Status(const std::string& text);
    // 0 to 100; more shows a full bar.
    void Progress(int percent);
    void Close();
    HWND Window() const { return window_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    HWND window_ = nullptr;
    std::string caption_;
    bool focused_ = false;
};

} // namespace crashreport
