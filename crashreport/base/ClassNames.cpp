#include "base/ClassNames.h"

#include "support/AsciiCase.h"
#include "support/ClassInfo.h"
#include "base/Demangling.h"

#include <cxxabi.h>

#include <cstring>
#include <type_traits>

namespace crashreport {

namespace {

// The metaclass's name pointer is its first member.
static_assert(std::is_standard_layout_v<TClass>);

constexpr std::size_t kPage = 4096;

std::string UpperTrimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return AsciiUpperCase(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

bool NameMatches(std::string_view name, const std::string& wantedUpper)
{
    if (UpperTrimmed(name) == wantedUpper)
        return true;
    const auto colon = name.rfind("::");
    return colon != std::string_view::npos && UpperTrimmed(name.substr(colon + 2)) == wantedUpper;
}

// A zero-terminated text readable page by page.
bool IsReadableText(const char* text, const TReadableTest& readable)
{
    for (;;) {
        const std::size_t toPageEnd = kPage - reinterpret_cast<std::uintptr_t>(text) % kPage;
        if (!readable(text, toPageEnd))
            return false;
        if (std::memchr(text, 0, toPageEnd))
            return true;
        text += toPageEnd;
    }
}

void CollectNames(const std::type_info& type, std::vector<std::string>& names)
{
    names.push_back(TypeName(type));
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
        CollectNames(*single->__base_type, names);
    } else if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i)
            CollectNames(*multiple->__base_info[i].__base_type, names);
    }
}

} // namespace

bool IsValidClass(const TClass* type, const TReadableTest& readable)
{
    if (!type || !readable(type, sizeof(TClass)))
        return false;
    const char* name = nullptr;
    std::memcpy(&name, static_cast<const void*>(type), sizeof name);
    return name && IsReadableText(name, readable);
}

bool IsValidObject(const TObject* object, const TReadableTest& readable)
{
    if (!object || !readable(object, sizeof(void*)))
        return false;
    // The metaclass comes through the object's virtual table: its slots must be readable too.
    const void* const* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(object), sizeof table);
    if (!table || !readable(table, 4 * sizeof(void*)))
        return false;
    return IsValidClass(&object->ClassType(), readable);
}

bool InheritsFromName(const TClass& type, std::string_view wanted)
{
    const std::string upper = UpperTrimmed(wanted);
    for (const TClass* current = &type; current; current = current->ClassParent()) {
        if (NameMatches(current->ClassName(), upper))
            return true;
    }
    return false;
}

bool InheritsFromNameChecked(const TClass* type, std::string_view wanted, const TReadableTest& readable)
{
    const std::string upper = UpperTrimmed(wanted);
    for (const TClass* current = type; current; current = current->ClassParent()) {
        if (!IsValidClass(current, readable))
            return false;
        if (NameMatches(current->ClassName(), upper))
            return true;
    }
    return false;
}

bool IsManageableObject(const TObject* object, const TReadableTest& readable)
{
    return IsValidObject(object, readable) &&
           !InheritsFromNameChecked(&object->ClassType(), "EAbort", readable);
}

std::vector<std::string> TypeAndBaseNames(const std::type_info& type)
{
    std::vector<std::string> names;
    CollectNames(type, names);
    return names;
}

bool TypeInheritsFromName(const std::type_info& type, std::string_view wanted)
{
    return NamesInclude(TypeAndBaseNames(type), wanted);
}

bool NamesInclude(const std::vector<std::string>& names, std::string_view wanted)
{
    const std::string upper = UpperTrimmed(wanted);
    for (const std::string& name : names) {
        if (NameMatches(name, upper))
            return true;
    }
    return false;
}

} // namespace crashreport
