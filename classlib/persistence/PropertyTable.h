#pragma once

// Published properties: a class lists the properties a saver or loader may
// read and write by name (kind, getter, setter, default, stored flag).
// A class that publishes declares itself with CLASSLIB_CLASS_PUBLISHED and
// fills the table in PublishProperties:
//
//   void TPanel::PublishProperties(TPropertyTable& table)
//   {
//       table.Property("Caption", &TPanel::Caption, &TPanel::SetCaption);
//       table.Property("Visible", &TPanel::Visible, &TPanel::SetVisible).Default = 1;
//       table.Enumeration("Align", &TPanel::Align, &TPanel::SetAlign, {"alNone", "alTop", ...});
//       table.SubObject("Bevel", &TPanel::Bevel);
//   }

#include "support/ClassInfo.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

class TPersistent;

enum class TTypeKind { tkInteger, tkEnumeration, tkFloat, tkString, tkClass };

// Ordinals (integers, enumerations, Booleans) as int64, floats as double,
// strings, sub-objects as a pointer.
using TPropValue = std::variant<std::int64_t, double, std::string, TPersistent*>;

struct TPropInfo {
    std::string Name;
    TTypeKind Kind = TTypeKind::tkInteger;
    // tkEnumeration: the name of each ordinal ("False", "True" for a Boolean).
    std::vector<std::string> EnumNames;
    // Ordinal kinds: a value equal to it is not stored.
    std::optional<std::int64_t> Default;
    bool Stored = true;
    // When set, decides instead of the default whether the value is stored.
    std::function<bool(const TObject& object)> StoredTest;
    std::function<TPropValue(const TObject& object)> Get;
    // Empty for a sub-object, which is changed through its own properties.
    std::function<void(TObject& object, const TPropValue& value)> Set;
};

class TPropertyTable {
public:
    // Integer, Boolean, float or string property (kind from the getter's type).
    template <class C, class R, class A>
    TPropInfo& Property(std::string name, R (C::*get)() const, void (C::*set)(A))
    {
        using Value = std::decay_t<R>;
        TTypeKind kind = TTypeKind::tkInteger;
        std::vector<std::string> names;
        if constexpr (std::is_same_v<Value, bool>) {
            kind = TTypeKind::tkEnumeration;
            names = {"False", "True"};
        } else if constexpr (std::is_enum_v<Value>) {
            kind = TTypeKind::tkEnumeration;
        } else if constexpr (std::is_floating_point_v<Value>) {
            kind = TTypeKind::tkFloat;
        } else if constexpr (std::is_convertible_v<Value, std::string_view>) {
            kind = TTypeKind::tkString;
        } else {
            static_assert(std::is_integral_v<Value>, "a property is an ordinal, a float or a string");
        }
        return Add(std::move(name), kind, std::move(names), get, set);
    }
    // An enumeration with the names of its values, in order.
    template <class C, class R, class A>
    TPropInfo& Enumeration(std::string name, R (C::*get)() const, void (C::*set)(A),
                           std::vector<std::string> names)
    {
        return Add(std::move(name), TTypeKind::tkEnumeration, std::move(names), get, set);
    }
    // A sub-object owned by the object (a font, a bevel): read only.
    template <class C, class P>
    TPropInfo& SubObject(std::string name, P* (C::*get)() const)
    {
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = TTypeKind::tkClass;
        info.Get = [get](const TObject& object) -> TPropValue {
            return static_cast<TPersistent*>((static_cast<const C&>(object).*get)());
        };
        properties_.push_back(std::move(info));
        return properties_.back();
    }

    // A reference to another component (not owned): stored by the
    // component's name; null clears it.
    template <class C, class T>
    TPropInfo& Reference(std::string name, T* (C::*get)() const, void (C::*set)(T*))
    {
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = TTypeKind::tkClass;
        info.Get = [get](const TObject& object) -> TPropValue {
            return static_cast<TPersistent*>((static_cast<const C&>(object).*get)());
        };
        info.Set = [set](TObject& object, const TPropValue& value) {
            TPersistent* target = ValueAs<TPersistent*>(value);
            T* typed = dynamic_cast<T*>(target);
            if (target != nullptr && typed == nullptr)
                InvalidValue();
            (static_cast<C&>(object).*set)(typed);
        };
        properties_.push_back(std::move(info));
        return properties_.back();
    }

