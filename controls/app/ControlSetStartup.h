#pragma once

// The control set's one start-up, in order: operating-system flags, binding
// of the visual-styles library, the global theme manager, the global
// container, the application object (with its timer pool and settings
// component). Shut-down runs in reverse. The program makes one before its
// first form and keeps it for its whole run; a test makes one with its own
// seams.

#include "app/OsVersion.h"
#include "app/Xktclass.h"
#include "app/Xktsysin.h"
#include "app/Xktxpstyles.h"
#include "app/Xktxpthememanager.h"

#include <memory>

class TXKTContainer;

struct TXKTStartupSeams {
    const IXKTSystemProbe* probe = nullptr;         // not owned; null: the system
    std::unique_ptr<IXKTStyleLibrary> styleLibrary; // null: "UxTheme.dll"
    std::unique_ptr<IXKTSystemExit> exit;           // null: the system's
    TXKTTimerPool::ClockFactory clock;              // null: the class library's timer service
    const TResources* resources = nullptr;          // not owned; null: the built-in texts
};

class TXKTControlSet {
public:
    explicit TXKTControlSet(TXKTStartupSeams seams = {});
    ~TXKTControlSet();
    TXKTControlSet(const TXKTControlSet&) = delete;
    TXKTControlSet& operator=(const TXKTControlSet&) = delete;

    const IXKTSystemProbe& Probe() const { return *probe_; }
    const TXKTOSFlags& OSFlags() const { return osFlags_; }
    TXKTStyleBinding& Styles() { return *styles_; }
    TXKTXPThemeManager& ThemeManager() { return *themeManager_; }
    TXKTApplication& Application() { return *application_; }
    // The global container with the two global image lists.
    TXKTContainer& Container() const { return *container_; }

private:
    const IXKTSystemProbe* probe_;
    TXKTOSFlags osFlags_;
    std::unique_ptr<TXKTStyleBinding> styles_;
    std::unique_ptr<TXKTXPThemeManager> themeManager_;
    std::unique_ptr<TXKTContainer> container_;
    std::unique_ptr<TXKTApplication> application_;
};

// The set that runs, or null; at most one runs at a time.
const TXKTControlSet* XKTRunningControlSet();
