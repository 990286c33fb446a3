// The password request of this module's data as plain exports: another module's reporter (or
// this module's own registry) asks, this module's password handlers answer.
#include "report/EventHandlers.h"
#include "symbols/ModuleRegistry.h"
#include "base/ReporterApiEvents.h"
#include "dispatch/ReporterState.h"

#include <cstring>
#include <string>

namespace crashreport {

namespace {

TQuenzelExceptionRecord Adopted(const QuenzelLogEventRecord* record)
{
    TQuenzelExceptionRecord adopted;
    if (!record)
        return adopted;
    adopted.RaiseAddress = record->ExceptionAddress;
    adopted.RaiseThreadId = record->ThreadId;
    adopted.ExceptionClass = record->ExceptionClass ? record->ExceptionClass : "";
    adopted.ExceptionMessage = record->ExceptionMessage ? record->ExceptionMessage : "";
    adopted.BugId = record->BugId ? record->BugId : "";
    return adopted;
}

} // namespace

extern "C" {

// The buffer holds a length-prefixed password (at most 255 characters); it receives this
// module's answer cut to maxLength. The record is the report the question belongs to (null:
// none).
__declspec(dllexport) void QuenzelLog_PasswordRequestEventEx(const QuenzelLogEventRecord* record,
                                                             unsigned char* password, int maxLength)
{
    TReporterState* state = ReporterState();
    if (!password || !state || !state->installed)
        return;
    try {
        std::string text(reinterpret_cast<const char*>(password + 1), password[0]);
        const TQuenzelExceptionRecord adopted = Adopted(record);
        state->events.Raise(&TQuenzelLogHandlers::OnPasswordRequest, adopted, text);
        TQzPasswordBuffer answer(std::string{});
        answer.Put(text, maxLength);
        std::memcpy(password, answer.bytes, 1u + answer.bytes[0]);
    } catch (...) {
    }
}

__declspec(dllexport) void QuenzelLog_PasswordRequestEvent(unsigned char* password, int maxLength)
{
    QuenzelLog_PasswordRequestEventEx(nullptr, password, maxLength);
}

} // extern "C"

} // namespace crashreport
