#include "persistence/PropertyTable.h"

#include "support/AsciiCase.h"
#include "support/Exceptions.h"
#include "text/Format.h"

void TPropertyTable::InvalidValue()
{
    throw EPropertyError(RtlText::InvalidPropertyValue);
}

const TPropInfo* TPropertyTable::Find(std::string_view name) const
{
    for (const TPropInfo& info : properties_)
        if (EqualsIgnoringAsciiCase(info.Name, name))
            return &info;
    return nullptr;
}

TPropertyTable GetPropList(const TClass& type)
{
    std::vector<const TClass*> chain;
    for (const TClass* c = &type; c; c = c->ClassParent())
        chain.push_back(c);
    TPropertyTable table;
    for (auto c = chain.rbegin(); c != chain.rend(); ++c)
        (*c)->PublishOwnProperties(table);
    return table;
}

namespace {

// Searched from the most derived class up, so a class may republish a name.
const TPropInfo& FindProp(const TPropertyTable& table, std::string_view name)
{
    const auto& properties = table.Properties();
    for (auto info = properties.rbegin(); info != properties.rend(); ++info)
        if (EqualsIgnoringAsciiCase(info->Name, name))
            return *info;
    throw EPropertyError(Format(RtlText::UnknownProperty, {name}));
}

} // namespace

TPropValue GetPropValue(const TObject& object, std::string_view name)
{
    const TPropertyTable table = GetPropList(object.ClassType());
    return FindProp(table, name).Get(object);
}

void SetPropValue(TObject& object, std::string_view name, const TPropValue& value)
{
    const TPropertyTable table = GetPropList(object.ClassType());
    const TPropInfo& info = FindProp(table, name);
    if (!info.Set)
        throw EPropertyError(RtlText::ReadOnlyProperty);
    info.Set(object, value);
}

bool IsStoredProp(const TObject& object, const TPropInfo& info)
{
    if (!info.Stored)
        return false;
    if (info.StoredTest)
        return info.StoredTest(object);
    if (!info.Default)
        return true;
    const TPropValue value = info.Get(object);
    const auto* ordinal = std::get_if<std::int64_t>(&value);
    return !ordinal || *ordinal != *info.Default;
}
