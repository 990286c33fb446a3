/*
 * Sends a settings object's changes to OnChange; EndUpdate clears the lock before notifying, else
 * Change would stay silent.
 */
#include "common/Xktobject.h"

void TXKTObject::EndUpdate(bool doChange)
{
    updating_ = false;
    if (doChange)
        Change();
}

void TXKTObject::GetChange(TObject*)
{
    Change();
}

std::string TXKTObject::GetSetStr() const
{
    return {};
}

void TXKTObject::Change()
{
    if (!updating_ && OnChange)
        OnChange(*this);
}
