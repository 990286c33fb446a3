/*
 * Passes the 3-D look down the control tree: a change is stored, announced to the owner and
 * broadcast to its children, which then ask their parent for the value.
 */
#include "roots/Ctl3DSource.h"

#include "windowing/ControlMessages.h"
#include "windowing/WinControl.h"

std::optional<bool> XKTParentCtl3D(const TControl& control)
{
    const TWinControl* parent = control.Parent();
    if (parent == nullptr)
        return std::nullopt;
    const auto* source = dynamic_cast<const IXKTCtl3DSource*>(parent);
    return source == nullptr || source->Ctl3D();
}

void TXKTCtl3D::Set(bool value)
{
    // Cleared first, so a parent's later change no longer overrides the value set here.
    parentCtl3D_ = false;
    Apply(value);
}

void TXKTCtl3D::SetFollowsParent(bool value)
{
    parentCtl3D_ = value;
    if (value)
        owner_.Perform(cmParentCtl3DChanged, 0, 0);
}

void TXKTCtl3D::TakeParentsQuietly()
{
    value_ = XKTParentCtl3D(owner_).value_or(value_);
}

void TXKTCtl3D::ParentChanged()
{
    if (const std::optional<bool> parent = XKTParentCtl3D(owner_); parentCtl3D_ && parent)
        Apply(*parent);
}

void TXKTCtl3D::Apply(bool value)
{
    if (value == value_)
        return;
    // Stored before the messages go out, because children answering the broadcast read it back
    // through the parent.
    value_ = value;
    owner_.Perform(cmCtl3DChanged, 0, 0);
    owner_.Broadcast(cmParentCtl3DChanged);
}
