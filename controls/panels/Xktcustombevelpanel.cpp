#include "panels/Xktcustombevelpanel.h"

#include "windowing/ControlMessages.h"
#include "graphics/WinGeometry.h"
#include "common/ControlSetMessages.h"

TXKTCustomBevelPanel::TXKTCustomBevelPanel(TComponent* owner, TWinControl* parent, std::string name, int left,
                                           int top, const wchar_t* systemClass)
    : TXKTCustomPanel(owner, parent, std::move(name), left, top, systemClass),
      bevel_(std::make_unique<TXKTBevel>())
{
    bevel_->SetWindowBorderSupport(true);
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    RecreateWnd();
}

TXKTCustomBevelPanel::~TXKTCustomBevelPanel()
{
    bevel_->OnChange = nullptr;
}

void TXKTCustomBevelPanel::SetBevel(const TXKTBevel& bevel)
{
    bevel_->Assign(&bevel);
    Perform(CM_XKTBEVELCHANGED, 0, 0);
}

RECT TXKTCustomBevelPanel::BeveledRect() const
{
    return ToRECT(bevel_->ClientRect(ToTRect(BevelArea())));
}

void TXKTCustomBevelPanel::GetChange(TObject* sender)
{
    if (Loading())
        return;
    if (sender == bevel_.get()) {
        bevel_->SetWindowBorderSupport(true);
        if (bevel_->GetRecreateWnd())
            RecreateWnd();
        Realign();
    }
    TXKTCustomPanel::GetChange(sender);
}

bool TXKTCustomBevelPanel::GetEmpty() const
{
    return bevel_->BevelExtend() == 0 && bevel_->Mode() != TXKTBevelMode::bmWindows;
}

void TXKTCustomBevelPanel::WindowStyles(DWORD& style, DWORD& exStyle) const
{
    TXKTCustomPanel::WindowStyles(style, exStyle);
    if (bevel_ == nullptr || bevel_->Mode() != TXKTBevelMode::bmWindows)
        return;
    // The system has new-style controls.
    if (Ctl3D())
        exStyle |= WS_EX_CLIENTEDGE;
    else
        style |= WS_BORDER;
    if (UseXP()) {
        exStyle &= ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
        style &= ~static_cast<DWORD>(WS_BORDER);
    }
}

void TXKTCustomBevelPanel::AlignControls(RECT space)
{
    TXKTCustomPanel::AlignControls(ToRECT(bevel_->ClientRect(ToTRect(space))));
}

void TXKTCustomBevelPanel::Paint()
{
    FillControl();
    if (Designing() && GetEmpty())
        DrawDashedFrame();
    else if (Focused() || !Flat() || Designing())
        bevel_->PaintBevel(Canvas(), ToTRect(BevelArea()), Transparent());
    else
        RestoreBorderBack();
}

void TXKTCustomBevelPanel::RestoreBorderFront()
{
    if (bevel_->Mode() == TXKTBevelMode::bmWindows) {
        TXKTCustomPanel::RestoreBorderFront();
        return;
    }
    bevel_->PaintBevel(Canvas(), ToTRect(BevelArea()), true);
}

void TXKTCustomBevelPanel::RestoreBorderBack()
{
    if (Focused() || !Flat() || MouseAbove())
        return;
    if (bevel_->Mode() == TXKTBevelMode::bmWindows) {
        TXKTCustomPanel::RestoreBorderBack();
        return;
    }
    for (const TRect& strip :
         XKTBevelStrips(Width(), Height(), bevel_->BevelExtend(), bevel_->RightBottomExtend()))
        RepBack(ToRECT(strip));
}

void TXKTCustomBevelPanel::DoEnter()
{
    if (!Focused() && Flat())
        RestoreBorderFront();
    TXKTCustomPanel::DoEnter();
}

void TXKTCustomBevelPanel::MouseEnter()
{
    if (!Focused() && Flat() && !Entered())
        RestoreBorderFront();
    TXKTCustomPanel::MouseEnter();
}

LRESULT TXKTCustomBevelPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == cmCtl3DChanged) {
        if (bevel_->Mode() == TXKTBevelMode::bmWindows && !UseXP())
            RecreateWnd();
        return 0;
    }
    return TXKTCustomPanel::WndProc(message, wParam, lParam);
}
