#include "text/ComString.h"

#include <limits>

Bstr PackBytes(const void* bytes, std::size_t count)
{
    if (count > std::numeric_limits<UINT>::max() / 2)
        return Bstr();
    return Bstr(SysAllocStringByteLen(static_cast<const char*>(bytes), static_cast<UINT>(count)));
}
