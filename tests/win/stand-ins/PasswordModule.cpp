// A module whose reporter data the tests lock with a password: it answers the password request
// through its export with the answer the test set (none: the request is left as it came) and
// counts the requests; PasswordModuleCode is the code its data names; PasswordModuleCall calls
// back, so that its frame is on the stack meanwhile. Built with PASSWORD_MODULE_EX it answers
// through the request that carries the report, and keeps the message, thread and address of the
// last report it was asked with.
#include <windows.h>

#ifdef PASSWORD_MODULE_EX
#include "base/ReporterApiEvents.h"
#endif

#include <cstring>

namespace {

char gAnswer[256] = {};
bool gAnswers = false;
LONG gAsked = 0;
char gReportMessage[256] = {};
unsigned gReportThread = 0;
const void* gReportAddress = nullptr;

} // namespace

extern "C" {

__declspec(dllexport) void PasswordModuleSet(const char* answer)
{
    gAnswers = answer != nullptr;
    if (answer) {
        std::strncpy(gAnswer, answer, sizeof gAnswer - 1);
        gAnswer[sizeof gAnswer - 1] = '\0';
    }
    gAsked = 0;
    gReportMessage[0] = '\0';
    gReportThread = 0;
    gReportAddress = nullptr;
}

__declspec(dllexport) int PasswordModuleAsked()
{
    return gAsked;
}

#ifdef PASSWORD_MODULE_EX

__declspec(dllexport) void QuenzelLog_PasswordRequestEvent(unsigned char* password, int maxLength);

__declspec(dllexport) void QuenzelLog_PasswordRequestEventEx(const QuenzelLogEventRecord* report,
                                                             unsigned char* password, int maxLength)
{
    std::strncpy(gReportMessage, report && report->ExceptionMessage ? report->ExceptionMessage : "(none)",
                 sizeof gReportMessage - 1);
    gReportThread = report ? report->ThreadId : 0;
    gReportAddress = report ? report->ExceptionAddress : nullptr;
    QuenzelLog_PasswordRequestEvent(password, maxLength);
}

__declspec(dllexport) const char* PasswordModuleReport()
{
    return gReportMessage;
}

// The thread and the address of the report the module was last asked with (0 and null without).
__declspec(dllexport) void PasswordModuleReportPlace(unsigned* thread, const void** address)
{
    *thread = gReportThread;
    *address = gReportAddress;
}
#endif

__declspec(dllexport) void QuenzelLog_PasswordRequestEvent(unsigned char* password, int maxLength)
{
    InterlockedIncrement(&gAsked);
    if (!gAnswers || !password)
        return;
    std::size_t length = std::strlen(gAnswer);
    if (maxLength >= 0 && length > static_cast<std::size_t>(maxLength))
        length = static_cast<std::size_t>(maxLength);
    password[0] = static_cast<unsigned char>(length);
    std::memcpy(password + 1, gAnswer, length);
}

__declspec(dllexport) __attribute__((noinline)) int PasswordModuleCode(int value)
{
    volatile int result = value * 3 + 1;
    return result;
}

__declspec(dllexport) __attribute__((noinline)) int PasswordModuleCall(int (*callback)())
{
    volatile int result = callback();
    return result + 1;
}

} // extern "C"
