#include "statusbar/Xktstatusbar.h"

#include "windowing/Application.h"
#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "windowing/Form.h"
#include "graphics/GraphicsObjects.h"
#include "persistence/PropertyTable.h"
#include "roots/PublishedProperties.h"
#include "graphics/WinGeometry.h"
#include "statusbar/Xktstatusbar_panelLayout.h"
#include "app/ThemeData.h"
#include "app/Xktclass.h"
#include "common/Xktctrl.h"
#include "labels/Xktcustomglyphlabel.h"
#include "labels/Xktcustomlabel.h"
#include "labels/Xktinformationlabel.h"
#include "draw/Xktutils_text.h"

#include <commctrl.h>

#include <utility>
#include <vector>

namespace {

constexpr int kGripWidth = 13;
const std::vector<std::string> kAlignmentNames{"agTopLeft",    "agTopCenter",    "agTopRight",
                                               "agCenterLeft", "agCenter",       "agCenterRight",
                                               "agBottomLeft", "agBottomCenter", "agBottomRight"};

// The common controls' bar classes are registered before the first bar.
const wchar_t* StatusBarClass()
{
    static const bool registered = [] {
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    static_cast<void>(registered);
    return STATUSCLASSNAMEW;
}

void DefineBarPanelId(TFiler& filer, std::int32_t& id)
{
    filer.DefineProperty(
        "BarPanelId", [&id](TReader& reader) { id = static_cast<std::int32_t>(reader.ReadInteger()); },
        [&id](TWriter& writer) { writer.WriteInteger(id); }, true);
}
constexpr TColor kWhite = static_cast<TColor>(0xFFFFFF);
// Single line, expand tabs, no prefix.
constexpr int kTextFormat = 0x860;

} // namespace

// Containers.

void TXKTStatusCustomPanel::PublishProperties(TPropertyTable& table)
{
    table.Property("Color", &TXKTStatusCustomPanel::Color, &TXKTStatusCustomPanel::SetColor).Default =
        clBtnFace;
    table.Property("ParentColor", &TXKTStatusCustomPanel::ParentColor, &TXKTStatusCustomPanel::SetParentColor)
        .Default = 0;
}

void TXKTStatusCustomPanel::DefineProperties(TFiler& filer)
{
    TXKTCustomPanel::DefineProperties(filer);
    DefineBarPanelId(filer, barPanelId_);
}

void TXKTStatusCustomPanel::Loaded()
{
    TXKTCustomPanel::Loaded();
    auto* bar = dynamic_cast<TXKTStatusBar*>(Parent());
    if (bar == nullptr)
        return;
    for (int i = 0; i < bar->Panels().Count(); ++i) {
        TXKTStatusPanel& item = bar->Panels().Items(i);
        if (item.BarPanelId() != barPanelId_ || item.panel_ == this)
            continue;
        if (TXKTStatusCustomPanel* old = std::exchange(item.panel_, nullptr)) {
            old->RemoveFreeNotification(*bar);
            if (TComponent* owner = old->Owner())
                owner->DestroyComponent(*old);
        }
        item.panel_ = this;
        FreeNotification(*bar);
        return;
    }
}

// Panels.

void TXKTStatusPanel::PublishProperties(TPropertyTable& table)
{
    table
        .Enumeration("Alignment", &TXKTStatusPanel::Alignment, &TXKTStatusPanel::SetAlignment,
                     kAlignmentNames)
        .Default = 0;
    table.SubObject("Bevel", &TXKTStatusPanel::BevelObject);
    table
        .Enumeration("Style", &TXKTStatusPanel::Style, &TXKTStatusPanel::SetStyle,
                     {"spText", "spOwnerDraw", "spPanel"})
        .Default = 0;
    table.Property("Text", &TXKTStatusPanel::Text, &TXKTStatusPanel::SetText);
    table.Property("Size", &TXKTStatusPanel::Size, &TXKTStatusPanel::SetSize).Default = 50;
    table.Property("Left", &TXKTStatusPanel::Left, &TXKTStatusPanel::SetLeft).Default = 3;
    table.SubObject("Font", &TXKTStatusPanel::FontObject);
    table.SubObject("Font3D", &TXKTStatusPanel::Font3DObject);
}

TXKTStatusPanel::TXKTStatusPanel()
    : bevel_(std::make_unique<TXKTBevel>()), font_(std::make_unique<TFont>()),
      font3D_(std::make_unique<TXKT3DCaption>())
{
    bevel_->SetMode(TXKTBevelMode::bmStandard);
    bevel_->OnChange = [this](TObject&) { Changed(false); };
    font3D_->OnChange = [this](TObject&) { Changed(false); };
}

TXKTStatusPanel::~TXKTStatusPanel()
{
    bevel_->OnChange = nullptr;
    font3D_->OnChange = nullptr;
    if (panel_ != nullptr) {
        if (TXKTStatusBar* bar = Bar())
            panel_->RemoveFreeNotification(*bar);
        if (TComponent* owner = panel_->Owner())
            owner->DestroyComponent(*std::exchange(panel_, nullptr));
    }
}

TXKTStatusBar* TXKTStatusPanel::Bar() const
{
    const auto* panels = dynamic_cast<const TXKTStatusPanels*>(Collection());
    return panels != nullptr ? &panels->Bar() : nullptr;
}

void TXKTStatusPanel::SetAlignment(TXKTAlignment value)
{
    alignment_ = value;
    Changed(false);
}

void TXKTStatusPanel::SetBevel(const TXKTBevel& value)
{
    bevel_->Assign(&value);
    Changed(false);
}

void TXKTStatusPanel::SetText(const std::string& value)
{
    text_ = value;
    Changed(false);
}

void TXKTStatusPanel::SetSize(std::int32_t value)
{
    size_ = value;
    Changed(true);
}

void TXKTStatusPanel::SetLeft(std::int32_t value)
{
    left_ = value;
    Changed(true);
}

void TXKTStatusPanel::SetFont(const TFont& value)
{
    font_->Assign(value);
    Changed(false);
}

void TXKTStatusPanel::SetFont3D(const TXKT3DCaption& value)
{
    font3D_->Assign(&value);
    Changed(false);
}

void TXKTStatusPanel::SetStyle(TXKTStatusPanelStyle value)
{
    if (value == style_)
        return;
    style_ = value;
    if (TXKTStatusBar* bar = Bar())
        bar->PanelStyleChanged(*this);
    Changed(false);
}

void TXKTStatusPanel::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TXKTStatusPanel*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    bevel_->Assign(other->bevel_.get());
    size_ = other->size_;
    left_ = other->left_;
    SetStyle(other->style_);
    text_ = other->text_;
    alignment_ = other->alignment_;
    font_->Assign(*other->font_);
    font3D_->Assign(other->font3D_.get());
    Changed(true);
}

