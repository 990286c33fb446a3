// Registry values as the reporter reads them.
#pragma once

#include <windows.h>

#include <string>

namespace crashreport {

// A text value; empty when the key or value is missing or is no text. A leading "\" of the key
// path is dropped.
std::string ReadKey(HKEY root, const std::string& keyPath, const std::string& valueName);
// The value exists (its size and then its data can be read).
bool CheckKey(HKEY root, const std::string& keyPath, const std::string& valueName);

} // namespace crashreport
