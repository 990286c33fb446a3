/*
 * Lets control classes publish inherited properties by name, so that accessors, defaults and
 * storing rules are written down once. A class's own PublishProperties can call these functions
 * for each name it wants and adjust the returned entry afterwards. Values a control may inherit
 * from its parent carry a test in place of a fixed default, which ties storing them to the
 * matching Parent flag.
 */
#include "roots/PublishedProperties.h"

#include "windowing/Action.h"
#include "support/AsciiCase.h"
#include "windowing/Control.h"
#include "graphics/GraphicsObjects.h"
#include "windowing/Menus.h"
#include "windowing/WinControl.h"
#include "roots/Xktcustomcontrol.h"

#include <stdexcept>

namespace {

bool NotParentColor(const TObject& object)
{
    // The cast is unchecked: this test may only be attached to properties of classes derived from
    // TControl. It is true when the control has a colour of its own, the case in which the colour
    // must be stored.
    return !static_cast<const TControl&>(object).ParentColor();
}

bool NotParentFont(const TObject& object)
{
    return !static_cast<const TControl&>(object).ParentFont();
}

bool NotParentShowHint(const TObject& object)
{
    return !static_cast<const TControl&>(object).ParentShowHint();
}

bool NotParentCtl3D(const TObject& object)
{
    // Needs a TXKTCustomControl, a narrower class than the other tests ask for, so only
    // XKTPublishCtl3D attaches it.
    return !static_cast<const TXKTCustomControl&>(object).ParentCtl3D();
}

TFont* FontOf(const TObject& object)
{
    // The table hands over a const object but wants a mutable sub-object, hence the const_cast.
    // The pointer is to the control's own font, not to a copy.
    return &const_cast<TFont&>(static_cast<const TControl&>(object).Font());
}

} // namespace

const std::vector<std::string>& XKTAlignmentNames()
{
    // Listed row by row, so a name's position is row * 3 + column: agCenterRight is 1 * 3 + 2 = 5.
    // Reordering would give the names other values.
    static const std::vector<std::string> names{"agTopLeft",    "agTopCenter",    "agTopRight",
                                                "agCenterLeft", "agCenter",       "agCenterRight",
                                                "agBottomLeft", "agBottomCenter", "agBottomRight"};
    return names;
}

// Compares the name with one candidate after another and registers the first match. Case is
// ignored in the comparison, but the entry takes the spelling given here: "tabstop" publishes
// "TabStop". The result is a reference to the table's entry, so a caller can still change its
// default or storing test.
TPropInfo& XKTPublishControl(TPropertyTable& table, std::string_view name)
{
    using C = TControl;
    const auto is = [name](std::string_view candidate) { return EqualsIgnoringAsciiCase(name, candidate); };
    if (is("Left"))
        return table.Property("Left", &C::Left, &C::SetLeft);
    if (is("Top"))
        return table.Property("Top", &C::Top, &C::SetTop);
    if (is("Width"))
        return table.Property("Width", &C::Width, &C::SetWidth);
    if (is("Height"))
        return table.Property("Height", &C::Height, &C::SetHeight);
    if (is("Align")) {
        TPropInfo& info = table.Enumeration("Align", &C::Align, &C::SetAlign,
                                            {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
        // Position 0 in the list above, alNone.
        info.Default = 0;
        return info;
    }
    if (is("Action"))
        return table.Reference("Action", &C::Action, &C::SetAction);
    if (is("Caption"))
        return table.Property("Caption", &C::Caption, &C::SetCaption);
    if (is("Color")) {
        TPropInfo& info = table.Property("Color", &C::Color, &C::SetColor);
        // Without this test an inherited colour would be stored as if it were the control's own,
        // and would no longer follow the parent after loading.
        info.StoredTest = NotParentColor;
        return info;
    }
    if (is("Cursor")) {
        TPropInfo& info = table.Property("Cursor", &C::Cursor, &C::SetCursor);
        info.Default = crDefault;
        return info;
    }
    if (is("Enabled")) {
        TPropInfo& info = table.Property("Enabled", &C::Enabled, &C::SetEnabled);
        info.Default = 1;
        return info;
    }
    if (is("Font")) {
        // Published as a sub-object through a getter alone; changes are made on the font itself,
        // so there is no setter to pass.
        TPropInfo& info = table.SubObject("Font", FontOf);
        info.StoredTest = NotParentFont;
        return info;
    }
    if (is("HelpContext")) {
        TPropInfo& info = table.Property("HelpContext", &C::HelpContext, &C::SetHelpContext);
        info.Default = 0;
        return info;
    }
    if (is("Hint"))
        return table.Property("Hint", &C::Hint, &C::SetHint);
    if (is("ParentColor"))
        return table.Property("ParentColor", &C::ParentColor, &C::SetParentColor);
    if (is("ParentFont"))
        return table.Property("ParentFont", &C::ParentFont, &C::SetParentFont);
    if (is("PopupMenu"))
        return table.Reference("PopupMenu", &C::PopupMenu, &C::SetPopupMenu);
    if (is("ParentShowHint"))
        return table.Property("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint);
    if (is("ShowHint")) {
        TPropInfo& info = table.Property("ShowHint", &C::ShowHint, &C::SetShowHint);
        info.StoredTest = NotParentShowHint;
        return info;
    }
    if (is("TabOrder")) {
        // TabOrder and TabStop are members of TWinControl, not TControl, so only windowed controls
        // may ask for these two names.
        TPropInfo& info = table.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
        info.Default = -1;
        return info;
    }
    if (is("TabStop"))
        return table.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
    if (is("Tag")) {
        TPropInfo& info = table.Property("Tag", &C::Tag, &C::SetTag);
        info.Default = 0;
        return info;
    }
    if (is("Visible")) {
        TPropInfo& info = table.Property("Visible", &C::Visible, &C::SetVisible);
        info.Default = 1;
        return info;
    }
    // An unknown name throws instead of being skipped, so a misspelling shows up as soon as the
    // class publishes its properties.
    throw std::logic_error("no control property " + std::string(name));
}

// Kept apart from XKTPublishControl because the accessors belong to TXKTCustomControl; a class
// outside that branch cannot use them.
TPropInfo& XKTPublishCtl3D(TPropertyTable& table, std::string_view name)
{
    using C = TXKTCustomControl;
    if (EqualsIgnoringAsciiCase(name, "ParentCtl3D"))
        return table.Property("ParentCtl3D", &C::ParentCtl3D, &C::SetParentCtl3D);
    if (EqualsIgnoringAsciiCase(name, "Ctl3D")) {
        TPropInfo& info = table.Property("Ctl3D", &C::Ctl3D, &C::SetCtl3D);
        // Ctl3D is stored only while ParentCtl3D is off. This matters on loading, because setting
        // Ctl3D may end the following of the parent.
        info.StoredTest = NotParentCtl3D;
        return info;
    }
    throw std::logic_error("no 3-D property " + std::string(name));
}
