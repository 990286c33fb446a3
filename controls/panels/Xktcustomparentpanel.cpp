/*
 * Keeps the panel's background in a bitmap, copies it out when the panel fills itself or a child
 * asks for it, and hands over to the base class whenever there is no bitmap. CreateBack alone
 * decides between building and freeing; the size, move, change and load handlers all lead to it.
 * The drawing and mapping methods then test background_ for null, so freeing it is enough to
 * switch the panel back to inherited behaviour. CM_XKTBACKCHANGED carries a change down to the
 * children.
 */
#include "panels/Xktcustomparentpanel.h"

#include "windowing/Screen.h"
#include "graphics/ScreenMetrics.h"
#include "graphics/WinGeometry.h"
#include "lists/Xktcont_imageList.h"
#include "common/ControlSetMessages.h"
#include "app/Xktclass.h"
#include "common/Xktprocs.h"

namespace {

// Palettes are realised only where the display needs them.
std::uint16_t PaletteFlag()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    const bool autoRealize =
        application != nullptr && (application->Options & XKTOption(aoAutoRealizePalette)) != 0;
    const std::optional<TScreenMetrics> screen = ScreenMetrics();
    const int bits = screen ? screen->bitsPerPixel : 24;
    // The && binds before the ?:, so 0 needs both the option and a display of at most 8 bits. With
    // the option on, 8 bits give 0 and 24 bits give 0x1000. Unknown screen metrics count as 24.
    return autoRealize && bits <= 8 ? 0 : 0x1000;
}

} // namespace

TXKTCustomParentPanel::TXKTCustomParentPanel(TComponent* owner, TWinControl* parent, std::string name,
                                             int left, int top)
    : TXKTCustomBevelPanel(owner, parent, std::move(name), left, top)
{
}

bool TXKTCustomParentPanel::ValidImage() const
{
    TXKTCustomImageList* list = ImageList();
    return list != nullptr && list->IsValidItem(ListIndex(), ImageIndex());
}

TBitmap* TXKTCustomParentPanel::PrepareBack(bool full)
{
    if (!background_)
        background_ = std::make_unique<TBitmap>();
    // Shrinking keeps the bitmap: at 200 x 100, a client area of 150 x 80 returns null and one of
    // 220 x 80 goes on to resize. Null tells CreateBack to leave the pixels as they are.
    if (!full &&
        XKTRectinRect(ToTRect(ClientRect()), TRect{0, 0, background_->Width(), background_->Height()}))
        return nullptr;
    background_->SetSize(Width(), Height());
    return background_.get();
}

void TXKTCustomParentPanel::CreateBack(bool full)
{
    if ((!ValidImage() && !Transparent()) || (Transparent() && !(BackFX().Enabled() && PassBackFX()))) {
        FreeBack();
        return;
    }
    TBitmap* bitmap = PrepareBack(full);
    if (bitmap == nullptr)
        return;
    const RECT whole{0, 0, bitmap->Width(), bitmap->Height()};
    ImageList()->ClipDraw(bitmap->Canvas(), whole, static_cast<std::uint16_t>(0x20 | PaletteFlag()), 0,
                          clNone, ListIndex(), ImageIndex());
}

void TXKTCustomParentPanel::RecreateWnd()
{
    TXKTCustomBevelPanel::RecreateWnd();
    // Loaded() does the first full build, so none is made here while properties are still
    // streaming in.
    if (!Loading())
        CreateBack(true);
}

bool TXKTCustomParentPanel::CheckOptimized()
{
    return background_ != nullptr || BackBitmapCheck();
}

void TXKTCustomParentPanel::FillControl()
{
    // CheckOptimized can be true while BackDrawArea still refuses, as it does during loading; the
    // base fill then takes over.
    if (CheckOptimized() && BackDrawArea(Canvas(), ClientRect(), TPoint{}, 0))
        return;
    TXKTCustomBevelPanel::FillControl();
}

