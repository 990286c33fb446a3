#include "roots/Xktcontrol.h"

#include "app/Xktclass.h"

TXKTControl::TXKTControl(TComponent* owner, TWinControl* parent, std::string name)
    : TGraphicControl(owner, parent, std::move(name))
{
}

void TXKTControl::SetBounds(int left, int top, int width, int height)
{
    const TRect before{Left(), Top(), Left() + Width(), Top() + Height()};
    TGraphicControl::SetBounds(left, top, width, height);
    const TRect after{Left(), Top(), Left() + Width(), Top() + Height()};
    const TXKTBoundsChangeStates state = XKTBoundsChangeOf(before, after);
    if (!state.Empty() && !Loading())
        BoundsChange(state);
}

void TXKTControl::EndUpdate(bool repaint)
{
    --updateCount_;
    if (updateCount_ == 0 && repaint)
        GetChange(nullptr);
}

void TXKTControl::SetCtlXP(bool value)
{
    if (value == ctlXP_)
        return;
    ctlXP_ = value;
    DoThemeChanged();
}

bool TXKTControl::UseXP() const
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return ControlSupportsXP() && application != nullptr && application->UseXPThemes() && ctlXP_;
}

void TXKTControl::DoThemeChanged()
{
    if (ControlSupportsXP())
        Invalidate();
}

void TXKTControl::GetChange(TObject* /*sender*/)
{
    if (updateCount_ > 0 || Loading())
        return;
    Invalidate();
}

void TXKTControl::BoundsChange(TXKTBoundsChangeStates state)
{
    if (OnBoundsChange)
        OnBoundsChange(*this, state);
}

void TXKTControl::MouseEnter()
{
    if (Enabled())
        TGraphicControl::MouseEnter();
}

void TXKTControl::MouseExit()
{
    if (Enabled())
        TGraphicControl::MouseLeave();
}

void XKTDrawDashedFrame(TCanvas& canvas, int width, int height)
{
    canvas.Pen().SetColor(clBlack);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetStyle(TPenStyle::psDash);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Rectangle(0, 0, width, height);
}

void TXKTControl::FillControl()
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    canvas.FillRect(ClientRect());
}

LRESULT TXKTControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CM_XKTTHEMECHANGED) {
        DoThemeChanged();
        return 0;
    }
    return TGraphicControl::WndProc(message, wParam, lParam);
}
