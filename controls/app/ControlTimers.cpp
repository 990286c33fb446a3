#include "app/ControlTimers.h"

#include "app/Xktclass.h"

XKTTimerService& XKTControlTimers::Get()
{
    if (service_ != nullptr)
        return *service_;
    if (TXKTApplication* application = XKTApplicationOrNull()) {
        TXKTTimerIdents& idents = application->TimerIdents();
        if (poolIdents_ != &idents) {
            poolTimers_.emplace(idents);
            poolIdents_ = &idents;
        }
        return *poolTimers_;
    }
    return ownTimers_;
}
