/*
 * Maintains a tree of components in which each one owns those below it, plus two-way links between
 * components that want to hear of each other's end. Insertions and removals are announced by
 * Notification, which passes them down the tree. Load marks a whole tree as loading, runs the
 * caller's function and then calls Loaded on the components still there. Components inserted
 * meanwhile join the list kept by the outermost Load, so they get their Loaded call too.
 */
#include "persistence/Component.h"

#include "support/AsciiCase.h"

#include <algorithm>

// Records the owner and takes over its design state, but does not enter the owner's list;
// InsertComponent does that.
TComponent::TComponent(TComponent* owner, std::string name) : owner_(owner), name_(std::move(name))
{
    if (owner != nullptr && owner->Designing())
        state_ |= csDesigning;
}

void TComponent::SetDesigning(bool value)
{
    if (value)
        state_ |= csDesigning;
    else
        state_ &= ~static_cast<unsigned>(csDesigning);
    for (const auto& component : components_)
        component->SetDesigning(value);
}

TComponent::~TComponent()
{
    state_ |= csDestroying;
    // Each peer forgets this one before it hears of its going.
    while (!freeNotifies_.empty()) {
        // The last link is fetched afresh on each pass because a peer's handler may add or drop
        // links. Derived parts of this component are already destroyed here, so a handler may
        // compare its address but not use it as its former class.
        TComponent* peer = freeNotifies_.back();
        freeNotifies_.pop_back();
        peer->RemoveFreeLink(*this);
        peer->Notification(*this, TOperation::opRemove);
    }
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    // Newest first. Each one leaves the list before it is destroyed, so a search or notification
    // set off by its destructor does not meet it there.
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        last.reset();
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    // Without this test an empty name would match the first unnamed component.
    if (name.empty())
        return nullptr;
    for (const auto& component : components_)
        if (EqualsIgnoringAsciiCase(component->Name(), name))
            return component.get();
    return nullptr;
}

void TComponent::InsertComponent(std::unique_ptr<TComponent> component)
{
    TComponent& inserted = *component;
    inserted.owner_ = this;
    components_.push_back(std::move(component));
    // Design state is only switched on here; a designing component keeps it under an owner that is
    // not.
    if (Designing() && !inserted.Designing())
        inserted.SetDesigning(true);
    // The root of an open Load keeps the list; owners below it are loading too.
    for (TComponent* c = this; c && (c->state_ & csLoading); c = c->owner_)
        if (c->loadingList_) {
            // Climbing is needed because the list hangs on the component where Load was called,
            // perhaps several owners up. The newcomer's own components are added with it.
            inserted.SetLoadingTree(*c->loadingList_);
            break;
        }
    Notification(inserted, TOperation::opInsert);
}

std::unique_ptr<TComponent> TComponent::RemoveComponent(TComponent& component)
{
    const auto found = std::find_if(components_.begin(), components_.end(),
                                    [&](const auto& owned) { return owned.get() == &component; });
    // Looks at directly owned components only; for others the result is null, and DestroyComponent
    // then does nothing.
    if (found == components_.end())
        return nullptr;
    std::unique_ptr<TComponent> removed = std::move(*found);
    components_.erase(found);
    // Sent after the component has left the list, so it is not told of its own removal, but while
    // removed still keeps it alive.
    Notification(component, TOperation::opRemove);
    removed->owner_ = nullptr;
    return removed;
}

void TComponent::DestroyComponent(TComponent& component)
{
    RemoveComponent(component).reset();
}

void TComponent::AddFreeLink(TComponent& component)
{
    // One entry per peer, so repeated requests lead to one notification.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), &component) == freeNotifies_.end())
        freeNotifies_.push_back(&component);
}

void TComponent::RemoveFreeLink(TComponent& component)
{
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), &component),
                        freeNotifies_.end());
}

void TComponent::FreeNotification(TComponent& component)
{
    if (&component == this)
        return;
    // Stored on both sides, so whichever goes first can find the other and erase the link there.
    AddFreeLink(component);
    component.AddFreeLink(*this);
}

void TComponent::RemoveFreeNotification(TComponent& component)
{
    RemoveFreeLink(component);
    component.RemoveFreeLink(*this);
}

void TComponent::Notification(TComponent& component, TOperation operation)
{
    // A removal ends the link even if the component lives on; it has to be requested again if
    // still wanted.
    if (operation == TOperation::opRemove)
        RemoveFreeNotification(component);
    // A Notification override may remove components: pass it on over a copy.
    std::vector<TComponent*> owned;
    for (const auto& c : components_)
        owned.push_back(c.get());
    // Each copied pointer is looked up in the current list before use, as an earlier handler may
    // have destroyed its component. Until then it is compared, not dereferenced.
    for (TComponent* c : owned)
        if (std::any_of(components_.begin(), components_.end(),
                        [c](const auto& still) { return still.get() == c; }))
            c->Notification(component, operation);
}

void TComponent::SetLoadingTree(std::vector<TComponent*>& loaded)
{
    // Stopping at a component already marked keeps it from being listed twice, and leaves a nested
    // Load with an empty list.
    if (state_ & csLoading)
        return;
    state_ |= csLoading;
    loaded.push_back(this);
    for (const auto& component : components_)
        component->SetLoadingTree(loaded);
}

void TComponent::Load(const std::function<void()>& apply)
{
    std::vector<TComponent*> loaded;
    SetLoadingTree(loaded);
    if (loaded.empty()) {
        apply(); // inside an open Load: the outer one calls Loaded
        return;
    }
    // Points at a local vector, so both ways out of apply must reset it.
    loadingList_ = &loaded;
    // The loading components still in the tree, this one first, then the
    // owned ones depth first in creation order (apply may have destroyed some).
    const auto inTreeOrder = [&] {
        std::vector<TComponent*> order;
        const std::function<void(TComponent&)> visit = [&](TComponent& c) {
            // Entries of loaded may point to destroyed components, so they are only compared with
            // live ones met on the walk. If A owns B and C, and B owns D, the order is A, B, D, C.
            if (std::find(loaded.begin(), loaded.end(), &c) != loaded.end())
                order.push_back(&c);
            for (const auto& owned : c.components_)
                visit(*owned);
        };
        visit(*this);
        return order;
    };
    try {
        apply();
    } catch (...) {
        // After a failure the loading marks are taken back and Loaded is not called.
        loadingList_ = nullptr;
        for (TComponent* component : inTreeOrder())
            component->state_ &= ~csLoading;
        throw;
    }
    // Reset before the Loaded calls, so a component inserted by one of them is not marked as
    // loading.
    loadingList_ = nullptr;
    // Each one stops loading as its Loaded runs: the owned ones are still
    // loading while their owner's Loaded runs.
    for (TComponent* component : inTreeOrder()) {
        component->state_ &= ~csLoading;
        component->Loaded();
    }
}
