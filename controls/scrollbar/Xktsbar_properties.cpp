// The published properties of the scroll bar and of its settings object.

#include "windowing/Menus.h"
#include "roots/PublishedProperties.h"
#include "scrollbar/Xktsbar.h"

namespace {

// Both tables below share these names. Their order must follow TXKTBackStyle, since the Default of
// 0 stands for bsDefault.
const std::vector<std::string> kBackStyleNames{"bsDefault", "bsUser"};

} // namespace

void TXKTScrollBar::PublishProperties(TPropertyTable& table)
{
    using C = TXKTCustomControl;
    using S = TXKTScrollBar;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    // The Default values here repeat the initial values of the bar's fields and of
    // TXKTScrollRange. Change both places together, or a fresh bar no longer holds its declared
    // defaults.
    table.Property("Max", &S::Max, &S::SetMax).Default = 100;
    table.Property("Min", &S::Min, &S::SetMin).Default = 0;
    // TXKTScrollRange clamps a position into the range in force at that moment, so whoever applies
    // values in table order needs Max and Min in place first: a position of 500 set against 0..100
    // would end as 100.
    table.Property("Position", &S::Position, &S::SetPosition).Default = 0;
    table.Property("SmallChange", &S::SmallChange, &S::SetSmallChange).Default = 1;
    table.Property("LargeChange", &S::LargeChange, &S::SetLargeChange).Default = 10;
    table.Property("ThumbLength", &S::ThumbLength, &S::SetThumbLength).Default = 16;
    table.Enumeration("BackStyle", &S::BackStyle, &S::SetBackStyle, kBackStyleNames).Default = 0;
    table.Enumeration("ThumbMode", &S::ThumbMode, &S::SetThumbMode, {"tmFixed", "tmAuto"}).Default = 0;
    table.Property("ThumbFlat", &S::ThumbFlat, &S::SetThumbFlat).Default = 0;
    table.Property("ThumbColor", &S::ThumbColor, &S::SetThumbColor).Default = clBtnFace;
    XKTPublishSubObject(table, "ThumbBevel", &S::ThumbBevel);
    table.Property("ThumbCursor", &S::ThumbCursor, &S::SetThumbCursor).Default = crDefault;
    // The names follow the declaration of TXKTScrollBarKind, where skVertical is 0, so the Default
    // of 1 means skHorizontal, the field's initial value.
    table.Enumeration("Kind", &S::Kind, &S::SetKind, {"skVertical", "skHorizontal"}).Default = 1;
    table.Property("ButtonWidth", &S::ButtonWidth, &S::SetButtonWidth).Default = 16;
    XKTPublishSubObject(table, "Back", &S::Back);
    table.Property("AllowMousePos", &S::AllowMousePos, &S::SetAllowMousePos).Default = 1;
    XKTPublishText(table, "About", &C::About);
    XKTPublishControl(table, "Align");
    XKTPublishSubObject(table, "Bevel", &TXKTCustomBevelPanel::Bevel);
    XKTPublishControl(table, "Color");
    table.Property("Flat", &C::Flat, &C::SetFlat).Default = 0;
    XKTPublishControl(table, "Hint");
    XKTPublishControl(table, "ParentColor");
    XKTPublishControl(table, "TabOrder");
    table.Property("TabStop", &C::TabStop, &C::SetTabStop).Default = 1;
    XKTPublishCtl3D(table, "Ctl3D");
    table.Property("CtlXP", &C::CtlXP, &C::SetCtlXP).Default = 1;
    XKTPublishCtl3D(table, "ParentCtl3D");
    table.Property("Transparent", &C::Transparent, &C::SetTransparent).Default = 0;
    for (const char* name : {"Enabled", "Cursor", "ShowHint", "ParentShowHint", "PopupMenu", "Visible"})
        XKTPublishControl(table, name);
}

// One setter serves several properties here, and the last argument tells it which value to store.
// These indexes belong to this class alone: SetInteger's 0 is ButtonWidth here but Max in
// TXKTScrollBar, so entries can't be copied from one table to the other.
void TXKTScrollBarObject::PublishProperties(TPropertyTable& table)
{
    using O = TXKTScrollBarObject;
    XKTPublishSubObject(table, "Back", &O::Back);
    XKTPublishIndexed(table, "Color", &O::Color, &O::SetColor, 0).Default = clBtnFace;
    XKTPublishIndexed(table, "ThumbColor", &O::ThumbColor, &O::SetColor, 1).Default = clBtnFace;
    table.Property("Cursor", &O::Cursor, &O::SetCursor).Default = crDefault;
    XKTPublishSubObject(table, "Bevel", &O::Bevel);
    // The three defaults are the entries of ints_, {16, 1, 10}, in index order.
    XKTPublishIndexed(table, "ButtonWidth", &O::ButtonWidth, &O::SetInteger, 0).Default = 16;
    XKTPublishIndexed(table, "SmallChange", &O::SmallChange, &O::SetInteger, 1).Default = 1;
    XKTPublishIndexed(table, "LargeChange", &O::LargeChange, &O::SetInteger, 2).Default = 10;
    // These mirror flags_, {false, true, true}, so index, getter and default have to be changed as
    // a set.
    XKTPublishIndexed(table, "Transparent", &O::Transparent, &O::SetFlag, 0).Default = 0;
    XKTPublishIndexed(table, "Ctl3D", &O::Ctl3D, &O::SetFlag, 1).Default = 1;
    XKTPublishIndexed(table, "ParentCtl3D", &O::ParentCtl3D, &O::SetFlag, 2).Default = 1;
    table.Property("AllowMousePos", &O::AllowMousePos, &O::SetAllowMousePos).Default = 1;
    table.Enumeration("BackStyle", &O::BackStyle, &O::SetBackStyle, kBackStyleNames).Default = 0;
}
