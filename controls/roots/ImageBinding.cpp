/*
 * Ties a control to an image list through a change link and funnels both the list's changes and
 * the binding's own into one callback. The callback gets the sender when the list reports and null
 * when the binding itself changed. The holder must forward component removals to Removed, or list_
 * would dangle after the list is destroyed.
 */
#include "roots/ImageBinding.h"

#include "app/Xktcont_global.h"
#include "lists/Xktcont_imageList.h"
#include "parts/Xktbitmapeffectobject.h"
#include "lists/Xktimagelistconnector.h"

TXKTImageBinding::TXKTImageBinding(TComponent& holder, std::function<void(TObject* sender)> changed)
    : holder_(holder), changed_(std::move(changed))
{
    // The handler captures this, which is why the class forbids copying.
    link_.OnChange = [this](TObject& sender) { changed_(&sender); };
}

void TXKTImageBinding::SetList(TXKTCustomImageList* list)
{
    // The link leaves the old list before list_ is overwritten, since afterwards nothing here
    // could reach that list to unregister.
    if (list_ != nullptr)
        list_->UnRegisterChanges(link_);
    list_ = list;
    if (list != nullptr) {
        list->RegisterChanges(link_);
        list->FreeNotification(holder_);
    }
    changed_(nullptr);
}

void TXKTImageBinding::SetIndex(int index, std::int32_t value)
{
    // Any index but 0 means the sub-list index. A value set while no list is bound is still kept
    // and takes effect once one is.
    std::int32_t& field = index == 0 ? imageIndex_ : listIndex_;
    if (value < 0 || value == field)
        return;
    field = value;
    if (list_ != nullptr)
        changed_(nullptr);
}

bool TXKTImageBinding::Empty() const
{
    return list_ == nullptr || !list_->IsValidItem(listIndex_, imageIndex_);
}

bool TXKTImageBinding::Stored() const
{
    return list_ != nullptr && (XKTGlobalContainer() == nullptr || list_->Owner() != XKTGlobalContainer());
}

bool TXKTImageBinding::Global() const
{
    return XKTIsGlobalIdent(list_);
}

std::string TXKTImageBinding::Ident() const
{
    return XKTWriteGlobalIdent(list_);
}

void TXKTImageBinding::ReadIdent(std::string_view text)
{
    // Going through SetList moves the link and runs the callback as for a list set directly.
    SetList(XKTReadGlobalIdent(text));
}

bool TXKTImageBinding::IsConnector() const
{
    return dynamic_cast<const TXKTImageListConnector*>(list_) != nullptr;
}

void TXKTImageBinding::Removed(TComponent& component)
{
    // Only the address may be used: the component may be half destroyed.
    if (&component == static_cast<TComponent*>(list_)) {
        list_ = nullptr;
        // A container being destroyed has let go of its links already.
        if (TXKTBaseContainer* container = link_.Sender())
            container->UnRegisterChanges(link_);
    }
}

void TXKTImageBinding::Removed(TComponent& component, TXKTBitmapEffectObject& effect)
{
    Removed(component);
    // The alpha object holds its own reference to a list, which may be the same one, so it is
    // checked separately. A holder under destruction is left alone.
    TXKTAlphaObject* alpha = effect.AlphaBlend();
    if (!holder_.Destroying() && alpha != nullptr &&
        static_cast<TComponent*>(alpha->ImageList()) == &component)
        alpha->SetImageList(nullptr);
}
