#include "base/ReporterTexts.h"

#include "support/Exceptions.h"

#include <cstdio>

namespace crashreport {

bool IsCompatibleVersion(int version, int own)
{
    const int base = own / 100 * 100;
    return version >= base && version <= base + 100;
}

std::string WithoutNtPrefix(const std::string& name)
{
    const auto question = name.find('?');
    if (question == std::string::npos)
        return name;
    const auto colon = name.find(':', question);
    if (colon == std::string::npos || colon == 0)
        return name;
    return name.substr(colon - 1);
}

const char* ErrorCodeName(TQuenzelLogErrorCode code)
{
    static const char* const names[] = {
        "eeNone",           "eeShowError",    "eeLogError",      "eeEmailMAPIError", "eeEmailShellError",
        "eeEmailSMTPError", "eeWebHTTPError", "eeWebHTTPSError", "eeWebFTPError",    "eeWebTrakerError"};
    return names[static_cast<int>(code)];
}

std::string WarningLine(TQuenzelLogErrorCode code, std::uintptr_t address, const std::string& message)
{
    char text[64];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(address));
    return std::string("[WARNING] - Code: ") + ErrorCodeName(code) + " - Address: " + text +
           " - Message: \"" + message + "\"";
}

std::string InternalErrorLine(const std::string& section, std::uintptr_t address, const std::string& message)
{
    char text[64];
    std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(address));
    return "[ERROR] - Section: " + section + " - Address: " + text + " - Message: \"" + message + "\"";
}

std::string StepErrorNote(const std::string& what, const std::string* message)
{
    if (message)
        return "[" + what + "] " + *message;
    return "General '" + what + "' error.";
}

void SafeExec(const std::function<void()>& procedure, const std::string& name, std::uintptr_t address,
              const TCriticalError& criticalError)
{
    try {
        procedure();
    } catch (const EIgnoreException&) {
        throw;
    } catch (...) {
        if (criticalError) {
            char text[32];
            std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(address));
            criticalError(name + " (Address: " + text + ")");
            throw EAbort("");
        }
        std::string message = "General internal error.";
        try {
            throw;
        } catch (const Exception& error) {
            message = error.what();
        } catch (...) {
        }
        throw Exception("Critical error at: \"" + name + "\"\r\nError: \"" + message + "\".");
    }
}

} // namespace crashreport
