// An ISAPI extension that links the crash reporter and carries its data: a request writes a page
// to its client in two blocks, or (query "error") sends the reporter's error page to its client.
// Its exports answer the last page the reporter kept and send the error page outside a request.
#include "base/Qzconsts.h"
#include "crashreport/CrashReporter.h"
#include "system/ProcessServices.h"
#include "dispatch/ReporterState.h"
#include "delivery/WebApplication.h"

#include <windows.h>
#include <httpext.h>

#include <cstring>
#include <string>

using namespace crashreport;

namespace {

HMODULE gModule = nullptr;

int CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer && size > 0) {
        const std::size_t count = text.size() < static_cast<std::size_t>(size - 1) ? text.size() : size - 1;
        std::memcpy(buffer, text.data(), count);
        buffer[count] = '\0';
    }
    return static_cast<int>(text.size());
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        gModule = instance;
        StartCrashReporter(instance, nullptr);
    } else if (reason == DLL_PROCESS_DETACH) {
        StopCrashReporter(reserved != nullptr);
    }
    return TRUE;
}

extern "C" {

__declspec(dllexport) int IsapiSendErrorPage(char* error, int size);

char gRequestError[256] = {};
int gRequestErrorPageSent = -1;

__declspec(dllexport) DWORD WINAPI HttpExtensionProc(EXTENSION_CONTROL_BLOCK* block)
{
    if (block->lpszQueryString && std::strcmp(block->lpszQueryString, "error") == 0) {
        gRequestErrorPageSent = IsapiSendErrorPage(gRequestError, sizeof gRequestError);
        return HSE_STATUS_SUCCESS;
    }
    for (const char* text : {"<p>First block</p>\r\n", "<p>Second block</p>\r\n"}) {
        DWORD count = static_cast<DWORD>(std::strlen(text));
        if (!block->WriteClient(block->ConnID, const_cast<char*>(text), &count, 0))
            return HSE_STATUS_ERROR;
    }
    return HSE_STATUS_SUCCESS;
}

// What the error page sent in the last "error" request answered (as IsapiSendErrorPage; -1: no
// such request), with its error.
__declspec(dllexport) int IsapiRequestErrorPage(char* error, int size)
{
    CopyOut(gRequestError, error, size);
    return gRequestErrorPageSent;
}

// The last page the reporter kept; -1 for none.
__declspec(dllexport) int IsapiLastPage(char* buffer, int size)
{
    TReporterState* state = ReporterState();
    const std::optional<std::string> page = state ? state->delivery.lastPage.Current() : std::nullopt;
    return page ? CopyOut(*page, buffer, size) : -1;
}

// 1: the error page was sent; 0: it was not, with the reporter's last error in the buffer.
__declspec(dllexport) int IsapiSendErrorPage(char* error, int size)
{
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = QzVals[i];
    bool execute = true;
    DeliverErrorPage(gModule, "Access violation at address 00401000.", std::string(), texts, execute);
    CopyOut(execute ? std::string() : GetLastQuenzelLogErrorMsg(), error, size);
    return execute ? 1 : 0;
}

} // extern "C"
