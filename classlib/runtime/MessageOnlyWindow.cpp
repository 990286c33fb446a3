/*
 * Creates a message-only window and offers its messages to the handler first, then to default
 * processing.
 */
#include "runtime/MessageOnlyWindow.h"

TMessageOnlyWindow::TMessageOnlyWindow(const wchar_t* className, Handler handler)
    : handler_(std::move(handler))
{
    WindowCreation creation;
    creation.className = className;
    creation.parent = HWND_MESSAGE;
    CreateBoundWindow(creation);
}

TMessageOnlyWindow::~TMessageOnlyWindow()
{
    // Done here, while handler_ still exists, for messages sent during destruction.
    DestroyBoundWindow();
}

LRESULT TMessageOnlyWindow::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handler_ && handler_(message, wParam, lParam, result))
        return result;
    return DefaultWindowMessage(message, wParam, lParam);
}
