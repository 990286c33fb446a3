#include "labels/Xktcustomlabel.h"

#include "graphics/WinGeometry.h"
#include "roots/PublishedProperties.h"
#include "draw/Xktutils_text.h"
#include "support/FlagScope.h"

void TXKTCustomLabel::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseLabel;
    using L = TXKTCustomLabel;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishSubObject(table, "Bevel", &L::Bevel);
    XKTPublishSubObject(table, "FontFX", &L::FontFX);
    XKTPublishText(table, "About", &TXKTBaseControl::About);
    XKTPublishControl(table, "Align");
    table.Enumeration("Alignment", &B::Alignment, &B::SetAlignment, XKTAlignmentNames()).Default = 0;
    table.Property("AutoSize", &B::AutoSize, &B::SetAutoSize).Default = 1;
    for (const char* name : {"Caption", "Color", "Enabled"})
        XKTPublishControl(table, name);
    table.Reference("FocusControl", &B::FocusControl, &B::SetFocusControl);
    XKTPublishControl(table, "Font");
    table.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default = 0;
    XKTPublishSet(table, "Options", &B::Options, &B::SetOptions);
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

TXKTCustomLabel::TXKTCustomLabel(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseLabel(owner, parent, std::move(name)), bevel_(std::make_unique<TXKTBevel>()),
      fontFx_(std::make_unique<TXKTFxCaption>())
{
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    fontFx_->OnChange = [this](TObject& sender) { FontChange(&sender); };
}

TXKTCustomLabel::~TXKTCustomLabel()
{
    bevel_->OnChange = nullptr;
    fontFx_->OnChange = nullptr;
}

bool TXKTCustomLabel::GetEmpty() const
{
    return Transparent() && GetLabelText().empty() && bevel_->BevelExtend() == 0;
}

void TXKTCustomLabel::FontChange(TObject* sender)
{
    if (Loading())
        return;
    // (A change of Font has already cleared ParentFont.)
    const bool fontChanged = sender != fontFx_.get();
    Canvas().SetFont(Font());
    if (fontFx_->Angle() != 0 && !XKTIsTrueTypeFontCheck(Canvas())) {
        if (fontChanged) {
            fontFx_->SetAngle(0);
        } else {
            Font().SetName("Arial"); // comes back here as a change of Font
            return;
        }
    }
    GetChange(nullptr);
}

void TXKTCustomLabel::CorrectBounds()
{
    if (!AutoSize() || Loading())
        return;
    RECT rect = ClientRect();
    XKTDrawTextCalc(GetLabelText(), fontFx_.get(), rect, Font(), MultiLine(), ShowAccelChar(),
                    bevel_->BevelExtend(), static_cast<int>(GetOptionsFlag()));
    SetBounds(Left(), Top(), rect.right + StatusBarGap(), rect.bottom);
}

void TXKTCustomLabel::Paint()
{
    if (painting_ || Loading())
        return;
    if (GetEmpty()) {
        TXKTBaseLabel::Paint();
        return;
    }
    const TFlagScope painting(painting_);
    TCanvas& canvas = Canvas();
    if (!Transparent())
        FillControl();
    RECT rect = ClientRect();
    rect.left += StatusBarGap();
    const std::string text = GetLabelText();
    TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
    RECT clip{};
    const RECT* clipRect = nullptr;
    if (bevel_->BevelExtend() > 0) {
        const bool transparentBevel = bevel_->BorderColor() == Color() || Transparent();
        rect = ToRECT(bevel_->PaintBevel(canvas, ToTRect(rect), transparentBevel));
        styles.Include(TXKTDrawTextStyle::dtClip);
        clip = rect; // the clip region is in device (the parent's) coordinates
        OffsetRect(&clip, Left(), Top());
        clipRect = &clip;
    }
    unsigned flags = 0;
    if (!AutoSize()) {
        if (fontFx_->Angle() > 0) {
            flags |= DT_SINGLELINE;
            if (Alignment() != TXKTAlignment::agTopLeft)
                rect = XKTAlignTextRect(Alignment(), text, fontFx_.get(), rect, Font(), MultiLine(),
                                        ShowAccelChar(), static_cast<int>(flags));
        } else if (!MultiLine()) {
            flags |= DT_SINGLELINE;
        } else if (Alignment() >= TXKTAlignment::agCenterLeft) {
            rect = XKTAlignTextRect(Alignment(), text, fontFx_.get(), rect, Font(), MultiLine(),
                                    ShowAccelChar(), static_cast<int>(flags));
        }
    }
    flags |= GetOptionsFlag() | TXKTALIGNFLAGS[static_cast<int>(Alignment())] | DT_EXPANDTABS | DT_WORDBREAK;
    if (!ShowAccelChar())
        flags |= DT_NOPREFIX;
    canvas.Brush().SetColor(Color());
    canvas.SetFont(Font());
    if (!TwinkleShowing()) {
        if (TwinkleColor() == clNone)
            return;
        canvas.Font().SetColor(TwinkleColor());
    }
    XKTDrawTextExt(canvas, text, fontFx_.get(), rect, static_cast<int>(flags), styles, clipRect);
}
