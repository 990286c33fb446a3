#pragma once

// Process services of the crash reporter: the debugger test, module file
// names, the last error of the reporter and its internal error handler.

#include "base/ReporterTexts.h"

#include <windows.h>

#include <string>

namespace crashreport {

// A debugger is attached to the process.
bool DebuggerPresent() noexcept;
// The program never runs inside the development environment here.
constexpr bool IntoIDE()
{
    return false;
}

// Every short (8.3) component of `name` replaced by its long form (only when
// the name contains "~"); from the first component not found on, the rest
// stays as given.
std::string GetLongNameFromShort(const std::string& name);
// The module's file name, without an NT prefix, in its long form.
std::string ModuleFileName(HMODULE module);
// The folder for temporary files, with its closing backslash.
std::string TempFolder();
// A file (not a folder) of that name exists.
bool FileExists(const std::string& path);
// The name as a full path; the name itself when the system cannot make one.
std::string FullPath(const std::string& name);
// Whether two names lead to one existing file (its volume and index compared, not the names).
bool SameFile(const std::string& a, const std::string& b);
// The system's text for an error code, without the closing line break; empty when it has none.
std::string SystemErrorText(unsigned long code);

// The reporter's last error: set (also sent to the debugger output), cleared, read.
void SetLastQuenzelLogError(TQuenzelLogErrorCode code, const std::string& message);
void ClearLastQuenzelLogError();
TQuenzelLogErrorCode GetLastQuenzelLogErrorCode();
std::string GetLastQuenzelLogErrorMsg();

// What happens when the reporter itself fails (InternalErrorHandler.cpp): nothing for an
// exception in flight of the kinds it leaves alone (EAbort, EQuenzelSocketError) or without a
// debugger; under one, a line to the debugger output, the details in the program's ".log"
// file (or where the working-file check puts it), then the offer to mail that file.
void InternalErrorHandler(const std::string& section, const void* address,
                          const std::string& message) noexcept;
// The exception in flight is of a kind the handler leaves alone.
bool InternalErrorSkipped();
// The handler's text for the exception in flight (call in its catch block; outside one the
// given message and address are used): version, date, system, build tool, a dump of 32 bytes
// at the address, the section, the class of the last report, the address looked up, the class,
// the message and the compact call stack from the raise.
std::string InternalErrorText(const std::string& section, const void* address, const std::string& message);
// Writes the text as lines to `fileName` after the working-file check (with `userFolder` as the
// per-user folder when not empty), which may move it; false when no usable place is found.
bool WriteInternalErrorLog(const std::string& text, std::string& fileName,
                           const std::string& userFolder = {});

// Where the offer of the internal error handler mails its file.
inline constexpr char kReporterSupportAddress[] = "bugs@quenzellog.invalid";
// Asks the user whether the file of an internal error is to be mailed to the reporter's
// support address; on yes the user's mail program gets it (Simple MAPI, else the mailto
// handler), and when neither takes it a second box says where to send the file by hand.
void OfferInternalErrorMail(const std::string& message, const std::string& fileName);

} // namespace crashreport
