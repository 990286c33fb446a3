#include "meters/Xktprogress.h"

#include "roots/PublishedProperties.h"

void TXKTProgress::PublishProperties(TPropertyTable& table)
{
    using M = TXKTBaseMeter;
    using P = TXKTCustomProgress;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishText(table, "About", &TXKTBaseControl::About);
    table
        .Enumeration("Alignment", &M::Alignment, &M::SetAlignment,
                     {"taLeftJustify", "taCenter", "taRightJustify"})
        .Default = static_cast<int>(TAlignment::taCenter);
    table.Property("BarColor", &P::BarColor, &P::SetBarColor).Default = 0x800000;
    table
        .Enumeration("Bar3D", &P::Bar3D, &P::SetBar3D,
                     {"lsNone", "lsSingle", "lsLowered", "lsRaised", "lsRaisedspb", "lsLoweredspb",
                      "lsRaisedExt", "lsLoweredExt", "lsFrameInset", "lsFrameOffset", "lsWindowBorder",
                      "lsSingleRaised", "lsSingleLowered", "lsDoubleRaised", "lsDoubleLowered"})
        .Default = 0;
    XKTPublishSubObject(table, "Bevel", &TXKTGraphicControl::Bevel);
    table.Property("CtlXP", &TXKTControl::CtlXP, &TXKTControl::SetCtlXP).Default = 0;
    table.Property("Delta", &M::Delta, &M::SetDelta).Default = 1;
    table
        .Enumeration("Direction", &M::Direction, &M::SetDirection,
                     {"mdHorizontal", "mdVertical", "mdHorizontalReverse", "mdVerticalReverse"})
        .Default = 0;
    XKTPublishSubObject(table, "Font3D", &M::Font3D);
    table.Property("MaxValue", &M::MaxValue, &M::SetMaxValue).Default = 100;
    table.Property("MinValue", &M::MinValue, &M::SetMinValue).Default = 0;
    table
        .Enumeration("OptionsText", &M::OptionsText, &M::SetTextOptions,
                     {"toNoText", "toCaption", "toPercent"})
        .Default = 0;
    XKTPublishSubObject(table, "SmallBar", &P::SmallBar);
    table
        .Enumeration("Style", &P::Style, &P::SetStyle,
                     {"pgBar", "pgSmallBar", "pgSmallBarColor", "pgOwnerDraw", "pgXPBar"})
        .Default = 1;
    table.Property("UseFontColor", &M::UseFontColor, &M::SetUseFontColor).Default = 0;
    table.Property("Step", &M::Step, &M::SetStep).Default = 10;
    table.Property("Position", &M::Position, &M::SetPosition).Default = 0;
    table.Property("UserValue", &M::UserValue, &M::SetUserValue).Default = 0;
    for (const char* name : {"Align", "Caption", "Color", "Enabled", "Font", "Hint", "ParentColor",
                             "ParentFont", "PopupMenu", "ShowHint", "Visible"})
        XKTPublishControl(table, name);
}
