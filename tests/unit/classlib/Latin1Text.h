// UTF-16 text in Latin-1, "?" for the rest: a stand-in for the system's
// conversion into the ANSI code page, enough to see what reaches it.
#pragma once

#include <string>
#include <string_view>

inline std::string Latin1(std::u16string_view text)
{
    std::string ansi;
    for (char16_t c : text)
        ansi += c < 0x100 ? static_cast<char>(c) : '?';
    return ansi;
}
