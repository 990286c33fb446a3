#include "roots/Xktbasegraphiccontrol.h"

#include "common/ControlSetMessages.h"

TXKTBaseGraphicControl::TXKTBaseGraphicControl(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseControl(owner, parent, std::move(name))
{
    SetControlStyle((ControlStyle() & ~csOpaque) | csReplicatable);
    SetHeight(30);
    SetWidth(30);
}

void TXKTBaseGraphicControl::SetTransparent(bool value)
{
    if (value == transparent_)
        return;
    SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    transparent_ = value;
    Perform(CM_TRANSPARENTCHANGED, 0, 0);
}

void TXKTBaseGraphicControl::DisableTransMode()
{
    transparent_ = false;
    SetControlStyle(ControlStyle() | csOpaque);
}

void TXKTBaseGraphicControl::InvalidateControl()
{
    if (IsUpdating())
        return;
    if (transparent_) {
        Invalidate();
        return;
    }
    Paint();
}

void TXKTBaseGraphicControl::GetChange(TObject* /*sender*/)
{
    InvalidateControl();
}

bool TXKTBaseGraphicControl::CheckOptimized()
{
    if (!transparent_)
        return false;
    IXKTBackSource* source = XKTParentBackSource(*this);
    return source != nullptr && source->BackBitmapCheck();
}

void TXKTBaseGraphicControl::Paint()
{
    if (Designing())
        DrawDashedFrame();
}

LRESULT TXKTBaseGraphicControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CM_TRANSPARENTCHANGED) {
        if (Visible())
            InvalidateControl();
        return 0;
    }
    return TXKTBaseControl::WndProc(message, wParam, lParam);
}
