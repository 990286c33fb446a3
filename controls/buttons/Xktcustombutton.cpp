/*
 * An owner-drawn push button with a glyph, caption effects, an optional drop-down menu and
 * repeated clicks. Setters and the OnChange handlers of the glyph, layout and font effects end in
 * Refresh, which only invalidates; the painting happens later in DrawItem, which works out state_
 * afresh from Enabled, the item state and mouseOver_. The glyph comes from a bitmap, an image
 * list, an action or a built-in kind, and glyphKind_ decides which of these may replace it. During
 * loading most glyph updates are held back until Loaded. The repeat timer lives from button down
 * to button up.
 */
#include "buttons/Xktcustombutton.h"

#include "windowing/Action.h"
#include "windowing/ControlMessages.h"
#include "graphics/ImageList.h"
#include "support/Exceptions.h"
#include "persistence/Filer.h"
#include "windowing/Form.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "windowing/Menus.h"
#include "persistence/PropertyTable.h"
#include "windowing/Screen.h"
#include "support/WinHandles.h"
#include "roots/ButtonGlyphMenu.h"
#include "app/Xktclass.h"
#include "common/Xktconst.h"
#include "lists/Xktcont_imageList.h"
#include "buttons/Xktutils_faces.h"
#include "draw/Xktutils_text.h"
#include "roots/PublishedProperties.h"

namespace {

using BS = TXKTButtonState;
using US = TXKTUserButtonStyle;

// Styles for which DrawItem paints the whole client area in Color before the face is drawn.
bool FillsFirst(US style)
{
    return style == US::ubsExplorer || style == US::ubsExplorerColored || style == US::ubsWinXP ||
           style == US::ubsWinXPCombo || style == US::ubsWinXPTool;
}

} // namespace

void TXKTCustomButton::PublishProperties(TPropertyTable& table)
{
    using B = TXKTCustomButton;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishText(table, "About", &B::About).Stored = false;
    table.SubObject("ButtonLayout", &B::ButtonLayoutObject);
    table.SubObject("FontFX", &B::FontFXObject);
    table.Property("HideHint", &B::HideHint, &B::SetHideHint).Default = 1;
    table.Property("UseCaption", &B::UseCaption, &B::SetUseCaption).Default = 1;
    table.Reference("ImageList", &B::ImageList, &B::SetImageList).StoredTest = [](const TObject& object) {
        return static_cast<const B&>(object).HasControl();
    };
    table.Property("ImageIndex", &B::ImageIndex, &B::SetImageIndex).Default = 0;
    table.Property("ListIndex", &B::ListIndex, &B::SetListIndex).Default = 0;
    table.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default = 0;
    table.Property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default = 1;
    table.Property("RepeatedClick", &B::RepeatedClick, &B::SetRepeatedClick).Default = 0;
    table.Property("RepeatingInterval", &B::RepeatingInterval, &B::SetRepeatingInterval).Default = 100;
    table.Property("RepeatingDelay", &B::RepeatingDelay, &B::SetRepeatingDelay).Default = 500;
    table
        .Enumeration("ExtStyle", &B::ExtStyle, &B::SetExtStyle,
                     {"ubsAutoDetect", "ubsWin31", "ubsWin40", "ubsDelphi", "ubsDelphiFlat", "ubsFlat",
                      "ubsFlatUnColored", "ubsNavigator", "ubsExplorer", "ubsExplorerColored",
                      "ubsIntegrated", "ubsWinXP", "ubsWinXPCombo", "ubsWinXPTool"})
        .Default = 0;
    table.Property("Cancel", &B::Cancel, &B::SetCancel).Default = 0;
    table.Property("Caption", &B::Caption, &B::SetCaption);
    // Written to the form only with ParentColor off; otherwise the colour follows the parent.
    table.Property("Color", &B::Color, &B::SetColor).StoredTest = [](const TObject& object) {
        return !static_cast<const B&>(object).ParentColor();
    };
    table.Property("Default", &B::ActiveDefault, &B::SetDefault).Default = 0;
    table.Property("Enabled", &B::Enabled, &B::SetEnabled).Default = 1;
    XKTPublishControl(table, "Font");
    table.Property("ModalResult", &B::ModalResult, &B::SetModalResult).Default = 0;
    table.Property("ParentColor", &B::ParentColor, &B::SetParentColor).Default = 1;
    table.Property("ParentFont", &B::ParentFont, &B::SetParentFont).Default = 0;
    for (const char* name : {"ShowHint", "ParentShowHint", "TabOrder"})
        XKTPublishControl(table, name);
    XKTPublishControl(table, "TabStop").Default = 1;
    table.Property("Visible", &TWinControl::Visible, &TWinControl::SetVisible).Default = 1;
}

