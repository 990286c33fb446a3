#pragma once

// Exceptions of the class library, with its message texts. Every one is a
// std::runtime_error, so code that catches those keeps working.

#include "support/ClassInfo.h"

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error, public TObject {
    CLASSLIB_CLASS(Exception, TObject)
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

#define CLASSLIB_EXCEPTION(Name, Parent)                                                                     \
    class Name : public Parent {                                                                             \
        CLASSLIB_CLASS(Name, Parent)                                                                         \
    public:                                                                                                  \
        using Parent::Parent;                                                                                \
    };

CLASSLIB_EXCEPTION(EAbort, Exception)
CLASSLIB_EXCEPTION(EConvertError, Exception)
CLASSLIB_EXCEPTION(EListError, Exception)
CLASSLIB_EXCEPTION(EStringListError, Exception)
CLASSLIB_EXCEPTION(EStreamError, Exception)
CLASSLIB_EXCEPTION(EReadError, EStreamError)
CLASSLIB_EXCEPTION(EWriteError, EStreamError)
CLASSLIB_EXCEPTION(EClassNotFound, EReadError)
CLASSLIB_EXCEPTION(EFCreateError, EStreamError)
CLASSLIB_EXCEPTION(EFOpenError, EStreamError)
CLASSLIB_EXCEPTION(EComponentError, Exception)
CLASSLIB_EXCEPTION(EPropertyError, Exception)
CLASSLIB_EXCEPTION(EInvalidOperation, Exception)
CLASSLIB_EXCEPTION(EOutOfResources, Exception)
CLASSLIB_EXCEPTION(EAbstractError, Exception)
CLASSLIB_EXCEPTION(EInvalidPointer, Exception)
CLASSLIB_EXCEPTION(EIntError, Exception)
CLASSLIB_EXCEPTION(EDivByZero, EIntError)
CLASSLIB_EXCEPTION(EIntOverflow, EIntError)
CLASSLIB_EXCEPTION(EMathError, Exception)
CLASSLIB_EXCEPTION(EInvalidOp, EMathError)
CLASSLIB_EXCEPTION(EInvalidGraphicOperation, Exception)
CLASSLIB_EXCEPTION(EAssertionFailed, Exception)

#undef CLASSLIB_EXCEPTION

// Message texts; the %-forms go through Format.
namespace RtlText {
inline constexpr char ListIndexError[] = "List index out of bounds (%d)";
inline constexpr char ListCapacityError[] = "List capacity out of bounds (%d)";
inline constexpr char ListCountError[] = "List count out of bounds (%d)";
inline constexpr char DuplicateString[] = "String list does not allow duplicates";
inline constexpr char SortedListError[] = "Operation not allowed on sorted string list";
inline constexpr char ReadError[] = "Stream read error";
inline constexpr char WriteError[] = "Stream write error";
inline constexpr char FCreateError[] = "Cannot create file \"%s\"";
inline constexpr char FOpenError[] = "Cannot open file \"%s\"";
inline constexpr char InvalidFormat[] = "Format '%s' invalid or incompatible with argument";
inline constexpr char ArgumentMissing[] = "No argument for format '%s'";
inline constexpr char AssignError[] = "Cannot assign a %s to a %s";
inline constexpr char InvalidInteger[] = "'%s' is not a valid integer value";
inline constexpr char InvalidFloat[] = "'%s' is not a valid floating point value";
inline constexpr char InvalidDate[] = "'%s' is not a valid date";
inline constexpr char InvalidTime[] = "'%s' is not a valid time";
inline constexpr char DateEncodeError[] = "Invalid argument to date encode";
inline constexpr char TimeEncodeError[] = "Invalid argument to time encode";
inline constexpr char DivByZero[] = "Division by zero";
inline constexpr char IntOverflow[] = "Integer overflow";
inline constexpr char InvalidOp[] = "Invalid floating point operation";
inline constexpr char AbstractError[] = "Abstract Error";
inline constexpr char InvalidPointer[] = "Invalid pointer operation";
inline constexpr char OutOfResources[] = "Out of system resources";
inline constexpr char UnknownProperty[] = "Property %s does not exist";
inline constexpr char ClassNotFound[] = "Class %s not found";
inline constexpr char ReadOnlyProperty[] = "Property is read-only";
inline constexpr char InvalidPropertyValue[] = "Invalid property value";
inline constexpr char InvalidImageSize[] = "Invalid image size";
inline constexpr char TooManyImages[] = "Too many images";
} // namespace RtlText