void TXKTStatusPanel::DefineProperties(TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    DefineBarPanelId(filer, barPanelId_);
}

TXKTStatusPanels::TXKTStatusPanels(TXKTStatusBar& bar)
    : TOwnedCollection(&bar, TCollection::ItemsOf<TXKTStatusPanel>()), bar_(bar)
{
}

void TXKTStatusPanels::Update(TCollectionItem* item)
{
    if (item != nullptr)
        bar_.UpdatePanel(item->Index());
    else
        bar_.Invalidate();
}

// The bar.

void TXKTStatusBar::PublishProperties(TPropertyTable& table)
{
    table.SubObject("Panels", &TXKTStatusBar::PanelsObject);
    table.Property("SimplePanel", &TXKTStatusBar::SimplePanel, &TXKTStatusBar::SetSimplePanel).Default = 0;
    table.Property("SimpleText", &TXKTStatusBar::SimpleText, &TXKTStatusBar::SetSimpleText);
    table.Enumeration("Alignment", &TXKTStatusBar::Alignment, &TXKTStatusBar::SetAlignment, kAlignmentNames)
        .Default = 0;
    table.SubObject("Font3D", &TXKTStatusBar::Font3DObject);
    table.Property("SizeGrip", &TXKTStatusBar::SizeGrip, &TXKTStatusBar::SetSizeGrip).Default = 1;
    table.Property("OldStyle", &TXKTStatusBar::OldStyle, &TXKTStatusBar::SetOldStyle).Default = 1;
    table
        .Property("AutoSizeLastPanel", &TXKTStatusBar::AutoSizeLastPanel,
                  &TXKTStatusBar::SetAutoSizeLastPanel)
        .Default = 1;
    table.Property("ControlGap", &TXKTStatusBar::ControlGap, &TXKTStatusBar::SetControlGap).Default = 3;
    table.SubObject("Bevel", &TXKTStatusBar::BevelObject);
    // The usual ones of a windowed control; the alignment before the bounds
    // it would change.
    XKTPublishControl(table, "Align").Default = static_cast<int>(TAlign::alBottom);
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishControl(table, "Color").StoredTest = [](const TObject& object) {
        const auto& bar = static_cast<const TXKTStatusBar&>(object);
        return !bar.ParentColor() && bar.Color() != clBtnFace;
    };
    for (const char* name :
         {"Enabled", "Font", "Hint", "ParentColor", "ParentFont", "PopupMenu", "ShowHint", "Visible"})
        XKTPublishControl(table, name);
}