TXKTCustomButton::TXKTCustomButton(TComponent* owner, TWinControl* parent, std::string name,
                                   const std::string& caption, int left, int top)
    : TButton(owner, parent, std::move(name), caption, left, top, 75, 25, BS_OWNERDRAW),
      glyph_(std::make_unique<TXKTGlyph>()), layout_(std::make_unique<TXKTButtonLayout>()),
      fontFx_(std::make_unique<TXKTFxCaption>()), images_(*this, [this](TObject*) { GetIMLChange(); })
{
    // All three report to GetChange with themselves as sender, which lets it tell a change of the
    // font effects from the other two.
    glyph_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    layout_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    fontFx_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    SetColor(clWindow);
    SetParentColor(true);
}

TXKTCustomButton::~TXKTCustomButton()
{
    // The timer callback and the three handlers capture this button, so they are cut before any
    // member goes. The menu belongs to someone else and must forget the button too.
    FreeTimer();
    glyph_->OnChange = nullptr;
    layout_->OnChange = nullptr;
    fontFx_->OnChange = nullptr;
    if (dropDownMenu_ != nullptr)
        dropDownMenu_->RemoveFreeNotification(*this);
}

void TXKTCustomButton::Refresh()
{
    // Without a window there is nothing to repaint, and asking for Handle could create one. The
    // background is not erased, which avoids flicker.
    if (HandleAllocated())
        InvalidateRect(Handle(), nullptr, FALSE);
}

void TXKTCustomButton::GetChange(TObject* sender)
{
    if (Loading())
        return;
    // A null sender stands for a change of Font itself, sent by the cmFontChanged case in WndProc.
    const bool fontChange = sender == nullptr || sender == fontFx_.get();
    if (fontChange && fontFx_->Angle() != 0) {
        const WindowDc dc(nullptr);
        TCanvas screen;
        screen.SetHandle(dc.Get());
        screen.SetFont(Font());
        const bool trueType = XKTIsTrueTypeFontCheck(screen);
        // The canvas must let go of the screen DC before dc releases it.
        screen.SetHandle(nullptr);
        if (!trueType) {
            // Rotated text needs a TrueType font, and whichever side changed last decides what
            // gives way. A new font that is not TrueType resets the angle to 0; a new angle on
            // such a font switches the font to Arial.
            if (sender == nullptr) {
                fontFx_->SetAngle(0);
            } else {
                Font().SetName("Arial"); // comes back here as a change of Font
                return;
            }
        }
    }
    Refresh();
}

void TXKTCustomButton::GetIMLChange()
{
    // A built-in glyph is not overwritten by changes of the image list.
    if (glyphKind_ != TXKTGlyphKind::gkCustom)
        return;
    if (IMLEmpty()) {
        glyph_->SetGlyph(nullptr);
    } else {
        TBitmap image;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &image);
        glyph_->SetGlyph(&image);
    }
    Refresh();
}

void TXKTCustomButton::SetGlyph(TBitmap* bitmap)
{
    // A bitmap set directly replaces the image list as the source, so later list changes do not
    // overwrite it. The list is dropped first, so that whatever its change callback does to the
    // glyph is replaced by the new bitmap.
    if (!Loading() && ImageList() != nullptr)
        images_.SetList(nullptr);
    glyph_->SetGlyph(bitmap);
    Refresh();
}

void TXKTCustomButton::ActionChange(TAction& action, bool checkDefaults)
{
    TButton::ActionChange(action, checkDefaults);
    if (glyphKind_ != TXKTGlyphKind::gkCustom)
        return;
    TCustomImageList* images = action.ActionList() != nullptr ? action.ActionList()->Images() : nullptr;
    const int index = action.ImageIndex();
    // A list of 5 pictures accepts indexes 0 to 4; -1 or 5 leads to the branch that clears the
    // glyph.
    if (images != nullptr && index >= 0 && index < images->Count()) {
        // Redone at every change, so that the glyph follows the action's picture.
        TBitmap picture;
        XKTActionGlyph(*images, index, picture);
        glyph_->SetGlyph(&picture);
        Refresh();
    } else if (!action.Loading()) {
        // An action still loading may not have its list or index yet, so the present glyph stays
        // until it has.
        glyph_->SetGlyph(nullptr);
        Refresh();
    }
}

