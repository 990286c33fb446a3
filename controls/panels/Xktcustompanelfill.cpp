#include "panels/Xktcustompanelfill.h"

#include "windowing/ControlMessages.h"
#include "graphics/WinGeometry.h"
#include "lists/Xktcont_imageList.h"
#include "common/ControlSetMessages.h"
#include "roots/PublishedProperties.h"
#include "draw/Xktutils_text.h"

void TXKTCustomPanelFill::PublishProperties(TPropertyTable& table)
{
    using C = TXKTCustomControl;
    using F = TXKTCustomPanelFill;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishText(table, "About", &C::About);
    XKTPublishControl(table, "Align");
    table.Enumeration("Alignment", &F::Alignment, &F::SetAlignment, XKTAlignmentNames()).Default =
        static_cast<int>(TXKTAlignment::agCenter);
    XKTPublishSubObject(table, "Bevel", &TXKTCustomBevelPanel::Bevel);
    XKTPublishControl(table, "Caption");
    XKTPublishControl(table, "Color");
    XKTPublishCtl3D(table, "Ctl3D");
    XKTPublishControl(table, "Enabled");
    XKTPublishSubObject(table, "FillObject", &F::FillObject);
    XKTPublishControl(table, "Font");
    XKTPublishSubObject(table, "FontFX", &F::FontFX);
    for (const char* name : {"ParentColor", "ParentFont", "PopupMenu", "ShowHint"})
        XKTPublishControl(table, name);
    table.Property("TabStop", &C::TabStop, &C::SetTabStop).Default = 0;
    table.Property("Transparent", &C::Transparent, &C::SetTransparent).Default = 0;
    table.Property("TransparentBorder", &F::TransparentBorder, &F::SetTransparentBorder).Default = 0;
    XKTPublishControl(table, "Visible");
}

TXKTCustomPanelFill::TXKTCustomPanelFill(TComponent* owner, TWinControl* parent, std::string name, int left,
                                         int top)
    : TXKTCustomParentPanel(owner, parent, std::move(name), left, top),
      fill_(std::make_unique<TXKTFillObject>()), fontFx_(std::make_unique<TXKTFxCaption>())
{
    fill_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    fontFx_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTCustomPanelFill::~TXKTCustomPanelFill()
{
    fontFx_->OnChange = nullptr;
    fill_->OnChange = nullptr;
}

void TXKTCustomPanelFill::CreateBack(bool full)
{
    if (Loading() || Destroying() || !fill_)
        return;
    if ((fill_->GetEmpty() && !Transparent()) || (Transparent() && !(BackFX().Enabled() && PassBackFX()))) {
        FreeBack();
        return;
    }
    const bool gradient = fill_->Style() == TXKTFillStyle::sfGradient;
    TBitmap* bitmap = PrepareBack(full || gradient);
    if (bitmap == nullptr)
        return;
    fill_->FillCanvas(bitmap->Canvas(), RECT{0, 0, bitmap->Width(), bitmap->Height()}, Color());
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    BackFX().Draw(*bitmap);
}

void TXKTCustomPanelFill::DrawCaption(const RECT& rect, TXKTAlignment alignment)
{
    TCanvas& canvas = Canvas();
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.SetFont(Font());
    const int rtl = 0;
    RECT area = rect;
    const std::string caption = Caption();
    if (fontFx_->Angle() != 0 && alignment != TXKTAlignment::agTopLeft)
        area = XKTAlignTextRect(alignment, caption, fontFx_.get(), rect, Font(), false, false, rtl);
    TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
    styles.Include(TXKTDrawTextStyle::dtClip);
    const int format = rtl | TXKTALIGNFLAGS[static_cast<std::size_t>(alignment)] | 0x860;
    XKTDrawTextExt(canvas, caption, fontFx_.get(), area, format, styles, nullptr);
}

void TXKTCustomPanelFill::Paint()
{
    if (Loading())
        return;
    FillControl();
    if (!GetEmpty()) {
        RECT area = ClientRect();
        if (!Flat() || Focused() || MouseAbove())
            area = ToRECT(Bevel().PaintBevel(Canvas(), ToTRect(area), transparentBorder_));
        DrawCaption(area, alignment_);
    } else if (Designing()) {
        DrawDashedFrame();
    }
}

void TXKTCustomPanelFill::GetChange(TObject* sender)
{
    TXKTCustomParentPanel::GetChange(sender);
    if (!fill_ || !fontFx_)
        return;
    if (sender == fontFx_.get()) {
        Canvas().SetFont(Font());
        if (fontFx_->Angle() != 0 && !XKTIsTrueTypeFontCheck(Canvas()))
            Font().SetName("Arial");
        Broadcast(cmFontChanged);
        return;
    }
    if (Loading())
        return;
    if (sender == fill_.get() || sender == &BackFX()) {
        CreateBack(true);
        Broadcast(CM_XKTBACKCHANGED);
    } else if (sender == &Bevel()) {
        Broadcast(cmColorChanged);
    }
}

void TXKTCustomPanelFill::GetIMLChange(TObject* /*sender*/)
{
    if (!ValidImage())
        fill_->SetListBitmap(TBitmap());
    else {
        TBitmap item;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &item);
        fill_->SetListBitmap(item);
    }
    GetChange(fill_.get());
}

bool TXKTCustomPanelFill::GetEmpty() const
{
    return TXKTCustomParentPanel::GetEmpty() && Caption().empty() && fill_->GetEmpty();
}

void TXKTCustomPanelFill::SetAlignment(TXKTAlignment value)
{
    alignment_ = value;
    GetChange(nullptr);
}

void TXKTCustomPanelFill::SetTransparentBorder(bool value)
{
    transparentBorder_ = value;
    Invalidate();
}

void TXKTCustomPanelFill::Loaded()
{
    TXKTCustomParentPanel::Loaded();
}

void TXKTCustomPanelFill::Resized()
{
    TXKTCustomParentPanel::Resized();
    if (fill_->Style() == TXKTFillStyle::sfGradient)
        Broadcast(cmColorChanged);
}

LRESULT TXKTCustomPanelFill::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case cmEnabledChanged: {
        const LRESULT result = TXKTCustomParentPanel::WndProc(message, wParam, lParam);
        GetChange(nullptr);
        return result;
    }
    case cmFontChanged: {
        const LRESULT result = TXKTCustomParentPanel::WndProc(message, wParam, lParam);
        SetParentFont(false);
        GetChange(fontFx_.get());
        return result;
    }
    case cmTextChanged: {
        const LRESULT result = TXKTCustomParentPanel::WndProc(message, wParam, lParam);
        GetChange(nullptr);
        return result;
    }
    default:
        return TXKTCustomParentPanel::WndProc(message, wParam, lParam);
    }
}
