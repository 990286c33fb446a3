#include "support/ClassInfo.h"

#include "support/AsciiCase.h"

bool TClass::InheritsFrom(const TClass& ancestor) const
{
    for (const TClass* c = this; c; c = c->parent_)
        if (c == &ancestor)
            return true;
    return false;
}

bool TClass::InheritsFrom(std::string_view ancestorName) const
{
    for (const TClass* c = this; c; c = c->parent_)
        if (EqualsIgnoringAsciiCase(c->ClassName(), ancestorName))
            return true;
    return false;
}

void TClass::PublishOwnProperties(TPropertyTable& table) const
{
    if (publish_)
        publish_(table);
}
