/*
 * Reports changes through OnChange unless an update is open; changes made meanwhile are not
 * remembered, so EndUpdate's caller says whether to notify.
 */
#include "common/Xktcustomcomponent.h"

TXKTCustomComponent::TXKTCustomComponent(TComponent* owner, std::string name)
    : TComponent(owner, std::move(name))
{
}

void TXKTCustomComponent::EndUpdate(bool doChange)
{
    updating_ = false;
    if (doChange)
        Change();
}

void TXKTCustomComponent::GetChange(TObject*)
{
    Change();
}

void TXKTCustomComponent::SetCtlXP(bool value)
{
    if (ctlXP_ == value)
        return;
    // Stored first, so DoThemeChange already sees the new value.
    ctlXP_ = value;
    DoThemeChange();
}

void TXKTCustomComponent::Change()
{
    if (!updating_ && OnChange)
        OnChange(*this);
}
