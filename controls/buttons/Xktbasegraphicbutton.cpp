/*
 * Joins a windowless control to its state engine: mouse events, accelerators and control messages
 * go into the engine, which calls back through the Host methods to repaint, click, open the menu
 * and inform the option group. Most property setters store a value and report it through GetChange
 * or repaint, while those for the menu and the combo part also refresh a flag the engine reads.
 * The picture always ends up in one glyph object, whether it came from a hand-set bitmap, an image
 * list or an action, and glyphFromAction_ marks the last case.
 */
#include "buttons/Xktbasegraphicbutton.h"

#include "text/Accelerator.h"
#include "windowing/Action.h"
#include "text/AnsiText.h"
#include "windowing/ControlMessages.h"
#include "support/Exceptions.h"
#include "persistence/Filer.h"
#include "graphics/ImageList.h"
#include "windowing/Menus.h"
#include "windowing/Screen.h"
#include "lists/Xktcont_imageList.h"
#include "windowing/WinControl.h"
#include "roots/ButtonGlyphMenu.h"
#include "app/Xktclass.h"
#include "common/Xktconst.h"
#include "roots/PublishedProperties.h"
#include "draw/Xktutils_text.h"

#include <algorithm>
#include <array>

using BS = TXKTButtonState;

void TXKTBaseGraphicButton::PublishButtonBase(TPropertyTable& table)
{
    using B = TXKTBaseGraphicButton;
    using R = TXKTBaseControl;
    XKTPublishText(table, "About", &R::About);
    XKTPublishSubObject(table, "ButtonLayout", &B::ButtonLayout);
    XKTPublishControl(table, "Caption");
    XKTPublishControl(table, "Color");
    XKTPublishControl(table, "Enabled");
    table.Property("EnterColor", &B::EnterColor, &B::SetEnterColor).Default = static_cast<TColor>(0x80000009);
    table.Property("EnterColorChange", &B::EnterColorChange, &B::SetEnterColorChange).Default = 0;
    XKTPublishControl(table, "Font");
    XKTPublishSubObject(table, "FontFX", &B::FontFX);
    // HideHint is a plain field without accessors, so it is published through a pair of lambdas
    // that carry it as 0 or 1.
    table
        .Custom(
            "HideHint", TTypeKind::tkEnumeration,
            [](const TObject& object) -> TPropValue {
                return std::int64_t{static_cast<const B&>(object).HideHint};
            },
            [](TObject& object, const TPropValue& value) {
                static_cast<B&>(object).HideHint = TPropertyTable::ValueAs<std::int64_t>(value) != 0;
            },
            {"False", "True"})
        .Default = 1;
    table.Reference("ImageList", &R::ImageList, &R::SetImageList).StoredTest = [](const TObject& object) {
        return static_cast<const R&>(object).HasControl();
    };
    table.Property("ImageIndex", &R::ImageIndex, &R::SetImageIndex).Default = 0;
    table.Property("ListIndex", &R::ListIndex, &R::SetListIndex).Default = 0;
    table.Property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default = 1;
    XKTPublishControl(table, "ParentFont");
    table.Property("RepeatedClick", &B::RepeatedClick, &B::SetRepeatedClick).Default = 0;
    table.Property("RepeatingInterval", &B::RepeatingInterval, &B::SetRepeatingInterval).Default = 100;
    table.Property("RepeatingDelay", &B::RepeatingDelay, &B::SetRepeatingDelay).Default = 500;
    XKTPublishControl(table, "ShowHint");
    XKTPublishControl(table, "ParentShowHint");
    table.Property("UseCaption", &B::UseCaption, &B::SetUseCaption).Default = 1;
    XKTPublishControl(table, "Visible");
    XKTPublishControl(table, "Action");
}

