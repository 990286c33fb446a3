// A console program that links the reporter and answers as a CGI program would when a report
// ends in its error page: the page of the text given (or a fixed one) on its standard output.
// Exit code 0: the page was sent; 1: not a web program; 2: sending failed (last error on
// standard error). With "stack" it writes the memory manager's stack text instead.
#include "system/ProcessServices.h"
#include "base/Qzconsts.h"
#include "api/Qzreport.h"
#include "delivery/WebApplication.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>

using namespace crashreport;

int main(int argc, char** argv)
{
    const std::string text =
        argc > 1 ? argv[1] : "Access violation at address 00401000.\r\nRead of address 00000000.";
    if (text == "stack") {
        _setmode(_fileno(stdout), _O_BINARY);
        const std::uintptr_t addresses[] = {reinterpret_cast<std::uintptr_t>(&main), 0};
        char buffer[3 * 257 + 1] = {};
        const char* end = FastMM_LogStackTrace(addresses, 2, buffer, false, false, false);
        std::fwrite(buffer, 1, static_cast<std::size_t>(end - buffer), stdout);
        return 0;
    }
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = QzVals[i];
    bool execute = true;
    DeliverErrorPage(GetModuleHandleW(nullptr), text, std::string(), texts, execute);
    if (!execute) {
        std::fprintf(stderr, "%s\n", GetLastQuenzelLogErrorMsg().c_str());
        return 2;
    }
    return IsWebApplication(GetModuleHandleW(nullptr)) ? 0 : 1;
}
