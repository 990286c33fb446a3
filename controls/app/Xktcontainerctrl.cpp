#include "app/Xktcontainerctrl.h"

#include "persistence/Filer.h"
#include "persistence/PropertyTable.h"
#include "app/Xktcont_global.h"

void TXKTContainerCtrl::PublishProperties(TPropertyTable& table)
{
    table.Property("About", &TXKTContainerCtrl::About, &TXKTContainerCtrl::SetAbout);
}

TXKTContainerCtrl::TXKTContainerCtrl(TComponent* owner, std::string name)
    : TXKTCustomComponent(owner, std::move(name)), placed_(owner != nullptr)
{
}

TXKTContainerCtrl::~TXKTContainerCtrl()
{
    if (!placed_ || !Designing())
        return;
    if (TXKTContainer* global = XKTGlobalContainer()) {
        global->BitmapList().Clear();
        global->ImageList().Clear();
        global->WaveList().Clear();
        global->StringList().Clear();
    }
}

TXKTContainer& TXKTContainerCtrl::Container()
{
    TXKTContainer* global = XKTGlobalContainer();
    if (!Designing() && global != nullptr)
        return *global;
    if (own_ == nullptr)
        own_ = &Create<TXKTContainer>(*this);
    return *own_;
}

TXKTCustomContainer* TXKTContainerCtrl::SelectedList()
{
    switch (selector_) {
    case 1:
        return &Container().BitmapList();
    case 2:
        return &Container().ImageList();
    case 3:
        return &Container().WaveList();
    case 4:
        return &Container().StringList();
    default:
        return nullptr;
    }
}

void TXKTContainerCtrl::DefineProperties(TFiler& filer)
{
    TXKTCustomComponent::DefineProperties(filer);
    for (std::uint8_t selector = 1; selector <= 4; ++selector) {
        selector_ = selector;
        TXKTCustomContainer* list = SelectedList();
        // Named after the list's class without its "TXKT".
        filer.DefineBinaryProperty(
            std::string(list->ClassName().substr(4)),
            [list](TStream& stream) { list->LoadFromStream(stream); },
            [list](TStream& stream) { list->SaveToStream(stream); }, !list->GetEmpty());
    }
}
