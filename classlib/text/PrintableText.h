#pragma once

#include <string>
#include <string_view>

// Bytes from outside the program (a datagram, a server's reply) as one line
// of plain ASCII for a window and a log file: printable ASCII stays, the
// backslash becomes "\\" and every other byte "\xHH" (upper-case hex), so
// control bytes and line breaks can neither act nor split the line, and the
// original bytes can be read back from it.
std::string PrintableText(std::string_view bytes);
