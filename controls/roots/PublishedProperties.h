#pragma once

// Property tables of the placed controls: the class library's control
// properties by name, so that each published class lists its properties in
// its own order in one place.

#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Adds the control property `name`: Left, Top, Width, Height, Align, Action,
// Caption, Color (stored unless ParentColor), Cursor, Enabled, Font (stored
// unless ParentFont), HelpContext, Hint, ParentColor, ParentFont,
// ParentShowHint, PopupMenu, ShowHint (stored unless ParentShowHint), Tag or
// Visible; of a windowed control also TabOrder or TabStop. Another name is a
// programming error (throws). The switches that make a value follow the
// parent's (ParentColor, ParentFont, ParentShowHint) have no default and go
// after their value: a store that sets every value it does not hold to the
// current one (which clears the switch) sets the switch last.
TPropInfo& XKTPublishControl(TPropertyTable& table, std::string_view name);

// Adds Ctl3D (stored unless ParentCtl3D) or ParentCtl3D (no default, after
// Ctl3D) of a custom control of the set. Another name is a programming error
// (throws).
TPropInfo& XKTPublishCtl3D(TPropertyTable& table, std::string_view name);

// The names of TXKTAlignment's values, agTopLeft to agBottomRight.
const std::vector<std::string>& XKTAlignmentNames();

// A string field of class C, stored, without behaviour (About texts).
template <class C>
TPropInfo& XKTPublishText(TPropertyTable& table, std::string name, std::string C::*field)
{
    return table.Custom(
        std::move(name), TTypeKind::tkString,
        [field](const TObject& object) -> TPropValue { return static_cast<const C&>(object).*field; },
        [field](TObject& object, const TPropValue& value) {
            static_cast<C&>(object).*field = TPropertyTable::ValueAs<std::string>(value);
        });
}

// A set of class C stored as its bits (ToBits, FromBits).
template <class C, class S>
TPropInfo& XKTPublishSet(TPropertyTable& table, std::string name, S (C::*get)() const, void (C::*set)(S))
{
    TPropInfo& info = table.Custom(
        std::move(name), TTypeKind::tkInteger,
        [get](const TObject& object) -> TPropValue {
            return static_cast<std::int64_t>((static_cast<const C&>(object).*get)().ToBits());
        },
        [set](TObject& object, const TPropValue& value) {
            (static_cast<C&>(object).*set)(S::FromBits(
                static_cast<decltype(S().ToBits())>(TPropertyTable::ValueAs<std::int64_t>(value))));
        });
    info.Default = 0;
    return info;
}

// A sub-object that C hands out by a non-const accessor.
template <class C, class P>
TPropInfo& XKTPublishSubObject(TPropertyTable& table, std::string name, P& (C::*get)())
{
    return table.SubObject(std::move(name), [get](const TObject& object) -> TPersistent* {
        return &(const_cast<C&>(static_cast<const C&>(object)).*get)();
    });
}

// A property whose setter takes an index before the value (SetInteger(index,
// value) and the like): a Boolean as an enumeration, anything else as an integer.
template <class C, class V>
TPropInfo& XKTPublishIndexed(TPropertyTable& table, std::string name, V (C::*get)() const,
                             void (C::*set)(int, V), int index)
{
    constexpr bool isBool = std::is_same_v<V, bool>;
    return table.Custom(
        std::move(name), isBool ? TTypeKind::tkEnumeration : TTypeKind::tkInteger,
        [get](const TObject& object) -> TPropValue {
            return static_cast<std::int64_t>((static_cast<const C&>(object).*get)());
        },
        [set, index](TObject& object, const TPropValue& value) {
            const std::int64_t number = TPropertyTable::ValueAs<std::int64_t>(value);
            if constexpr (isBool)
                (static_cast<C&>(object).*set)(index, number != 0);
            else if (!std::in_range<V>(number))
                throw EPropertyError(RtlText::InvalidPropertyValue);
            else
                (static_cast<C&>(object).*set)(index, static_cast<V>(number));
        },
        isBool ? std::vector<std::string>{"False", "True"} : std::vector<std::string>{});
}
