#pragma once

// Class-name tests on exception objects: by the class library's metaclass
// chain, checked against a readability test for objects that may be gone,
// and by C++ run-time type information for any thrown type.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class TClass;
class TObject;

namespace crashreport {

// Whether `size` bytes at `address` can be read (VirtualQuery on Windows).
using TReadableTest = std::function<bool(const void* address, std::size_t size)>;

// The metaclass and its zero-terminated name can be read.
bool IsValidClass(const TClass* type, const TReadableTest& readable);
// The object's pointer-sized head can be read and its metaclass is valid.
bool IsValidObject(const TObject* object, const TReadableTest& readable);

// The class or one of its parents is named `wanted` (trimmed, ASCII case
// ignored). The checked form stops, answering false, at the first metaclass
// that is not valid.
bool InheritsFromName(const TClass& type, std::string_view wanted);
bool InheritsFromNameChecked(const TClass* type, std::string_view wanted, const TReadableTest& readable);

// A valid object whose class does not descend from EAbort.
bool IsManageableObject(const TObject* object, const TReadableTest& readable);

// The readable name of a thrown type and of all its base classes, the type first.
std::vector<std::string> TypeAndBaseNames(const std::type_info& type);
// The thrown type or one of its bases is named `wanted` (trimmed, ASCII case
// ignored; a name with a namespace also matches by its last part).
bool TypeInheritsFromName(const std::type_info& type, std::string_view wanted);
// One of the class names (a class and its ancestors) is `wanted`, as above.
bool NamesInclude(const std::vector<std::string>& names, std::string_view wanted);

} // namespace crashreport
