#pragma once

// Components: named objects owned by another component (a form owns its
// controls, timers and menus). Names are how the language tables find them.
// A component hears through Notification of components inserted into or
// removed from it as owner, and of the destruction of components it asked to
// be told about (FreeNotification).

#include "persistence/Persistent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TClassRegistry;

enum TComponentStateFlag : unsigned {
    csLoading = 1u << 0,    // properties are being applied; Loaded follows
    csReading = 1u << 1,    // properties are being read from a stream
    csDesigning = 1u << 2,  // in a form designer: never set in the programs
    csDestroying = 1u << 3, // the destructor runs
};

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    CLASSLIB_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* owner = nullptr, std::string name = {});
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const { return owner_; }

    // Components this one owns, in creation order.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // The owned component of that name (ASCII case ignored); null when there is none.
    TComponent* FindComponent(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const
    {
        return dynamic_cast<T*>(FindComponent(name));
    }

    // Creates a component owned by `owner`: T's constructor takes the owner first.
    template <class T, class... Args>
    static T& Create(TComponent& owner, Args&&... args)
    {
        auto component = std::make_unique<T>(&owner, std::forward<Args>(args)...);
        T& created = *component;
        owner.InsertComponent(std::move(component));
        return created;
    }
    // Takes ownership; the component's owner must be this one. Notifies
    // opInsert; a component inserted while this one loads is loading too.
    void InsertComponent(std::unique_ptr<TComponent> component);
    // Gives up ownership of one of this component's components, notifying opRemove.
    std::unique_ptr<TComponent> RemoveComponent(TComponent& component);
    // Removes and destroys it.
    void DestroyComponent(TComponent& component);

    // Both components hear of the other's destruction (opRemove), whichever goes first.
    void FreeNotification(TComponent& component);
    void RemoveFreeNotification(TComponent& component);

    unsigned ComponentState() const { return state_; }
    bool Loading() const { return (state_ & csLoading) != 0; }
    bool Designing() const { return (state_ & csDesigning) != 0; }
    // A form designer's mode, on this component and every one it owns;
    // a component made or inserted with a designing owner designs too.
    void SetDesigning(bool value);
    bool Destroying() const { return (state_ & csDestroying) != 0; }

    // The loading bracket: sets csLoading on this component and every
    // component it owns (and on those created meanwhile), calls `apply`
    // (which sets their properties), then calls Loaded on this component and
    // then on every owned one, depth first in creation order, each one's flag
    // cleared just before its Loaded. Loaded must not destroy components of
    // the tree. When `apply` throws, the flags are cleared without Loaded and
    // the exception goes on.
    void Load(const std::function<void()>& apply);

    // Form streaming of unnamed children (entries of a list): the children
    // in their order, written by class; and a new child of `className` for
    // the reader (null: none of that class), `classes` the reader's class
    // registry (may be null), `first` for the first child of a reading.
    virtual void GetChildren(const std::function<void(TComponent& child)>& /*proc*/) const {}
    virtual TComponent* CreateStreamedChild(std::string_view /*className*/, const TClassRegistry* /*classes*/,
                                            bool /*first*/)
    {
        return nullptr;
    }
    // The component this one is placed on (a control's visual parent), which
    // form streams store with it; none here.
    virtual TComponent* ParentComponent() const { return nullptr; }

protected:
    // `component` was inserted into or removed from this owner, or (opRemove)
    // is being destroyed after FreeNotification; only its address may be used
    // then. An owner hears of components inserted by its constructor while
    // that constructor runs. Overrides call the inherited Notification, which
    // passes the news on to the owned components.
    virtual void Notification(TComponent& component, TOperation operation);
    // Properties are applied: work that setters defer while loading goes here.
    virtual void Loaded() {}
    // Destroys the owned components, newest first.
    void DestroyComponents();

private:
    void SetLoadingTree(std::vector<TComponent*>& loaded);
    void AddFreeLink(TComponent& component);
    void RemoveFreeLink(TComponent& component);

    TComponent* owner_; // not owned
    std::string name_;
    std::vector<std::unique_ptr<TComponent>> components_;
    std::vector<TComponent*> freeNotifies_; // not owned: each lists this one too
    unsigned state_ = 0;
    std::vector<TComponent*>* loadingList_ = nullptr; // not owned: the open Load's list, on its root
};
