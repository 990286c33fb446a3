#pragma once

// Texts are 8-bit strings in the ANSI code page inside the program; the
// system's wide-character calls get them converted here.

#include <string>
#include <string_view>

std::wstring ToWide(std::string_view text);
std::string ToAnsi(std::wstring_view text);
