/*
 * Refreshes the application's theme support in answer to window messages, then passes the message
 * to the base.
 */
#include "app/Xktxpthememanager.h"

#include "app/Xktclass.h"

void TXKTXPThemeManager::WndProc(TXKTMessage& message)
{
    // The application object may not exist yet: the manager is made before it.
    if (TXKTApplication* application = XKTApplicationOrNull()) {
        if (message.msg == WM_CREATE) {
            application->InitXPSupport();
        } else if (message.msg == WM_THEMECHANGED && !reapplying_ && application->UseXPThemes()) {
            reapplying_ = true;
            try {
                application->SetXPThemeSupport(false);
                application->SetXPThemeSupport(true);
            } catch (...) {
                // Left set after a failure, the flag would make later theme changes be ignored.
                reapplying_ = false;
                throw;
            }
            reapplying_ = false;
        }
    }
    TXKTWndProcComponent::WndProc(message);
}
