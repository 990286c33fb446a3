/*
 * Keeps component classes in a list searched from the front by class name. Registration and lookup
 * compare names the same way, ignoring ASCII case, so two spellings that differ in case share one
 * entry.
 */
#include "persistence/ClassRegistry.h"

#include "support/AsciiCase.h"
#include "persistence/Component.h"
#include "support/Exceptions.h"
#include "text/Format.h"

void TClassRegistry::Register(const TClass& type, Factory factory)
{
    for (Entry& entry : entries_)
        if (EqualsIgnoringAsciiCase(entry.type->ClassName(), type.ClassName())) {
            // Overwritten in place, so the entry keeps its index for ClassAt.
            entry = Entry{&type, factory};
            return;
        }
    // The entry holds the address of type, which must outlive the registry.
    entries_.push_back(Entry{&type, factory});
}

// The pointer returned is good until the next Register, which may move the entries.
const TClassRegistry::Entry* TClassRegistry::FindEntry(std::string_view className) const
{
    for (const Entry& entry : entries_)
        if (EqualsIgnoringAsciiCase(entry.type->ClassName(), className))
            return &entry;
    return nullptr;
}

const TClass* TClassRegistry::Find(std::string_view className) const
{
    const Entry* entry = FindEntry(className);
    return entry ? entry->type : nullptr;
}

TComponent& TClassRegistry::Create(std::string_view className, TComponent& owner, TComponent* parent,
                                   std::string name) const
{
    const Entry* entry = FindEntry(className);
    if (!entry)
        throw EClassNotFound(Format(RtlText::ClassNotFound, {std::string(className)}));
    return entry->factory(owner, parent, std::move(name));
}
