/*
 * A windowless control that owns a bevel, paints it as its frame and passes the bevel's changes on
 * to GetChange.
 */
#include "roots/Xktgraphiccontrol.h"

#include "graphics/WinGeometry.h"
#include "common/ControlSetMessages.h"

TXKTGraphicControl::TXKTGraphicControl(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseGraphicControl(owner, parent, std::move(name)), bevel_(std::make_unique<TXKTBevel>())
{
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTGraphicControl::~TXKTGraphicControl()
{
    // The handler captures this, so it is unhooked before the bevel is destroyed.
    bevel_->OnChange = nullptr;
}

void TXKTGraphicControl::SetBevel(const TXKTBevel& bevel)
{
    bevel_->Assign(&bevel);
    Perform(CM_XKTBEVELCHANGED, 0, 0);
}

RECT TXKTGraphicControl::BeveledRect() const
{
    return ToRECT(bevel_->ClientRect(TRect{0, 0, ClientWidth(), ClientHeight()}));
}

void TXKTGraphicControl::Paint()
{
    if (Loading())
        return;
    // With nothing to show and a bevel of no width, the base class paints instead.
    if (GetEmpty() && BevelExt() == 0) {
        TXKTBaseGraphicControl::Paint();
        return;
    }
    bevel_->PaintBevel(Canvas(), TRect{0, 0, ClientWidth(), ClientHeight()}, Transparent());
}
