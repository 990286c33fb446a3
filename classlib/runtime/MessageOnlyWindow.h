#pragma once

// Message-only windows: hidden windows that only receive messages (timer
// ticks, socket notices, calls posted from other threads), bound to a handler
// through the layer's one window procedure. Destroying the object destroys the
// window first, so no message reaches an owner that is going away.

#include "runtime/WindowBinding.h"

#include <functional>

class TMessageOnlyWindow : public TWindowBinding {
public:
    // Handles a message, setting the result; false leaves it to the system.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    // A window of that class; throws when Windows refuses it.
    TMessageOnlyWindow(const wchar_t* className, Handler handler);
    ~TMessageOnlyWindow() override;

    HWND Handle() const { return BoundWindow(); }

protected:
    LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Handler handler_;
};
