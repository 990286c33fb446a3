#pragma once

// The crash reporter's own small rules and texts that need no system: the
// version test, module names, the guarded runner and the lines its internal
// error handler and last-error notes write.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace crashreport {

// The reporter's data version and a version accepted beside it: base to
// base + 100, base being the own version rounded down to a hundred.
inline constexpr int kReporterVersion = 6010;
bool IsCompatibleVersion(int version, int own = kReporterVersion);

// A module file name as the system may give it: "\??\C:\x.dll" and other
// forms with "?" keep only the part from the drive letter on.
std::string WithoutNtPrefix(const std::string& name);

// Codes of the reporter's last error.
enum class TQuenzelLogErrorCode {
    eeNone,
    eeShowError,
    eeLogError,
    eeEmailMAPIError,
    eeEmailShellError,
    eeEmailSMTPError,
    eeWebHTTPError,
    eeWebHTTPSError,
    eeWebFTPError,
    eeWebTrakerError
};
const char* ErrorCodeName(TQuenzelLogErrorCode code);

// The debugger lines of the last-error note and of the internal error handler.
std::string WarningLine(TQuenzelLogErrorCode code, std::uintptr_t address, const std::string& message);
std::string InternalErrorLine(const std::string& section, std::uintptr_t address, const std::string& message);
// The error note of a failing step: "[what] message", or "General 'what' error." without a message.
std::string StepErrorNote(const std::string& what, const std::string* message);

// Let through unchanged by the guarded runner.
class EIgnoreException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a start-up or shutdown step. An escaping exception other than
// EIgnoreException goes to `criticalError` as "name (Address: XXXXXXXX)",
// after which a silent abort (EAbort) is thrown; without a handler it
// becomes an Exception "Critical error at: ...".
using TCriticalError = std::function<void(const std::string& text)>;
void SafeExec(const std::function<void()>& procedure, const std::string& name, std::uintptr_t address,
              const TCriticalError& criticalError);

} // namespace crashreport
