#include "app/Xktcontainer.h"

#include "app/Xktcont_global.h"

TXKTContainer::TXKTContainer(TComponent* owner, std::string name)
    : TXKTBaseContainer(owner, std::move(name)), bitmapList_(&Create<TXKTBitmapList>(*this)),
      imageList_(&Create<TXKTImageList>(*this)), stringList_(&Create<TXKTStringList>(*this)),
      waveList_(&Create<TXKTWaveList>(*this))
{
    for (TXKTCustomContainer* list :
         {static_cast<TXKTCustomContainer*>(bitmapList_), static_cast<TXKTCustomContainer*>(imageList_),
          static_cast<TXKTCustomContainer*>(stringList_), static_cast<TXKTCustomContainer*>(waveList_)})
        list->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTContainer::~TXKTContainer()
{
    bitmapList_->OnChange = nullptr;
    imageList_->OnChange = nullptr;
    stringList_->OnChange = nullptr;
    waveList_->OnChange = nullptr;
}

void TXKTContainer::GetChange(TObject* sender)
{
    TXKTContainer* global = XKTGlobalContainer();
    if (Designing() && global != nullptr && global != this) {
        if (sender == bitmapList_)
            global->SetBitmapList(*bitmapList_);
        else if (sender == imageList_)
            global->SetImageList(*imageList_);
        else if (sender == stringList_)
            global->SetStringList(*stringList_);
        else if (sender == waveList_)
            global->SetWaveList(*waveList_);
    }
    TXKTBaseContainer::GetChange(sender);
}