    // A property kept without accessors of the forms above (a plain field,
    // a set as its bits): read and written through the given functions.
    TPropInfo& Custom(std::string name, TTypeKind kind, std::function<TPropValue(const TObject& object)> get,
                      std::function<void(TObject& object, const TPropValue& value)> set,
                      std::vector<std::string> enumNames = {})
    {
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.EnumNames = std::move(enumNames);
        info.Get = std::move(get);
        info.Set = std::move(set);
        properties_.push_back(std::move(info));
        return properties_.back();
    }
    // A sub-object reached through a function of the object.
    TPropInfo& SubObject(std::string name, std::function<TPersistent*(const TObject& object)> get)
    {
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = TTypeKind::tkClass;
        info.Get = [get = std::move(get)](const TObject& object) -> TPropValue { return get(object); };
        properties_.push_back(std::move(info));
        return properties_.back();
    }

    // The value as T; EPropertyError "Invalid property value" when it holds another kind.
    template <class T>
    static const T& ValueAs(const TPropValue& value)
    {
        if (const T* held = std::get_if<T>(&value))
            return *held;
        InvalidValue();
    }

    const std::vector<TPropInfo>& Properties() const { return properties_; }
    // The property of that name (ASCII case ignored), or null.
    const TPropInfo* Find(std::string_view name) const;

private:
    template <class C, class R, class A>
    TPropInfo& Add(std::string name, TTypeKind kind, std::vector<std::string> names, R (C::*get)() const,
                   void (C::*set)(A))
    {
        using Value = std::decay_t<R>;
        using Argument = std::decay_t<A>;
        TPropInfo info;
        info.Name = std::move(name);
        info.Kind = kind;
        info.EnumNames = std::move(names);
        info.Get = [get](const TObject& object) -> TPropValue {
            const auto& value = (static_cast<const C&>(object).*get)();
            if constexpr (std::is_floating_point_v<Value>)
                return static_cast<double>(value);
            else if constexpr (std::is_convertible_v<Value, std::string_view>)
                return std::string(std::string_view(value));
            else
                return static_cast<std::int64_t>(value);
        };
        info.Set = [set](TObject& object, const TPropValue& value) {
            auto& target = static_cast<C&>(object);
            if constexpr (std::is_floating_point_v<Argument>)
                (target.*set)(static_cast<Argument>(ValueAs<double>(value)));
            else if constexpr (std::is_convertible_v<Argument, std::string_view> ||
                               std::is_constructible_v<Argument, std::string>)
                (target.*set)(Argument(ValueAs<std::string>(value)));
            else if constexpr (std::is_same_v<Argument, bool>)
                (target.*set)(ValueAs<std::int64_t>(value) != 0);
            else {
                const std::int64_t number = ValueAs<std::int64_t>(value);
                // A stored number the property cannot hold is refused, not cut.
                if constexpr (std::is_integral_v<Argument>)
                    if (!std::in_range<Argument>(number))
                        InvalidValue();
                (target.*set)(static_cast<Argument>(number));
            }
        };
        properties_.push_back(std::move(info));
        return properties_.back();
    }

    [[noreturn]] static void InvalidValue();

    std::vector<TPropInfo> properties_;
};

// The published properties of the class and its ancestors, the ancestors' first.
TPropertyTable GetPropList(const TClass& type);
// By name on an object's class; EPropertyError "Property X does not exist",
// or "Property is read-only" for setting a sub-object.
TPropValue GetPropValue(const TObject& object, std::string_view name);
void SetPropValue(TObject& object, std::string_view name, const TPropValue& value);
// True when the property's value is to be written: it is stored and passes
// its stored test or, without one, an ordinal differs from its declared default.
bool IsStoredProp(const TObject& object, const TPropInfo& info);
