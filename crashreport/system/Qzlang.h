// The character set of the user's language, for the reporter's dialog fonts.
#pragma once

#include <cstdint>

namespace crashreport {

// The character set the system gives for an ANSI code page; DEFAULT_CHARSET when it knows none.
std::uint8_t CharSetOfCodePage(unsigned codePage);
// The character set of the user locale's default ANSI code page (the process's code page when
// the locale names none).
std::uint8_t UserCharSet();

} // namespace crashreport
