// Texts of WinInet's error codes and the last error of a web upload.
#pragma once

#include <string>

namespace crashreport {

// The English text of a WinInet error code; empty for a code outside the table.
std::string WinInetErrorText(unsigned long code);

// "HTTP error code: 404 (Not Found)"; code -1 names the missing "wininet.dll". Empty for 0.
std::string WebErrorMessage(const std::string& protocol, long code, const std::string& response);

} // namespace crashreport
