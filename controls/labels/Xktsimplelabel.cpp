#include "labels/Xktsimplelabel.h"

#include "windowing/WinControl.h"
#include "roots/PublishedProperties.h"

void TXKTSimpleLabel::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseLabel;
    using L = TXKTCustomSimpleLabel;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishText(table, "About", &TXKTBaseControl::About);
    table
        .Enumeration("Alignment", &B::Alignment, &B::SetAlignment,
                     {"agTopLeft", "agTopCenter", "agTopRight", "agCenterLeft", "agCenter", "agCenterRight",
                      "agBottomLeft", "agBottomCenter", "agBottomRight"})
        .Default = 0;
    table.Property("AutoSize", &B::AutoSize, &B::SetAutoSize).Default = 1;
    XKTPublishControl(table, "Caption");
    table.Reference("FocusControl", &B::FocusControl, &B::SetFocusControl);
    XKTPublishControl(table, "Font");
    XKTPublishSubObject(table, "Font3D", &L::Font3D);
    table.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default = 0;
    table.Property("ShowAccelChar", &B::ShowAccelChar, &B::SetShowAccelChar).Default = 1;
    table
        .Property("Transparent", &TXKTBaseGraphicControl::Transparent,
                  &TXKTBaseGraphicControl::SetTransparent)
        .Default = 1;
    table.Property("Twinkle", &B::Twinkle, &B::SetTwinkle).Default = 0;
    table.Property("TwinkleColor", &B::TwinkleColor, &B::SetTwinkleColor).Default = clNone;
    table.Property("TwinkleVisible", &B::TwinkleVisible, &B::SetTwinkleVisible).Default = 700;
    table.Property("TwinkleInVisible", &B::TwinkleInVisible, &B::SetTwinkleInVisible).Default = 700;
    table.Property("Jump", &L::Jump, &L::SetJump);
    table.Property("ActiveColor", &L::ActiveColor, &L::SetActiveColor).Default = 0x800080;
    table.Property("InActiveColor", &L::InActiveColor, &L::SetInActiveColor).Default = 0xFF0000;
    table.Property("JumpUnderline", &L::JumpUnderline, &L::SetJumpUnderLine).Default = 1;
    table
        .Enumeration("JumpMode", &L::JumpMode, &L::SetJumpMode,
                     {"jmInternet", "jmApplication", "jmNone", "jmCustom"})
        .Default = static_cast<int>(TXKTJumpModes::jmNone);
    XKTPublishSet(table, "Options", &B::Options, &B::SetOptions);
    for (const char* name : {"Align", "Color", "Enabled", "Hint", "ParentColor", "ParentFont", "PopupMenu",
                             "ShowHint", "Visible"})
        XKTPublishControl(table, name);
}
