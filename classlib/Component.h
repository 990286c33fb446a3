#pragma once

// Components: named objects owned by another component (a form owns its
// controls, timers and menus). Names are how the language tables find them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr, std::string name = {});
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const { return owner_; }

    // Components this one owns, in creation order.
    const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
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
        owner.components_.push_back(std::move(component));
        return created;
    }

protected:
    // Destroys the owned components, newest first.
    void DestroyComponents();

private:
    TComponent* owner_; // not owned
    std::string name_;
    std::vector<std::unique_ptr<TComponent>> components_;
};
