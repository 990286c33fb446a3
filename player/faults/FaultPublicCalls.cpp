// The test build's door to the crash reporter's public calls: the per-thread and whole
// switches, the notify and error calls, the last exception's data and the manager of a
// caught exception (an ordinary one, or an abort that is never reported).
#include "dispatch/Dispatcher.h"

#include <windows.h>

#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

using namespace crashreport;

namespace {

// The class library's silent exception, known to the reporter by its name.
class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

bool Is(const char* name, const char* wanted)
{
    return name && std::strcmp(name, wanted) == 0;
}

} // namespace

extern "C" {

// Runs one public call in the calling thread and returns its answer (0 or 1; -1 for an
// unknown name). "InThread" and "State" take "0" or "1" ("" only asks).
__declspec(dllexport) int SonveloPublicCall(const char* name, const char* text)
{
    const std::string argument = text ? text : "";
    if (Is(name, "InThread")) {
        if (!argument.empty())
            SetQuenzelLogInThread(GetCurrentThreadId(), argument == "1");
        return IsQuenzelLogActiveInThread(GetCurrentThreadId()) ? 1 : 0;
    }
    if (Is(name, "State")) {
        if (!argument.empty())
            SetQuenzelLogState(argument == "1");
        return IsQuenzelLogActive() ? 1 : 0;
    }
    if (Is(name, "Notify")) {
        const std::runtime_error error(argument);
        return StandardQuenzelNotify(&error, reinterpret_cast<const void*>(&SonveloPublicCall)) ? 1 : 0;
    }
    if (Is(name, "Error"))
        return StandardQuenzelError(argument) ? 1 : 0;
    if (Is(name, "ShowLast")) {
        try {
            throw std::logic_error(argument);
        } catch (...) {
            // The object lives while its handler runs.
            return ShowLastExceptionData() ? 1 : 0;
        }
    }
    if (Is(name, "Throw") || Is(name, "Abort")) {
        try {
            if (Is(name, "Abort"))
                throw EAbort();
            throw std::runtime_error(argument);
        } catch (...) {
            return ExceptionManager(TRaiserType::Local) ? 1 : 0;
        }
    }
    return -1;
}

} // extern "C"