TXKTStatusBar::TXKTStatusBar(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTCustomStatusBar(owner, parent, std::move(name), 0, 0, StatusBarClass()),
      panels_(std::make_unique<TXKTStatusPanels>(*this)), font3D_(std::make_unique<TXKT3DCaption>())
{
    SetControlStyle(csCaptureMouse | csClickEvents | csOpaque | csDoubleClicks);
    font3D_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    SetColor(clBtnFace);
    RecreateWnd();
    SetHeight(19);
    SetAlign(TAlign::alBottom);
}

TXKTStatusBar::~TXKTStatusBar()
{
    font3D_->OnChange = nullptr;
    font3D_.reset();
    panels_.reset();
}

void TXKTStatusBar::Relayout()
{
    Realign();
    Invalidate();
}

void TXKTStatusBar::SetSimplePanel(bool value)
{
    if (value == simplePanel_)
        return;
    simplePanel_ = value;
    Relayout();
}

void TXKTStatusBar::SetSimpleText(const std::string& value)
{
    if (value == simpleText_)
        return;
    simpleText_ = value;
    Invalidate();
}

void TXKTStatusBar::SetAlignment(TXKTAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    Relayout();
}

void TXKTStatusBar::SetSizeGrip(bool value)
{
    if (value == sizeGrip_)
        return;
    sizeGrip_ = value;
    RecreateWnd();
    Invalidate();
}

void TXKTStatusBar::SetOldStyle(bool value)
{
    if (value == oldStyle_)
        return;
    oldStyle_ = value;
    if (oldStyle_ && Designing())
        Application().ShowMessage("Switching to OldStyle is not recommended. It's only implemented for being "
                                  "compatible to our old XKTStatusBar!");
    Relayout();
}

void TXKTStatusBar::SetAutoSizeLastPanel(bool value)
{
    if (value == autoSizeLastPanel_)
        return;
    autoSizeLastPanel_ = value;
    Relayout();
}

void TXKTStatusBar::SetControlGap(std::int32_t value)
{
    if (value == controlGap_)
        return;
    controlGap_ = value;
    for (TControl* child : Controls())
        if (child->Is<TXKTInformationLabel>() || child->Is<TXKTCustomLabel>() ||
            child->Is<TXKTCustomGlyphLabel>())
            static_cast<TXKTBaseLabel*>(child)->CorrectBounds();
    Relayout();
}

int TXKTStatusBar::FormatOf(TXKTAlignment alignment) const
{
    return TXKTALIGNFLAGS[static_cast<std::size_t>(alignment)] | kTextFormat;
}

bool TXKTStatusBar::OwnerMaximised() const
{
    const auto* form = dynamic_cast<const TForm*>(Owner());
    return form != nullptr && form->HandleAllocated() && IsZoomed(form->Handle());
}

void TXKTStatusBar::WindowStyles(DWORD& style, DWORD& exStyle) const
{
    TXKTCustomStatusBar::WindowStyles(style, exStyle);
    style &= ~static_cast<DWORD>(SBARS_SIZEGRIP | CCS_TOP);
    style |= sizeGrip_ ? SBARS_SIZEGRIP : CCS_TOP;
}

void TXKTStatusBar::AlignControls(RECT space)
{
    if (sizeGrip_)
        space.right -= 12;
    TXKTCustomStatusBar::AlignControls(space);
}

void TXKTStatusBar::DrawSizeGrip(const RECT& area)
{
    TCanvas& canvas = Canvas();
    const int x = area.right;
    const int y = area.bottom;
    const TXKTApplication* application = XKTApplicationOrNull();
    const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
    if (UseXP() && styles != nullptr && styles->DrawThemeBackground != nullptr) {
        TXKTThemeData theme(*styles, Handle(), L"STATUS");
        const RECT grip{x - 19, area.top, x, y - 1};
        if (theme.Get() != nullptr)
            styles->DrawThemeBackground(theme.Get(), canvas.Handle(), 3, 1, &grip, nullptr);
        return;
    }
    CanvasStateSaver saved(canvas);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect({x - kGripWidth, y - kGripWidth, x, y});
    const auto line = [&](TColor color, int width, POINT from, POINT to) {
        canvas.Pen().SetColor(color);
        canvas.Pen().SetWidth(width);
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    };
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    for (int i = 0; i < 3; ++i) {
        line(clBtnShadow, 2, {x - 2, y - 12 + 4 * i}, {x - 12 + 4 * i, y - 2});
        line(kWhite, 1, {x - 2, y - 13 + 4 * i}, {x - 14 + 4 * i, y - 1});
        line(Color(), 1, {x - 1, y - 11 + 4 * i}, {x - 11 + 4 * i, y - 1});
    }
    if (BevelExt() >= 1) {
        canvas.Pen().SetWidth(1);
        canvas.Pen().SetColor(clBtnFace);
        canvas.Polyline({{x - 1, y - 13}, {x - 1, y - 1}, {x - 14, y - 1}});
        canvas.SetPixel(x - 1, y - 1, clBtnFace);
    }
}

void TXKTStatusBar::PaintPanelContent(int index, const RECT& rect)
{
    TXKTStatusPanel& panel = panels_->Items(index);
    TCanvas& canvas = Canvas();
    const RECT inner = ToRECT(panel.Bevel().PaintBevel(canvas, ToTRect(rect), false));
    canvas.SetFont(panel.Font());
    TXKTDrawTextStyles styles{TXKTDrawTextStyle::dtClip};
    styles.Include(Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled);
    switch (panel.Style()) {
    case TXKTStatusPanelStyle::spText:
        XKTDrawTextExt(canvas, panel.Text(), &panel.Font3D(), inner, FormatOf(panel.Alignment()), styles,
                       nullptr);
        break;
    case TXKTStatusPanelStyle::spOwnerDraw:
        if (OnOwnerDrawPanel)
            OnOwnerDrawPanel(*this, index, inner, canvas);
        break;
    case TXKTStatusPanelStyle::spPanel:
        if (TXKTStatusCustomPanel* custom = panel.CustomPanel()) {
            const bool last = index + 1 == panels_->Count();
            custom->SetBounds(inner.left, inner.top, inner.right - inner.left - (last ? kGripWidth : 0),
                              inner.bottom - inner.top);
            custom->Show();
        }
        break;
    }
}

void TXKTStatusBar::Paint()
{
    // Nothing raised while painting leaves the bar.
    try {
        FillControl();
        TCanvas& canvas = Canvas();
        Bevel().PaintBevel(canvas, ToTRect(ClientRect()), Transparent());
        RECT r = ClientRect();
        if (oldStyle_ && sizeGrip_) {
            DrawSizeGrip(r);
            r.right -= kGripWidth;
        }
        InflateRect(&r, -1, -1);
        panelStart_ = r;
        if (simplePanel_) {
            canvas.SetFont(Font());
            TXKTDrawTextStyles styles{TXKTDrawTextStyle::dtClip};
            styles.Include(Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled);
            XKTDrawTextExt(canvas, simpleText_, font3D_.get(), r, FormatOf(alignment_), styles, nullptr);
            return;
        }
        if (oldStyle_)
            return;
        std::vector<TXKTStatusPanelSpan> spans;
        for (int i = 0; i < panels_->Count(); ++i)
            spans.push_back({panels_->Items(i).Left(), panels_->Items(i).Size()});
        const std::vector<TRect> rects = XKTStatusPanelRects(ToTRect(r), spans, autoSizeLastPanel_);
        for (int i = 0; i < panels_->Count(); ++i)
            PaintPanelContent(i, ToRECT(rects[static_cast<std::size_t>(i)]));
        if (sizeGrip_ && !OwnerMaximised())
            DrawSizeGrip(r);
    } catch (...) {
    }
}

void TXKTStatusBar::UpdatePanel(int index)
{
    if (oldStyle_ || index < 0 || index >= panels_->Count())
        return;
    if (index + 1 == panels_->Count()) {
        Invalidate();
        return;
    }
    std::vector<TXKTStatusPanelSpan> spans;
    for (int i = 0; i <= index; ++i)
        spans.push_back({panels_->Items(i).Left(), panels_->Items(i).Size()});
    const RECT rect = ToRECT(XKTStatusPanelRects(ToTRect(panelStart_), spans, false).back());
    TXKTStatusPanel& panel = panels_->Items(index);
    if (panel.Style() == TXKTStatusPanelStyle::spText) {
        TCanvas& canvas = Canvas();
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(ToRECT(panel.Bevel().ClientRect(ToTRect(rect))));
    }
    PaintPanelContent(index, rect);
}

void TXKTStatusBar::PanelStyleChanged(TXKTStatusPanel& panel)
{
    if (panel.Style() != TXKTStatusPanelStyle::spPanel) {
        if (TXKTStatusCustomPanel* custom = std::exchange(panel.panel_, nullptr)) {
            custom->RemoveFreeNotification(*this);
            if (TComponent* owner = custom->Owner())
                owner->DestroyComponent(*custom);
        }
        return;
    }
    if (panel.panel_ != nullptr || (Owner() != nullptr && Owner()->Loading()))
        return;
    TComponent& owner = Owner() != nullptr ? *Owner() : static_cast<TComponent&>(*this);
    // Named, so that a form file keeps it.
    auto& custom = TComponent::Create<TXKTStatusCustomPanel>(
        owner, this, XKTUniqueName(TXKTStatusCustomPanel::Class.ClassName(), &owner));
    custom.Hide();
    const int id = static_cast<int>(Controls().size()) + 1;
    custom.SetBarPanelId(id);
    panel.SetBarPanelId(id);
    panel.panel_ = &custom;
    custom.FreeNotification(*this);
}

void TXKTStatusBar::Notification(TComponent& component, TOperation operation)
{
    TXKTCustomStatusBar::Notification(component, operation);
    if (operation != TOperation::opRemove || !panels_)
        return;
    for (int i = 0; i < panels_->Count(); ++i) {
        TXKTStatusPanel& panel = panels_->Items(i);
        if (panel.panel_ == &component) {
            panel.panel_ = nullptr;
            panel.style_ = TXKTStatusPanelStyle::spText;
        }
    }
}

LRESULT TXKTStatusBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        // Not passed on: the common control would move itself along its parent.
        if (!Loading()) {
            BackFX().DestroyBuffer();
            Realign();
            Invalidate();
        }
        return 0;
    case WM_LBUTTONDOWN: {
        if (oldStyle_ || !OnPanelClick)
            return 0;
        std::vector<TXKTStatusPanelSpan> spans;
        for (int i = 0; i < panels_->Count(); ++i)
            spans.push_back({panels_->Items(i).Left(), panels_->Items(i).Size()});
        const int nr = XKTStatusPanelAt(ToTRect(panelStart_), spans, autoSizeLastPanel_,
                                        static_cast<short>(LOWORD(lParam)));
        if (nr >= 0)
            OnPanelClick(*this, nr);
        return 0;
    }
    default:
        return TXKTCustomStatusBar::WndProc(message, wParam, lParam);
    }
}
