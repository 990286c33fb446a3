#include "Xktspeedbutton.h"

#include "Menus.h"
#include "Xktpublish.h"
#include "XktcontImageList.h"

void TXKTSpeedButton::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseGraphicButton;
    using R = TXKTBaseControl;
    using S = TXKTCustomSpeedButton;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    // The graphic button base's.
    XKTPublishText(table, "About", &R::About);
    XKTPublishSubObject(table, "ButtonLayout", &B::ButtonLayout);
    XKTPublishControl(table, "Caption");
    XKTPublishControl(table, "Color");
    XKTPublishControl(table, "Enabled");
    table.Property("EnterColor", &B::EnterColor, &B::SetEnterColor).Default = static_cast<TColor>(0x80000009);
    table.Property("EnterColorChange", &B::EnterColorChange, &B::SetEnterColorChange).Default = 0;
    XKTPublishControl(table, "Font");
    XKTPublishSubObject(table, "FontFX", &B::FontFX);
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
    table.Property("UseCaption", &B::UseCaption, &B::SetUseCaption).Default = 1;
    XKTPublishControl(table, "Visible");
    XKTPublishControl(table, "Action");
    // The speed button's.
    XKTPublishControl(table, "Align");
    table.Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default = 0;
    table.Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default = 0;
    table.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default = 0;
    table.Property("Pressed", &B::Pressed, &B::SetPressed).Default = 0;
    table.Property("DropDownCombo", &B::DropDownCombo, &B::SetDropDownCombo).Default = 0;
    table.Property("DropDownComboWidth", &B::DropDownComboWidth, &B::SetDropDownComboWidth).Default = 12;
    table.Reference("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu);
    table.Property("DropDownIndent", &B::DropDownIndent, &B::SetDropDownIndent).Default = 0;
    table.Property("DropDownRight", &B::DropDownRight, &B::SetDropDownRight).Default = 0;
    table
        .Enumeration("Style", &S::Style, &S::SetStyle,
                     {"ubsAutoDetect", "ubsWin31", "ubsWin40", "ubsDelphi", "ubsDelphiFlat", "ubsFlat",
                      "ubsFlatUnColored", "ubsNavigator", "ubsExplorer", "ubsExplorerColored",
                      "ubsIntegrated", "ubsWinXP", "ubsWinXPCombo", "ubsWinXPTool"})
        .Default = 0;
}