void TXKTCustomButton::SetNumGlyphs(int value)
{
    if (value == glyph_->NumGlyphs())
        return;
    glyph_->SetNumGlyphs(value);
    Refresh();
}

void TXKTCustomButton::SetGlyphKind(TXKTGlyphKind value)
{
    if (value == glyphKind_)
        return;
    // The emptied glyph is the signal for DrawItem to fetch the built-in picture at the next
    // paint. During loading a glyph that was already read is kept.
    if (!Loading())
        glyph_->SetGlyph(nullptr);
    glyphKind_ = value;
    if (Loading())
        return;
    if (value != TXKTGlyphKind::gkCustom)
        Refresh();
    else
        GetIMLChange();
}

void TXKTCustomButton::RequestDefaultGlyph()
{
    // Built-in pictures count as a single glyph, whatever NumGlyphs was set before.
    glyph_->SetNumGlyphs(1);
    TBitmap image;
    XKTGetGlyphKind(&image, glyphKind_);
    glyph_->SetGlyph(&image);
    Refresh();
}

void TXKTCustomButton::SetMultiLine(bool value)
{
    if (value == multiLine_)
        return;
    multiLine_ = value;
    Refresh();
}

void TXKTCustomButton::SetUseCaption(bool value)
{
    if (value == useCaption_)
        return;
    useCaption_ = value;
    Refresh();
}

void TXKTCustomButton::SetExtStyle(TXKTUserButtonStyle value)
{
    if (value == extStyle_)
        return;
    extStyle_ = value;
    // Only these three styles use the explorer glyph style; ubsExplorerColored and the XP styles
    // take the standard one.
    const bool explorer =
        value == US::ubsFlatUnColored || value == US::ubsNavigator || value == US::ubsExplorer;
    glyph_->SetStyle(explorer ? TXKTGlyphStyle::gsExplorer : TXKTGlyphStyle::gsStandard);
    Refresh();
}

void TXKTCustomButton::SetDropDown(TPopupMenu* menu)
{
    if (menu == dropDownMenu_)
        return;
    // The free notification has to follow the pointer: Notification clears dropDownMenu_ when the
    // menu is destroyed first, and the old menu must stop reporting here.
    if (dropDownMenu_ != nullptr)
        dropDownMenu_->RemoveFreeNotification(*this);
    dropDownMenu_ = menu;
    if (menu != nullptr)
        menu->FreeNotification(*this);
}

void TXKTCustomButton::SetButtonStyle(bool activeDefault)
{
    if (activeDefault == activeDefault_)
        return;
    activeDefault_ = activeDefault;
    Refresh();
}

void TXKTCustomButton::Click()
{
    if (dropDownMenu_ == nullptr || dropDownOpen_) {
        TButton::Click();
        return;
    }
    // With a menu, the handler is called directly and the menu follows, so the rest of
    // TButton::Click is left out. A click arriving while the menu is open takes the ordinary path
    // above.
    if (OnClick)
        OnClick();
    DropDown();
}

void TXKTCustomButton::DropDown()
{
    if (dropDownMenu_ == nullptr || dropDownOpen_)
        return;
    if (!activeDefault_)
        ::SetFocus(Handle());
    // The pressed look is painted at once by UpdateWindow, because Popup does not return until the
    // menu has closed.
    SendMessageW(Handle(), BM_SETSTATE, 1, 0);
    UpdateWindow(Handle());
    dropDownOpen_ = true;
    // The destructor restores the button on every way out, including an exception from OnDropDown
    // or Popup. It uses the button and its handle, so both must still exist when the menu closes.
    struct Closed {
        TXKTCustomButton& button;
        ~Closed()
        {
            XKTDropMenuClicks(button.Handle());
            button.dropDownOpen_ = false;
            button.state_ = BS::bsUp;
            SendMessageW(button.Handle(), BM_SETSTATE, 0, 0);
        }
    } closed{*this};
    if (OnDropDown)
        OnDropDown(this);
    POINT at = XKTDropDownPoint(Width(), Height(), dropDownIndent_, dropDownRight_);
    ::ClientToScreen(Handle(), &at);
    dropDownMenu_->Popup(at.x, at.y, Handle());
}

