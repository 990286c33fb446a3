#include "panels/Xktcustompanel.h"

#include "graphics/Bitmap.h"

TXKTCustomPanel::TXKTCustomPanel(TComponent* owner, TWinControl* parent, std::string name, int left, int top,
                                 const wchar_t* systemClass)
    : TXKTCustomControl(owner, parent, std::move(name), left, top, systemClass)
{
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks |
                    csReplicatable);
    SetColor(clBtnFace);
}

bool TXKTCustomPanel::BackBitmapCheck()
{
    if (!Transparent())
        return false;
    IXKTBackSource* source = XKTParentBackSource(*this);
    return source != nullptr && source->BackBitmapCheck();
}

TBitmap* TXKTCustomPanel::BackBitmap()
{
    if (!BackBitmapCheck())
        return nullptr;
    return XKTParentBackSource(*this)->BackBitmap();
}

TPoint TXKTCustomPanel::BackMapPoint(TPoint point)
{
    if (!BackBitmapCheck())
        return point;
    TPoint origin{Left(), Top()};
    if (!XKTParentIsForm(*this))
        origin = XKTParentBackSource(*this)->BackMapPoint(origin);
    return TPoint{origin.X + point.X + XKTBorderHalf(Width(), ClientWidth()),
                  origin.Y + point.Y + XKTBorderHalf(Height(), ClientHeight())};
}

bool TXKTCustomPanel::BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned /*flags*/)
{
    if (Loading() || Destroying())
        return false;
    TBitmap* bitmap = BackBitmap();
    if (bitmap == nullptr)
        return false;
    const TPoint origin = BackMapPoint(offset);
    RECT source = rect;
    OffsetRect(&source, origin.X, origin.Y);
    canvas.CopyRect(rect, bitmap->Canvas(), source);
    return true;
}

LRESULT TXKTCustomPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = TXKTCustomControl::WndProc(message, wParam, lParam);
    if (message == WM_SIZE)
        BackFX().DestroyBuffer();
    return result;
}
