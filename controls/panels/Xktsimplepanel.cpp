#include "panels/Xktsimplepanel.h"

#include "roots/PublishedProperties.h"

void TXKTSimplePanel::PublishProperties(TPropertyTable& table)
{
    using P = TXKTSimplePanel;
    using C = TXKTCustomControl;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishText(table, "About", &C::About);
    XKTPublishControl(table, "Align");
    XKTPublishSubObject(table, "Bevel", &TXKTCustomBevelPanel::Bevel);
    XKTPublishControl(table, "Color").StoredTest = [](const TObject& object) {
        const auto& panel = static_cast<const P&>(object);
        return !panel.ParentColor() && panel.Color() != clBtnFace;
    };
    XKTPublishCtl3D(table, "Ctl3D");
    XKTPublishControl(table, "Enabled");
    XKTPublishControl(table, "Font");
    table.Property("Locked", &P::Locked, &P::SetLocked).Default = 0;
    XKTPublishControl(table, "ParentColor");
    XKTPublishCtl3D(table, "ParentCtl3D");
    for (const char* name : {"ParentFont", "PopupMenu", "ShowHint", "ParentShowHint", "TabOrder"})
        XKTPublishControl(table, name);
    table.Property("TabStop", &C::TabStop, &C::SetTabStop).Default = 0;
    table.Property("Transparent", &C::Transparent, &C::SetTransparent).Default = 0;
    table.Property("UseDockManager", &P::UseDockManager, &P::SetUseDockManager).Default = 1;
    XKTPublishControl(table, "Visible");
}