void TXKTCustomButton::ExecuteRepeatedClick()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    // Ticks count only with the pointer over this window. The timer keeps running elsewhere, so
    // clicks resume when the pointer returns with the button still held.
    if (WindowFromPoint(cursor) == Handle())
        DoRepeatedClick();
}

void TXKTCustomButton::DoRepeatedClick()
{
    // The timer starts with the delay and is switched to the interval at its first counted tick:
    // with the defaults, 500 and then 100.
    if (TXKTTimerItem* timer = XKTApplication().GetTimer(repeatTimer_))
        timer->SetInterval(repeatingInterval_);
    Click();
}

void TXKTCustomButton::FreeTimer()
{
    if (repeatTimer_ == 0)
        return;
    // The application may already be gone when a button is destroyed late; then only the number is
    // cleared.
    if (TXKTApplication* application = XKTApplicationOrNull())
        if (TXKTTimerItem* timer = application->GetTimer(repeatTimer_)) {
            timer->OnTimer = nullptr;
            timer->SetEnabled(false);
            application->RemoveTimer(repeatTimer_);
        }
    repeatTimer_ = 0;
}

void TXKTCustomButton::SetVisible(bool visible)
{
    // A hidden window may get no mouse-leave or button-up message, so hovering and repeating are
    // ended here.
    if (!visible) {
        mouseOver_ = false;
        FreeTimer();
    }
    TButton::SetVisible(visible);
}

void TXKTCustomButton::MouseEnter()
{
    if (Designing())
        return;
    // The inherited enter handling runs only from the up state, but hovering is recorded in any
    // case.
    if (state_ == BS::bsUp)
        TButton::MouseEnter();
    mouseOver_ = true;
    Refresh();
}

void TXKTCustomButton::MouseLeave()
{
    if (Designing())
        return;
    if (OnMouseExit)
        OnMouseExit();
    TButton::MouseLeave();
    if (mouseOver_) {
        mouseOver_ = false;
        state_ = BS::bsUp;
        Refresh();
    }
    if (hideHint_)
        Screen().CancelHint();
}

LRESULT TXKTCustomButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Windows sends this in place of the second button-down of a quick pair. Treating it as a
    // press lets fast clicking start the repeat timer as well.
    case WM_LBUTTONDBLCLK:
        return WndProc(WM_LBUTTONDOWN, wParam, lParam);
    case WM_LBUTTONDOWN: {
        const LRESULT result = TButton::WndProc(message, wParam, lParam);
        if (repeatedClick_ && repeatTimer_ == 0) {
            repeatTimer_ = XKTApplication().AddTimer(repeatingDelay_,
                                                     [this](TXKTTimerPool&) { ExecuteRepeatedClick(); });
            // Thrown with repeatTimer_ at 0, so FreeTimer has nothing to do afterwards and the
            // next press tries again.
            if (repeatTimer_ == 0)
                throw EOutOfResources(XKTConstText(IDS_NOTIMERS));
            if (TXKTTimerItem* timer = XKTApplication().GetTimer(repeatTimer_))
                timer->SetEnabled(true);
        }
        return result;
    }
    case WM_LBUTTONUP: {
        const LRESULT result = TButton::WndProc(message, wParam, lParam);
        if (repeatedClick_)
            FreeTimer();
        return result;
    }
    case cmEnabledChanged:
    case CM_XKTTHEMECHANGED: {
        // The theme message is handled here alone and answered with 0; the change of Enabled goes
        // to the base class before the repaint.
        const LRESULT result = message == cmEnabledChanged ? TButton::WndProc(message, wParam, lParam) : 0;
        Refresh();
        return result;
    }
    case cmFontChanged: {
        const LRESULT result = TButton::WndProc(message, wParam, lParam);
        GetChange(nullptr);
        return result;
    }
    default:
        return TButton::WndProc(message, wParam, lParam);
    }
}

