/*
 * Keeps containers and their change links pointing at each other without either owning the other.
 * Whichever is destroyed first detaches itself from the survivor.
 */
#include "lists/Xktcont_links.h"

#include <algorithm>

TXKTChangeLink::~TXKTChangeLink()
{
    if (sender_ != nullptr)
        sender_->UnRegisterChanges(*this);
}

void TXKTChangeLink::Change()
{
    // A link without a container has no sender to pass, so it stays silent.
    if (OnChange && sender_ != nullptr)
        OnChange(*sender_);
}

TXKTBaseContainer::TXKTBaseContainer(TComponent* owner, std::string name)
    : TXKTCustomComponent(owner, std::move(name))
{
}

TXKTBaseContainer::~TXKTBaseContainer()
{
    while (!links_.empty()) {
        TXKTChangeLink* last = links_.back();
        links_.pop_back();
        // Keeps the link's own destructor from calling back into a container that is gone.
        last->SetSender(nullptr);
    }
}

void TXKTBaseContainer::RegisterChanges(TXKTChangeLink& link)
{
    link.SetSender(this);
    links_.push_back(&link);
}

void TXKTBaseContainer::UnRegisterChanges(TXKTChangeLink& link)
{
    const auto found = std::find(links_.begin(), links_.end(), &link);
    if (found == links_.end())
        return;
    links_.erase(found);
    link.SetSender(nullptr);
}

void TXKTBaseContainer::Change()
{
    // A handler may unregister links: walk a copy.
    const std::vector<TXKTChangeLink*> links = links_;
    // Only pointers are compared before the call. If the handler of link A destroys link B, B has
    // left links_ and is skipped without being touched.
    for (TXKTChangeLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->Change();
    TXKTCustomComponent::Change();
}
