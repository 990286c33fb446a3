#include "system/Qzlang.h"

#include "base/Qzcore.h"

#include <windows.h>

namespace crashreport {

std::uint8_t CharSetOfCodePage(unsigned codePage)
{
    CHARSETINFO info = {};
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<std::uintptr_t>(codePage)), &info,
                              TCI_SRCCODEPAGE))
        return DEFAULT_CHARSET;
    return static_cast<std::uint8_t>(info.ciCharset);
}

std::uint8_t UserCharSet()
{
    char text[7] = {};
    const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, text, 6);
    const int codePage =
        StrToIntDef(std::string(text, length > 0 ? length - 1 : 0), static_cast<int>(GetACP()));
    return CharSetOfCodePage(static_cast<unsigned>(codePage));
}

} // namespace crashreport