TXKTBaseGraphicButton::TXKTBaseGraphicButton(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseControl(owner, parent, std::move(name)), layout_(std::make_unique<TXKTButtonLayout>()),
      fontFx_(std::make_unique<TXKTFxCaption>()), glyph_(std::make_unique<TXKTGlyph>())
{
    // The engine clicks; the library's own click on release would be a second one.
    SetControlStyle((ControlStyle() & ~(csSetCaption | csClickEvents)) | csCaptureMouse | csOpaque |
                    csDoubleClicks);
    // Edits inside the owned sub-objects come back as changes of the button. A font effect goes
    // through FontChange instead, because a new angle may call for another font.
    layout_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    glyph_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    fontFx_->OnChange = [this](TObject&) { FontChange(false); };
    SetWidth(25);
    SetHeight(25);
}

TXKTBaseGraphicButton::~TXKTBaseGraphicButton()
{
    // Repeating stops while the whole button still exists. The callbacks are then cut, since they
    // capture this and must not run once destruction goes on to the members.
    engine_.EndRepeatedClick();
    layout_->OnChange = nullptr;
    glyph_->OnChange = nullptr;
    fontFx_->OnChange = nullptr;
}

void TXKTBaseGraphicButton::UpdateComboPartActive()
{
    // The combo part needs both a menu and the combo switch, so a change to either has to end here
    // or the engine works with a stale flag.
    engine_.ComboPartActive = dropDownMenu_ != nullptr && dropDownCombo_;
}

void TXKTBaseGraphicButton::SetDropDownMenu(TPopupMenu* menu)
{
    // Setting the same menu again must not touch the registration below.
    if (menu == dropDownMenu_)
        return;
    if (dropDownMenu_)
        dropDownMenu_->RemoveFreeNotification(*this);
    dropDownMenu_ = menu;
    // The menu is not owned. Registering for its removal lets Notification clear the pointer if
    // the menu is destroyed before the button.
    if (menu)
        menu->FreeNotification(*this);
    UpdateComboPartActive();
    if (dropDownCombo_)
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetDropDownCombo(bool value)
{
    if (value == dropDownCombo_)
        return;
    dropDownCombo_ = value;
    // With a combo width of 12, a button 25 wide becomes 37 when the part is switched on and 25
    // again when it is switched off. While loading, the width is left as it is.
    if (!Loading())
        SetWidth(Width() + (value ? engine_.DropDownComboWidth : -engine_.DropDownComboWidth));
    UpdateComboPartActive();
    GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetDropDownComboWidth(std::int32_t value)
{
    if (value == engine_.DropDownComboWidth)
        return;
    // Runs before the field is updated because the old value is subtracted: a button 37 wide whose
    // combo part goes from 12 to 15 becomes 37 + 15 - 12 = 40.
    if (!Loading() && dropDownCombo_)
        SetWidth(Width() + value - engine_.DropDownComboWidth);
    engine_.DropDownComboWidth = value;
    UpdateComboPartActive();
    GetChange(nullptr);
}

namespace {

// Returns true only when the value differs, so the setters below report nothing when a property is
// set to what it already holds.
template <class T>
bool Store(T& field, T value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void TXKTBaseGraphicButton::SetDropDownIndent(std::int32_t value)
{
    if (Store(dropDownIndent_, value))
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetDropDownRight(bool value)
{
    if (Store(dropDownRight_, value))
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetEnterColor(TColor value)
{
    if (Store(enterColor_, value))
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetEnterColorChange(bool value)
{
    if (Store(enterColorChange_, value))
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetMultiLine(bool value)
{
    if (Store(multiLine_, value))
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetUseCaption(bool value)
{
    if (Store(useCaption_, value))
        GetChange(nullptr);
}

void TXKTBaseGraphicButton::SetTransparent(bool value)
{
    if (!Store(transparent_, value))
        return;
    // csOpaque declares that the control covers its whole rectangle. A transparent button has to
    // drop it so that the parent paints what lies behind.
    SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    Invalidate();
}

void TXKTBaseGraphicButton::DefineProperties(TFiler& filer)
{
    TXKTBaseControl::DefineProperties(filer);
    // A hand-set glyph only: one from an image list comes back with the list.
    XKTDefineGlyphProperty(
        filer, Glyph(), [this](TBitmap* bitmap) { SetGlyph(bitmap); }, IsCustom() && !Glyph().Empty());
}

void TXKTBaseGraphicButton::SetGlyph(TBitmap* bitmap)
{
    // The list is unbound before the bitmap is set, not after: GetIMLChange clears the glyph when
    // there is no list image, which could wipe out the new bitmap.
    if (!Loading() && HasIML())
        SetImageList(nullptr);
    glyphFromAction_ = false;
    glyph_->SetGlyph(bitmap);
    Invalidate();
}

void TXKTBaseGraphicButton::ActionChange(TAction& action, bool checkDefaults)
{
    TXKTBaseControl::ActionChange(action, checkDefaults);
    if (!ActionChangeable())
        return;
    TCustomImageList* images = action.ActionList() != nullptr ? action.ActionList()->Images() : nullptr;
    const int index = action.ImageIndex();
    // The index must lie within the list: with 3 images, 0 to 2 are usable, while -1 or 3 counts
    // as having no image.
    if ((Glyph().Empty() || glyphFromAction_) && images != nullptr && index >= 0 && index < images->Count()) {
        TBitmap picture;
        XKTActionGlyph(*images, index, picture);
        glyph_->SetGlyph(&picture);
        glyphFromAction_ = true;
        Invalidate();
    } else if (!action.Loading()) {
        // Skipped while the action is loading, as its list or index may not have been read yet.
        glyph_->SetGlyph(nullptr);
        glyphFromAction_ = false;
        Invalidate();
    }
}

void TXKTBaseGraphicButton::SetNumGlyphs(int value)
{
    if (value == glyph_->NumGlyphs())
        return;
    glyph_->SetNumGlyphs(value);
    Repaint();
}

void TXKTBaseGraphicButton::GetIMLChange(TObject*)
{
    // Drawing here reads only glyph_, so the picture chosen by ListIndex and ImageIndex is put
    // there. With nothing in the list, the glyph is emptied.
    if (IMLEmpty()) {
        glyph_->SetGlyph(nullptr);
    } else {
        TBitmap image;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &image);
        glyph_->SetGlyph(&image);
    }
    Invalidate();
}

void TXKTBaseGraphicButton::Loaded()
{
    TXKTBaseControl::Loaded();
    // Properties can arrive in any order while loading, so the combo flag and the list picture are
    // worked out again once all of them are in.
    UpdateComboPartActive();
    if (HasIML())
        GetIMLChange(nullptr);
}

void TXKTBaseGraphicButton::Notification(TComponent& component, TOperation operation)
{
    TXKTBaseControl::Notification(component, operation);
    if (operation == TOperation::opRemove && &component == dropDownMenu_) {
        // Once the pointer is null, the refresh below also switches the combo part off.
        dropDownMenu_ = nullptr;
        UpdateComboPartActive();
    }
}

bool TXKTBaseGraphicButton::VerifyTransparency(int x, int y) const
{
    return x >= 0 && x <= Width() && y >= 0 && y <= Height();
}

// True only for a transparent button whose parent offers a background source that passes its
// check. HostShowState uses this to choose between painting at once and invalidating.
bool TXKTBaseGraphicButton::CheckOptimized()
{
    if (!transparent_)
        return false;
    IXKTBackSource* source = XKTParentBackSource(*this);
    return source != nullptr && source->BackBitmapCheck();
}

void TXKTBaseGraphicButton::DrawGlyphAndText(TCanvas& canvas, const RECT& rect)
{
    canvas.SetFont(Font());
    const BS state = engine_.State();
    // The range test relies on the declaration order of the states: everything from bsMouseOver to
    // bsDropDownOpen takes the hover colour. It is applied after SetFont, which would otherwise
    // override it.
    if (state >= BS::bsMouseOver && state <= BS::bsDropDownOpen && engine_.HotTracking && enterColorChange_)
        canvas.Font().SetColor(enterColor_);
    TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
    styles.Include(TXKTDrawTextStyle::dt3DDisabled);
    glyph_->DrawButtonGlyphAndText(canvas, GetCaption(), fontFx_.get(), rect, state, *layout_, styles,
                                   multiLine_, 0);
}

RECT TXKTBaseGraphicButton::GetNeededSizeRect()
{
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    TBitmap& strip = glyph_->Bitmap();
    // One cell of the strip.
    RECT cell{};
    // A strip 64 wide holding 4 glyphs gives a cell 16 wide. The lower bound of 1 keeps a zero
    // glyph count from dividing by zero.
    if (!strip.Empty())
        cell = {0, 0, strip.Width() / std::max(glyph_->NumGlyphs(), 1), strip.Height()};
    TXKTDrawTextStyles styles{TXKTDrawTextStyle::dtCalculate};
    std::array<RECT, 4> rects{};
    return XKTDrawTextAndGlyphExt(canvas, GetCaption(), fontFx_.get(), ClientRect(), &strip.Canvas(), cell,
                                  nullptr, glyph_->TransparentColor(), *layout_, multiLine_, true,
                                  transparent_, styles, 0, rects);
}

void TXKTBaseGraphicButton::FontChange(bool fontChanged)
{
    // (A change of Font has already cleared ParentFont.)
    if (Loading())
        return;
    Canvas().SetFont(Font());
    // Whichever setting was just changed wins. A new font that is not TrueType resets the angle to
    // 0, while a new angle keeps its value and moves the font to Arial.
    if (fontFx_->Angle() != 0 && !XKTIsTrueTypeFontCheck(Canvas())) {
        if (fontChanged)
            fontFx_->SetAngle(0);
        else
            Font().SetName("Arial");
    }
    // A null sender stands for a change of Font, the effect object for a change of FontFX.
    GetChange(fontChanged ? nullptr : fontFx_.get());
}

// Converts the screen position to button coordinates: a cursor at (310, 205) over a button whose
// origin is (300, 200) gives (10, 5). Outside the button the result can be negative.
TPoint TXKTBaseGraphicButton::HostCursorPos() const
{
    POINT p{};
    GetCursorPos(&p);
    const POINT origin = ClientOrigin();
    return {p.x - origin.x, p.y - origin.y};
}

TXKTButtonLook TXKTBaseGraphicButton::HostLook() const
{
    // The look is gathered from virtual methods that are not const, hence the cast. Overrides of
    // them should only answer and not modify the button, since the engine asks through a const
    // call.
    auto& self = const_cast<TXKTBaseGraphicButton&>(*this);
    TXKTButtonLook look;
    look.numGlyphs = glyph_->NumGlyphs();
    look.explorerGlyph = glyph_->Style() == TXKTGlyphStyle::gsExplorer;
    look.repaintOnMouse = self.RepaintOnMouse();
    look.enterColorChange = enterColorChange_;
    look.multimedia = IsMultimedia();
    look.shapeColorChange = self.ShapeButtonColorChange();
    return look;
}

bool TXKTBaseGraphicButton::HostIsHotState() const
{
    return const_cast<TXKTBaseGraphicButton&>(*this).IsHotState();
}

void TXKTBaseGraphicButton::HostShowState()
{
    // An opaque button, or one whose parent has its background ready, can paint itself straight
    // away. Otherwise the area is invalidated, so that the background is redrawn before the button
    // goes over it.
    if (!transparent_ || CheckOptimized())
        Repaint();
    else
        Invalidate();
}

void TXKTBaseGraphicButton::HostPopupMenu()
{
    // The handler runs before the menu is placed and shown, so it can still fill in the items.
    if (OnDropDown)
        OnDropDown(this);
    POINT at = XKTDropDownPoint(Width(), Height(), dropDownIndent_, dropDownRight_);
    // The drop-down point is relative to the button, whereas Popup takes screen coordinates, so
    // the button's origin is added.
    const POINT origin = ClientOrigin();
    at.x += origin.x;
    at.y += origin.y;
    HWND window = Parent() ? Parent()->Handle() : nullptr;
    dropDownMenu_->Popup(at.x, at.y, window);
    // The clicks that closed the menu are not the button's; a windowless button's went to any window.
    XKTDropMenuClicks(nullptr);
}

void TXKTBaseGraphicButton::HostInformOptionSet()
{
    // Group 0 means the button belongs to no option group, so there is nobody to inform.
    if (engine_.GroupIndex() == 0 || !Parent())
        return;
    // A copy: a handler may change the parent's list.
    const std::vector<TControl*> controls = Parent()->Controls();
    for (TControl* control : controls)
        control->Perform(cmButtonPressed, static_cast<WPARAM>(engine_.GroupIndex()),
                         reinterpret_cast<LPARAM>(this));
}

void TXKTBaseGraphicButton::HostMouseEnterEvent()
{
    // Calls the base directly, because this class's own MouseEnter would report the pointer to the
    // engine again, or return at once for a shaped button.
    TXKTBaseControl::MouseEnter();
}

XKTTimerService& TXKTBaseGraphicButton::HostTimers()
{
    return timers_.Get();
}

std::string TXKTBaseGraphicButton::HostNoTimersText() const
{
    return XKTConstText(IDS_NOTIMERS);
}

void TXKTBaseGraphicButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TXKTBaseControl::MouseDown(button, shift, x, y);
    // The engine hears about presses of every button, with a flag for the left one, whereas
    // MouseUp passes on only left releases.
    engine_.MouseDown(button == TMouseButton::mbLeft, x, y);
}

void TXKTBaseGraphicButton::MouseMove(TShiftState shift, int x, int y)
{
    TXKTBaseControl::MouseMove(shift, x, y);
    engine_.MouseMove(x, y);
}

void TXKTBaseGraphicButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TXKTBaseControl::MouseUp(button, shift, x, y);
    if (button == TMouseButton::mbLeft)
        engine_.MouseUp(x, y);
}

void TXKTBaseGraphicButton::MouseEnter()
{
    // Shaped buttons find hovering by their moves.
    if (engine_.ShapedHitTest)
        return;
    TXKTBaseControl::MouseEnter();
    engine_.PointerEntered();
}

void TXKTBaseGraphicButton::MouseExit()
{
    TXKTBaseControl::MouseExit();
    engine_.PointerLeft();
    if (HideHint)
        Screen().CancelHint();
}

bool TXKTBaseGraphicButton::DialogChar(wchar_t key)
{
    // The accelerator is compared as a single ANSI character, so a key that converts to several
    // bytes, or to none, is turned down.
    const std::string text = ToAnsi(std::wstring(1, key));
    if (text.size() != 1 || !IsAccelerator(text[0], Caption()) || !Enabled() || !Visible())
        return false;
    TWinControl* parent = Parent();
    // Enabled and Visible above describe the button itself. The parent is asked too, so that a
    // button on a disabled or hidden parent does not answer its accelerator.
    if (parent && (!parent->Enabled() || !parent->Showing()))
        return false;
    engine_.Accelerator();
    return true;
}

LRESULT TXKTBaseGraphicButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case cmButtonPressed:
        // This is what HostInformOptionSet sends: the group index in wParam and the pressed button
        // in lParam. Senders that are not buttons of this family are ignored.
        if (auto* sender = dynamic_cast<TXKTBaseGraphicButton*>(reinterpret_cast<TControl*>(lParam)))
            engine_.GroupPressed(static_cast<std::int32_t>(wParam), sender->engine_);
        return 0;
    case cmDialogChar:
        return DialogChar(static_cast<wchar_t>(wParam)) ? 1 : 0;
    case cmEnabledChanged: {
        // The base handles the change first and its result is kept, then the engine is given the
        // current Enabled value.
        const LRESULT result = TXKTBaseControl::WndProc(message, wParam, lParam);
        engine_.EnabledChanged(Enabled());
        return result;
    }
    case cmFontChanged:
        FontChange(true);
        // A transparent button repaints and ends the message here. An opaque one leaves the switch
        // and lets the base handle it.
        if (transparent_) {
            Repaint();
            return 0;
        }
        break;
    // A new caption is dealt with entirely here and does not reach the base's WndProc.
    case cmTextChanged:
        if (transparent_)
            Repaint();
        else
            Invalidate();
        return 0;
    default:
        break;
    }
    return TXKTBaseControl::WndProc(message, wParam, lParam);
}
