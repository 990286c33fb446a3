#pragma once

// TClassRegistry: the component classes a form reader may create by name.
// Each entry is a class and how to make one: a new component of that class,
// owned by `owner`, named `name`, placed on `parent` (a control's visual
// parent; null for none). Libraries fill a registry with a function of their
// own, called where they are used, so no entry depends on the order in which
// static objects start or on the linker keeping an unreferenced one.

#include "support/ClassInfo.h"
#include "persistence/Component.h"

#include <string>
#include <string_view>
#include <vector>

class TClassRegistry {
public:
    using Factory = TComponent& (*)(TComponent& owner, TComponent* parent, std::string name);

    // Registers `type` under its class name; a second registration of the
    // same name replaces the first.
    void Register(const TClass& type, Factory factory);
    // A component class made with T(owner, name).
    template <class T>
    void Register()
    {
        Register(T::Class, [](TComponent& owner, TComponent* /*parent*/, std::string name) -> TComponent& {
            return TComponent::Create<T>(owner, std::move(name));
        });
    }

    // The class of that name (ASCII case ignored); null when not registered.
    const TClass* Find(std::string_view className) const;
    // A new component of the registered class; EClassNotFound "Class X not
    // found" when there is none of that name.
    TComponent& Create(std::string_view className, TComponent& owner, TComponent* parent,
                       std::string name) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    // The class of entry `index` (0 to Count() - 1), in the order registered.
    const TClass& ClassAt(int index) const { return *entries_.at(static_cast<std::size_t>(index)).type; }

private:
    struct Entry {
        const TClass* type;
        Factory factory;
    };
    const Entry* FindEntry(std::string_view className) const;

    std::vector<Entry> entries_;
};
