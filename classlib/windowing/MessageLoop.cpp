#include "windowing/MessageLoop.h"

#include "runtime/ExceptionSink.h"
#include "windowing/Form.h"

void DispatchThreadMessage(MSG& message)
{
    if (message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
        HWND top = GetAncestor(message.hwnd ? message.hwnd : GetActiveWindow(), GA_ROOT);
        if (TForm* form = TForm::FromWindow(top)) {
            const bool handled = CatchAtBoundary(TBoundary::WindowProcedure, true,
                                                 [&] { return form->PreTranslateMessage(message); });
            if (handled)
                return;
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool DispatchWaitingMessages(std::size_t limit)
{
    MSG message;
    for (std::size_t taken = 0; taken < limit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++taken) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        DispatchThreadMessage(message);
    }
    return true;
}
