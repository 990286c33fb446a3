// Linked into the programs that want the call stack of every C++ throw in
// their exception reports, together with --wrap=__cxa_throw: every throw
// passes here first.
#include "StackTrace.h"

#include <typeinfo>

extern "C" {
[[noreturn]] void __real___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*));

[[noreturn]] void __wrap___cxa_throw(void* object, std::type_info* type, void (*destructor)(void*))
{
    RecordThrowStackTrace(__builtin_return_address(0));
    __real___cxa_throw(object, type, destructor);
}
}
