#pragma once

// The value tags of form streams (the byte before every value).
//
// A form stream: the signature "SVF1", then the root object.
//   object   := { name value } end { name object } end
//               (properties, then the owned components by name)
//   name     := length byte, that many characters
//   value    := tag, then by tag: int8 / int16 / int32 / int64 (little-endian),
//               double (8 bytes), string and binary (uint32 length, bytes),
//               ident (name form), list (values up to end),
//               object (a sub-object: object form),
//               collection ({ item object } end, each item tagged object)
// The end tag closes a list, a property block and a component block.
// In a component block, a name of kChildMarker and a class name stands for
// an unnamed child the component streams (GetChildren). A name of
// kClassMarker and a class name is followed by the component's name and
// its parent's (kOwnerParent: the component whose block it is in; empty:
// none), then the object: the reader uses the owned component of that name,
// or creates one of that class through its class registry. A plain name
// (older forms) names an owned component that must exist. A property that
// refers to another component of the form holds its name as an ident.

#include <cstdint>

enum class TFormValueKind : std::uint8_t {
    fvEnd = 0,
    fvList = 1,
    fvInt8 = 2,
    fvInt16 = 3,
    fvInt32 = 4,
    fvInt64 = 5,
    fvDouble = 6,
    fvString = 7,
    fvIdent = 8,
    fvFalse = 9,
    fvTrue = 10,
    fvBinary = 11,
    fvObject = 12,
    fvCollection = 13,
};

inline constexpr char kFormSignature[4] = {'S', 'V', 'F', '1'};
inline constexpr char kChildMarker = '@';
inline constexpr char kClassMarker = '#';
inline constexpr char kOwnerParent[] = "@";
