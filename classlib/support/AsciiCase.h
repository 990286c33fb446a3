#pragma once

#include <string>
#include <string_view>

// Case rules for names, keys and protocol tokens: only A-Z fold, so the
// result does not depend on the locale or the code page.
char AsciiLower(char c);
char AsciiUpper(char c);
std::string AsciiLowerCase(std::string_view text);
std::string AsciiUpperCase(std::string_view text);
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);
