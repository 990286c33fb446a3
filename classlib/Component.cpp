#include "Component.h"

#include "AsciiCase.h"

TComponent::TComponent(TComponent* owner, std::string name) : owner_(owner), name_(std::move(name)) {}

TComponent::~TComponent()
{
    DestroyComponents();
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        std::unique_ptr<TComponent> last = std::move(components_.back());
        components_.pop_back();
        last.reset();
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    for (const auto& component : components_)
        if (EqualsIgnoringAsciiCase(component->Name(), name))
            return component.get();
    return nullptr;
}
