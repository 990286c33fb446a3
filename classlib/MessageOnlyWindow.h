#pragma once

// Message-only windows: hidden windows that only receive messages (timer
// ticks, socket notices, calls posted from other threads). The window class
// belongs to the module of its window procedure and is registered the first
// time a window of it is made.

#include <windows.h>

#include "WinHandles.h"

// Owns a message-only window. Its owner pointer (GWLP_USERDATA) is cleared
// before the window is destroyed, so the window procedure never reaches an
// owner that is going away.
struct MessageOnlyWindowTraits {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle window);
};
using MessageOnlyWindow = UniqueHandle<MessageOnlyWindowTraits>;

// A new window of that class whose GWLP_USERDATA is `owner`; empty when
// Windows refuses the class or the window.
MessageOnlyWindow CreateMessageOnlyWindow(const wchar_t* className, WNDPROC procedure, void* owner);
