#include "labels/Xktcustomglyphlabel.h"

#include "graphics/Bitmap.h"
#include "graphics/WinGeometry.h"
#include "forms/WindowPlacement.h"
#include "roots/PublishedProperties.h"
#include "lists/Xktcont_imageList.h"
#include "draw/Xktutils_text.h"

void TXKTCustomGlyphLabel::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseLabel;
    using G = TXKTCustomGlyphLabel;
    using R = TXKTBaseControl;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishSubObject(table, "Bevel", &G::Bevel);
    XKTPublishSubObject(table, "Font3D", &G::Font3D);
    XKTPublishSubObject(table, "GlyphText", &G::GlyphText);
    XKTPublishText(table, "About", &R::About);
    XKTPublishControl(table, "Align");
    table.Property("AutoSize", &B::AutoSize, &B::SetAutoSize).Default = 1;
    for (const char* name : {"Caption", "Color", "Enabled"})
        XKTPublishControl(table, name);
    table.Reference("FocusControl", &B::FocusControl, &B::SetFocusControl);
    XKTPublishControl(table, "Font");
    table.Reference("ImageList", &R::ImageList, &R::SetImageList).StoredTest = [](const TObject& object) {
        return static_cast<const R&>(object).HasControl();
    };
    table.Property("ImageIndex", &R::ImageIndex, &R::SetImageIndex).Default = 0;
    table.Property("ListIndex", &R::ListIndex, &R::SetListIndex).Default = 0;
    table.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default = 0;
    for (const char* name : {"ParentColor", "ParentFont", "PopupMenu"})
        XKTPublishControl(table, name);
    table.Property("ShowAccelChar", &B::ShowAccelChar, &B::SetShowAccelChar).Default = 1;
    XKTPublishControl(table, "ShowHint");
    XKTPublishControl(table, "ParentShowHint");
    table
        .Property("Transparent", &TXKTBaseGraphicControl::Transparent,
                  &TXKTBaseGraphicControl::SetTransparent)
        .Default = 1;
    XKTPublishControl(table, "Visible");
}

TXKTCustomGlyphLabel::TXKTCustomGlyphLabel(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseLabel(owner, parent, std::move(name)), font3D_(std::make_unique<TXKT3DCaption>()),
      bevel_(std::make_unique<TXKTBevel>()), layout_(std::make_unique<TXKTGlyphTextLayout>())
{
    font3D_->OnChange = [this](TObject& sender) { FontChange(&sender); };
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    layout_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTCustomGlyphLabel::~TXKTCustomGlyphLabel()
{
    font3D_->OnChange = nullptr;
    bevel_->OnChange = nullptr;
    layout_->OnChange = nullptr;
}

RECT TXKTCustomGlyphLabel::GlyphRect() const
{
    TXKTCustomImageList* list = ImageList();
    if (list == nullptr || IMLEmpty())
        return {};
    const RECT item = list->ItemRect(ListIndex(), ImageIndex());
    return {0, 0, item.right - item.left, item.bottom - item.top};
}

HPALETTE TXKTCustomGlyphLabel::GetPalette() const
{
    TXKTCustomImageList* list = ImageList();
    return list != nullptr && !IMLEmpty() ? list->Palette(ListIndex()) : nullptr;
}

void TXKTCustomGlyphLabel::CorrectBounds()
{
    if (!AutoSize() || Loading())
        return;
    RECT text = ClientRect();
    XKTDrawTextCalc(GetLabelText(), font3D_.get(), text, Font(), MultiLine(), ShowAccelChar(), 0, 0);
    const TXKTSize size = XKTGlyphLabelSize(text.right - text.left, text.bottom - text.top,
                                            ToTRect(GlyphRect()), layout_->AlignText2Glyph(),
                                            layout_->Spacing(), layout_->OffsetX(), layout_->OffsetY());
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TXKTCustomGlyphLabel::Paint()
{
    if (DrawGuard() || Loading())
        return;
    struct Guard {
        TXKTCustomGlyphLabel& label;
        ~Guard() { label.SetDrawGuard(false); }
    } guard{*this};
    SetDrawGuard(true);
    TCanvas& canvas = Canvas();
    if (!Transparent())
        FillControl();
    RECT rect = ClientRect();
    rect.left += StatusBarGap();
    if (bevel_->BevelExtend() > 0)
        rect = ToRECT(
            bevel_->PaintBevel(canvas, ToTRect(rect), bevel_->BorderColor() == Color() || Transparent()));
    TBitmap glyph;
    TBitmap* picture = nullptr;
    if (!IMLEmpty()) {
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &glyph);
        picture = &glyph;
    }
    canvas.Brush().SetColor(Color());
    canvas.SetFont(Font());
    const TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
    // The picture's transparent colour is left out on an opaque label too.
    XKTDrawTextAndGlyph(canvas, GetLabelText(), font3D_.get(), rect, picture, nullptr, *layout_, MultiLine(),
                        ShowAccelChar(), true, styles, 0);
}