bool TXKTCustomButton::DrawItem(DRAWITEMSTRUCT& item)
{
    if (item.CtlType != ODT_BUTTON)
        return false;
    // Nothing is painted in this pass. RequestDefaultGlyph sets the picture and invalidates the
    // button, and the paint that follows draws it.
    if (glyphKind_ != TXKTGlyphKind::gkCustom && glyph_->Bitmap().Empty()) {
        RequestDefaultGlyph();
        return true;
    }
    canvas_.SetHandle(item.hDC);
    // The DC belongs to the sender of the draw message, so the canvas gives it up on every exit,
    // also by exception.
    struct Release {
        TCanvas& canvas;
        ~Release() { canvas.SetHandle(nullptr); }
    } release{canvas_};
    RECT rect{0, 0, ClientWidth(), ClientHeight()};
    // Disabled wins over pressed and pressed over hovering: a held button under the pointer is
    // drawn down, not hovering.
    if (!Enabled())
        state_ = BS::bsDisabledUp;
    else if (item.itemState & ODS_SELECTED)
        state_ = BS::bsDown;
    else if (mouseOver_)
        state_ = BS::bsMouseOver;
    else
        state_ = BS::bsUp;
    // The bits add up: a default button with focus and the pointer over it gives 1 + 2 + 0x20 +
    // 0x40 = 0x63.
    std::uint16_t flags = 1;
    if (activeDefault_)
        flags |= 2;
    if (item.itemState & ODS_FOCUS)
        flags |= 0x20;
    if (mouseOver_)
        flags |= 0x40;
    if (FillsFirst(extStyle_)) {
        canvas_.Brush().SetColor(Color());
        canvas_.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas_.FillRect(rect);
    }
    XKTDrawBtnFaceExt(this, canvas_, mouseOver_, rect, extStyle_, state_, flags, Color());
    const TXKTApplication* application = XKTApplicationOrNull();
    // With themes in use the combo style gets no caption or glyph from here.
    if (!(extStyle_ == US::ubsWinXPCombo && application != nullptr && application->UseXPThemes())) {
        canvas_.SetFont(Font());
        DrawCaptionAndGlyph(canvas_, rect, 0);
    }
    return true;
}

void TXKTCustomButton::DrawCaptionAndGlyph(TCanvas& canvas, const RECT& rect, int flags)
{
    TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
    styles.Include(TXKTDrawTextStyle::dt3DDisabled);
    glyph_->DrawButtonGlyphAndText(canvas, GetCaption(), fontFx_.get(), rect, state_, *layout_, styles,
                                   multiLine_, flags);
}

void TXKTCustomButton::Loaded()
{
    TButton::Loaded();
    // The picture is fetched once here, when the list and both indexes have been read, whatever
    // order the form held them in.
    if (images_.IsConnector())
        GetIMLChange();
}

void TXKTCustomButton::Notification(TComponent& component, TOperation operation)
{
    TButton::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (&component == static_cast<TComponent*>(dropDownMenu_))
        dropDownMenu_ = nullptr;
    // Passed on for every removed component; images_ sorts out whether it concerns its list.
    images_.Removed(component);
}

void TXKTCustomButton::DefineProperties(TFiler& filer)
{
    TButton::DefineProperties(filer);
    filer.DefineProperty(
        "Internal", [this](TReader& reader) { images_.ReadIdent(reader.ReadIdent()); },
        [this](TWriter& writer) { writer.WriteIdent(images_.Ident()); }, images_.Global());
    // A glyph of its own or of a built-in kind: one from an image list comes back with the list.
    XKTDefineGlyphProperty(
        filer, Glyph(), [this](TBitmap* bitmap) { SetGlyph(bitmap); }, IsCustom() && !Glyph().Empty());
    // Read only: the style of an older form.
    filer.DefineProperty(
        "Style",
        [this](TReader& reader) {
            const std::string ident = reader.ReadIdent();
            // The position of the name becomes the enum value, so the table must keep the order of
            // TXKTNormalButtonStyle. An unknown name changes nothing.
            for (std::size_t i = 0; i < TXKTNormalBtnStyleString.size(); ++i)
                if (ident == TXKTNormalBtnStyleString[i])
                    SetStyle(static_cast<TXKTNormalButtonStyle>(i));
        },
        {}, false);
}
