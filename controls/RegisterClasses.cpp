#include "XktregisterClasses.h"

#include "ClassRegistry.h"
#include "Exceptions.h"
#include "WinControl.h"
#include "Xktbitmaplist.h"
#include "Xktcontainerctrl.h"
#include "Xktcustombutton.h"
#include "Xktcustomglyphlabel.h"
#include "Xktcustomlabel.h"
#include "Xktcustommmbutton.h"
#include "Xktcustomscrollbox.h"
#include "Xktcustompanelfill.h"
#include "Xktformshape.h"
#include "Xktgenericlist.h"
#include "Xktgraphiclist.h"
#include "Xktimagelist.h"
#include "Xktimagelistconnector.h"
#include "Xktinformationlabel.h"
#include "Xktinictrl.h"
#include "Xktmemo.h"
#include "Xktprogress.h"
#include "Xktsbar.h"
#include "Xktsimplelabel.h"
#include "Xktsimplepanel.h"
#include "Xktspeedbutton.h"
#include "Xktspinbutton.h"
#include "Xktstatusbar.h"
#include "Xktstdca.h"
#include "Xktstringlist.h"
#include "Xktwavelist.h"
#include "Xktxpthememanager.h"
#include "XkttimerPool.h"

namespace {

// A control's parent as stored: a windowed control, or none.
TWinControl* PlacedOn(TComponent* parent)
{
    if (parent == nullptr)
        return nullptr;
    auto* control = dynamic_cast<TWinControl*>(parent);
    if (control == nullptr)
        throw EReadError(RtlText::InvalidPropertyValue);
    return control;
}

// A control made with T(owner, parent, name).
template <class T>
void RegisterControl(TClassRegistry& classes)
{
    classes.Register(T::Class, [](TComponent& owner, TComponent* parent, std::string name) -> TComponent& {
        return TComponent::Create<T>(owner, PlacedOn(parent), std::move(name));
    });
}

} // namespace

void XKTRegisterClasses(TClassRegistry& classes)
{
    // Controls.
    RegisterControl<TXKTSimplePanel>(classes);
    RegisterControl<TXKTProgress>(classes);
    RegisterControl<TXKTSimpleLabel>(classes);
    RegisterControl<TXKTSpeedButton>(classes);
    RegisterControl<TXKTMemo>(classes);
    RegisterControl<TXKTStatusBar>(classes);
    RegisterControl<TXKTStatusCustomPanel>(classes);
    RegisterControl<TXKTCustomLabel>(classes);
    RegisterControl<TXKTCustomGlyphLabel>(classes);
    RegisterControl<TXKTInformationLabel>(classes);
    RegisterControl<TXKTCustomMMButton>(classes);
    RegisterControl<TXKTCustomPanelFill>(classes);
    RegisterControl<TXKTScrollBar>(classes);
    RegisterControl<TXKTCustomButton>(classes);
    RegisterControl<TXKTCustomScrollBox>(classes);
    RegisterControl<TXKTSpinButton>(classes);
    classes.Register(
        TXKTSpinEdit::Class, [](TComponent& owner, TComponent* parent, std::string name) -> TComponent& {
            return TComponent::Create<TXKTSpinEdit>(owner, PlacedOn(parent), std::move(name), 0, 0);
        });
    // Components.
    classes.Register<TXKTIniCtrl>();
    classes.Register<TXKTFormShape>();
    classes.Register<TXKTXPThemeManager>();
    classes.Register<TXKTContainerCtrl>();
    classes.Register(TXKTTimerPool::Class,
                     [](TComponent& owner, TComponent* /*parent*/, std::string name) -> TComponent& {
                         auto& pool = TComponent::Create<TXKTTimerPool>(owner);
                         pool.SetName(std::move(name));
                         return pool;
                     });
    // Containers and their entries.
    classes.Register<TXKTStringList>();
    classes.Register<TXKTStringListItem>();
    classes.Register<TXKTGenericList>();
    classes.Register<TXKTGenericListItem>();
    classes.Register<TXKTWaveList>();
    classes.Register<TXKTWaveListItem>();
    classes.Register<TXKTImageList>();
    classes.Register<TXKTImageListItem>();
    classes.Register<TXKTBitmapList>();
    classes.Register<TXKTBitmapListItem>();
    classes.Register<TXKTGraphicList>();
    classes.Register<TXKTImageListConnector>();
}
