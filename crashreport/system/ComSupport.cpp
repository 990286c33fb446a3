#include "system/ComSupport.h"

namespace crashreport {

bool SupportsEx(IUnknown* instance, REFIID iid, void** object)
{
    if (!object)
        return false;
    *object = nullptr;
    return instance && SUCCEEDED(instance->QueryInterface(iid, object)) && *object;
}

} // namespace crashreport
