#include "buttons/Xktspeedbutton.h"

#include "windowing/Menus.h"
#include "roots/PublishedProperties.h"

void TXKTSpeedButton::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseGraphicButton;
    using S = TXKTCustomSpeedButton;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    PublishButtonBase(table);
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
