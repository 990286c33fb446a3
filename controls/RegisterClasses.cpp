/*
 * Fills a class registry with the factories that build the library's components from an owner, a
 * stored parent and a name. Controls go through RegisterControl, which checks the parent with
 * PlacedOn and passes it to the constructor. Classes whose construction differs get a factory
 * written out in place, and the rest use the registry's own Register template.
 */
#include "controls/RegisterClasses.h"

#include "persistence/ClassRegistry.h"
#include "support/Exceptions.h"
#include "windowing/WinControl.h"
#include "lists/Xktbitmaplist.h"
#include "app/Xktcontainerctrl.h"
#include "buttons/Xktcustombutton.h"
#include "labels/Xktcustomglyphlabel.h"
#include "labels/Xktcustomlabel.h"
#include "buttons/Xktcustommmbutton.h"
#include "panels/Xktcustomscrollbox.h"
#include "panels/Xktcustompanelfill.h"
#include "forms/Xktformshape.h"
#include "lists/Xktgenericlist.h"
#include "lists/Xktgraphiclist.h"
#include "lists/Xktimagelist.h"
#include "lists/Xktimagelistconnector.h"
#include "labels/Xktinformationlabel.h"
#include "app/Xktinictrl.h"
#include "edit/Xktmemo.h"
#include "meters/Xktprogress.h"
#include "scrollbar/Xktsbar.h"
#include "labels/Xktsimplelabel.h"
#include "panels/Xktsimplepanel.h"
#include "buttons/Xktspeedbutton.h"
#include "scrollbar/Xktspinbutton.h"
#include "statusbar/Xktstatusbar.h"
#include "edit/Xktstdca.h"
#include "lists/Xktstringlist.h"
#include "lists/Xktwavelist.h"
#include "app/Xktxpthememanager.h"
#include "app/TimerPool.h"

namespace {

// A control's parent as stored: a windowed control, or none.
TWinControl* PlacedOn(TComponent* parent)
{
    // Answered before the cast, because dynamic_cast also gives null for a parent of the wrong
    // type. No parent is allowed; a parent that is not a TWinControl raises EReadError.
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
    // The lambda captures nothing; T alone decides what it builds. PlacedOn runs while the
    // arguments are evaluated, so a wrong parent throws before the control's constructor starts.
    classes.Register(T::Class, [](TComponent& owner, TComponent* parent, std::string name) -> TComponent& {
        return TComponent::Create<T>(owner, PlacedOn(parent), std::move(name));
    });
}

} // namespace

// A control whose constructor takes exactly (owner, parent, name) needs one RegisterControl line
// here; another signature needs its own lambda, as below.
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
    // The constructor takes two more arguments, which RegisterControl cannot supply, so this
    // factory passes 0 for both. The parent is checked the same way.
    classes.Register(
        TXKTSpinEdit::Class, [](TComponent& owner, TComponent* parent, std::string name) -> TComponent& {
            return TComponent::Create<TXKTSpinEdit>(owner, PlacedOn(parent), std::move(name), 0, 0);
        });
    // Components.
    classes.Register<TXKTIniCtrl>();
    classes.Register<TXKTFormShape>();
    classes.Register<TXKTXPThemeManager>();
    classes.Register<TXKTContainerCtrl>();
    // The pool is created from its owner alone, so the stored parent is ignored and the name is
    // set afterwards. Without the SetName call the name handed to the factory would be lost.
    classes.Register(TXKTTimerPool::Class,
                     [](TComponent& owner, TComponent* /*parent*/, std::string name) -> TComponent& {
                         auto& pool = TComponent::Create<TXKTTimerPool>(owner);
                         pool.SetName(std::move(name));
                         return pool;
                     });
    // Containers and their entries.
    classes.Register<TXKTStringList>();
    // An entry class is registered apart from its list, since each registration covers a single
    // class.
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
