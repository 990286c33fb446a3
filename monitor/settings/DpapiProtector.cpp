#include "settings/DpapiProtector.h"

#include "support/WinHandles.h"

#include <windows.h>
#include <wincrypt.h>

namespace {

std::optional<std::string> Run(std::string_view input, bool protect)
{
    DATA_BLOB in{static_cast<DWORD>(input.size()), reinterpret_cast<BYTE*>(const_cast<char*>(input.data()))};
    DATA_BLOB out{};
    const BOOL ok =
        protect
            ? CryptProtectData(&in, L"Monitor", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)
            : CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
    if (!ok)
        return std::nullopt;
    const LocalMemory<BYTE> owned(out.pbData);
    return std::string(reinterpret_cast<const char*>(out.pbData), out.cbData);
}

} // namespace

std::optional<std::string> DpapiProtector::Protect(std::string_view plain) const
{
    return Run(plain, true);
}

std::optional<std::string> DpapiProtector::Unprotect(std::string_view data) const
{
    return Run(data, false);
}
