#include "common/Xktcustomcomponent.h"

#include "app/Xktclass.h"

bool TXKTCustomComponent::UseXP() const
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return application != nullptr && application->UseXPThemes() && ctlXP_;
}