bool TXKTCustomParentPanel::GetEmpty() const
{
    return TXKTCustomBevelPanel::GetEmpty() && !ValidImage();
}

void TXKTCustomParentPanel::GetIMLChange(TObject* sender)
{
    GetChange(sender);
    Broadcast(CM_XKTBACKCHANGED);
}

HPALETTE TXKTCustomParentPanel::GetPalette() const
{
    return ValidImage() ? ImageList()->Palette(ListIndex()) : nullptr;
}

void TXKTCustomParentPanel::GetChange(TObject* sender)
{
    if (Loading())
        return;
    CreateBack(true);
    // The sender's address tells a bevel change from the rest. The frame may alter the client
    // area, so the children are realigned after the window has been renewed.
    if (sender == &Bevel()) {
        Bevel().SetWindowBorderSupport(true);
        if (Bevel().GetRecreateWnd())
            RecreateWnd();
        Realign();
    }
    Invalidate();
}

void TXKTCustomParentPanel::Loaded()
{
    TXKTCustomBevelPanel::Loaded();
    CreateBack(true);
    Broadcast(CM_XKTBACKCHANGED);
}

void TXKTCustomParentPanel::Notification(TComponent& component, TOperation operation)
{
    // Tested before the base class handles the removal, so the answer does not depend on what the
    // base does with its list pointer.
    const bool listGoes = operation == TOperation::opRemove && &component == ImageList();
    TXKTCustomBevelPanel::Notification(component, operation);
    if (listGoes) {
        SetImageList(nullptr);
        if (!Destroying())
            CreateBack(true);
    }
}

void TXKTCustomParentPanel::Paint()
{
    if (Loading())
        return;
    FillControl();
    if (!GetEmpty())
        Bevel().PaintBevel(Canvas(), ToTRect(ClientRect()), true);
    else if (Designing())
        DrawDashedFrame();
}

bool TXKTCustomParentPanel::BackBitmapCheck()
{
    return background_ != nullptr || TXKTCustomBevelPanel::BackBitmapCheck();
}

TBitmap* TXKTCustomParentPanel::BackBitmap()
{
    return background_ ? background_.get() : TXKTCustomBevelPanel::BackBitmap();
}

TPoint TXKTCustomParentPanel::BackMapPoint(TPoint point)
{
    return background_ ? point : TXKTCustomBevelPanel::BackMapPoint(point);
}

bool TXKTCustomParentPanel::BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned flags)
{
    if (Loading())
        return false;
    if (!background_)
        return TXKTCustomBevelPanel::BackDrawArea(canvas, rect, offset, flags);
    RECT target = rect;
    TPoint source{rect.left + offset.X, rect.top + offset.Y};
    const RECT client = ClientRect();
    // A request for the whole client area is cut to the clip rectangle, and its offset is dropped
    // because bitmap and client share an origin: clip (10,10)-(60,40) is copied from the same
    // place.
    if (EqualRect(&rect, &client) != FALSE) {
        target = canvas.ClipRect();
        source = TPoint{target.left, target.top};
    }
    if (HPALETTE palette = quickDraw_ ? nullptr : background_->Palette()) {
        SelectPalette(canvas.Handle(), palette, FALSE);
        RealizePalette(canvas.Handle());
    }
    const RECT from{source.X, source.Y, source.X + (target.right - target.left),
                    source.Y + (target.bottom - target.top)};
    canvas.CopyRect(target, background_->Canvas(), from);
    return true;
}

LRESULT TXKTCustomParentPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // Growth beyond the bitmap rebuilds it; loading is left to Loaded().
        if (!Loading())
            CreateBack(false);
        break;
    case WM_MOVE:
        if (PassBackFX()) {
            // The bitmap is rebuilt before the broadcast, so children that respond by copying from
            // it get the new pixels.
            CreateBack(true);
            Broadcast(CM_XKTBACKCHANGED);
        }
        break;
    case CM_XKTBACKCHANGED:
        if (PassBackFX())
            CreateBack(true);
        break;
    default:
        break;
    }
    return TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
}
