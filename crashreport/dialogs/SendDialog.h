// The send window: a status line, a progress bar and a picture, shown while a report is
// delivered. It is modeless in the delivering thread, whose waiting messages every write pumps.
#pragma once

#include "dialogs/DialogPresenter.h"
#include "delivery/SendWindow.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <memory>
#include <string>

namespace crashreport {

class TQzDialogFonts;

// The private message on which the send window ends itself.
inline constexpr UINT kCloseSendDialogMessage = WM_USER + 1234;

class TQzSendDialog final : public IQzSendWindow {
public:
    // Nothing is shown when `show` is false; every write is then a no-op. `ownLook` paints the
    // caption in the reporter's own look. In the foreground the window is centred and kept in
    // front of this process's earlier windows; in the background it sits in the bottom-right
    // corner of the work area with its tool-window caption.
    TQzSendDialog(bool show, const std::string& caption, bool ownLook = false, bool foreground = true);
    ~TQzSendDialog() override;
    TQzSendDialog(const TQzSendDialog&) = delete;
    TQzSendDialog& operator=(const TQzSendDialog&) = delete;

    void Status(const std::string& text) override;
    void Progress(int percent) override;
    void Close() override;
    bool Shown() const override { return window_ != nullptr; }
    HWND Window() const { return window_; }

    template <class Dialog>
    friend INT_PTR CALLBACK DialogObjectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

private:
    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    // A throw in the window's procedure: the window goes, the delivery goes on without it.
    void Abandon();
    void Initialize(HWND dialog);

    HWND window_ = nullptr;
    std::string caption_;
    bool ownLook_ = false;
    bool foreground_ = true;
    bool focused_ = false;
    bool active_ = true;
    std::unique_ptr<TQzDialogFonts> fonts_;
    BitmapHandle picture_;
    TQzDialogTimers timers_;
};

// The send window for a delivery (TQzSendWindowMaker).
std::unique_ptr<IQzSendWindow> MakeSendDialog(bool show, const std::string& caption, bool ownLook,
                                              bool foreground);

} // namespace crashreport
