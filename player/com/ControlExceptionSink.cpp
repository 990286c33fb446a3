/*
 * Records exceptions and faults that reach a boundary of the control, and shows some of them to
 * the user. StartControlExceptionHandling installs the single sink object. The two boundary
 * methods gather text, type and stack, and both end in Report, which writes to the debugger output
 * and the log before it considers a message box. Errors met while reporting are swallowed, so they
 * do not spread into the host.
 */
#include "com/ControlExceptionSink.h"

#include "text/AnsiText.h"
#include "com/ServerModule.h"
#include "runtime/StackTrace.h"

#include <windows.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <typeinfo>

namespace {

// Initialised at compile time, so it is usable before any dynamic initialiser has run.
constinit TControlExceptionSink gSink;

// "module+offset" for each frame: enough to look the lines up later, with no
// symbol handler in the host's process.
std::string DescribeFrames(const StackTrace& frames)
{
    std::string text;
    for (void* frame : frames) {
        HMODULE module = nullptr;
        char line[MAX_PATH + 64];
        // Finds the module containing the frame's address without raising its reference count, so
        // there is nothing to free. A module at 0x10000000 and a frame at 0x10001234 give
        // "+0x1234"; an address in no module is printed as it is.
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                   GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(frame), &module)) {
            char path[MAX_PATH];
            const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
            std::string name(path, length);
            // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole
            // name is kept.
            name = name.substr(name.find_last_of("\\/") + 1);
            std::snprintf(
                line, sizeof line, "  %s+0x%llx\r\n", name.c_str(),
                static_cast<unsigned long long>(static_cast<char*>(frame) - reinterpret_cast<char*>(module)));
        } else {
            std::snprintf(line, sizeof line, "  %p\r\n", frame);
        }
        text += line;
    }
    return text;
}

// Call only while an exception is being handled: the bare throw rethrows it to learn its type, and
// with none active it would end the process.
std::string ExceptionType()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return typeid(error).name();
    } catch (...) {
        return "?";
    }
}

} // namespace

TControlExceptionSink& ControlExceptionSink()
{
    return gSink;
}

void StartControlExceptionHandling(HMODULE module) noexcept
{
    // The control's own sink first; the crash reporter stands in front of it
    // and lets it show what the reporter leaves to the boundary.
    SetExceptionSink(&gSink);
    crashreport::StartCrashReporter(module, &gSink);
}

// The log sits beside the module's file under the same base name, so Player.ocx would log to
// Player.log.
std::filesystem::path TControlExceptionSink::LogPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(ServerModuleHandle(), path, MAX_PATH);
    return std::filesystem::path(std::wstring(path, length)).replace_extension(L".log");
}

void TControlExceptionSink::ExceptionAtBoundary(TBoundary boundary) noexcept
{
    try {
        Report(boundary, CurrentExceptionText(), ExceptionType(), DescribeFrames(LastThrowStackTrace()));
    } catch (...) {
    }
}

// A fault is no C++ exception that could be rethrown for its details, so the text comes from the
// caller and the stack part stays empty.
void TControlExceptionSink::FaultAtBoundary(TBoundary boundary, const std::string& text) noexcept
{
    Report(boundary, text, "EAccessViolation", {});
}

void TControlExceptionSink::Report(TBoundary boundary, const std::string& what, const std::string& type,
                                   const std::string& stack) noexcept
{
    try {
        std::time_t now = std::time(nullptr);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        const std::string report = std::string("Exception at a ") + BoundaryName(boundary) +
                                   " of the control (thread " + std::to_string(GetCurrentThreadId()) +
                                   "): " + what + "\r\n";
        OutputDebugStringA(report.c_str());
        {
            // The inner scope closes the log before a message box can block, so the entry is
            // already written while the box is open.
            std::ofstream log(LogPath(), std::ios::binary | std::ios::app);
            log << "==== " << stamp << " " << type << "\r\n"
                << report << "Call stack:\r\n"
                << stack << "\r\n";
        }
        // Failures at other boundaries are only logged.
        if (boundary != TBoundary::WindowProcedure && boundary != TBoundary::Timer)
            return;
        // A message box runs its own message loop, so a timer or window procedure may fail again
        // while it is open. That failure is logged but opens no second box.
        if (showing_.exchange(true))
            return;
        MessageBoxW(nullptr, ToWide(what).c_str(), L"SonveloXControl1", MB_OK | MB_ICONERROR | MB_TASKMODAL);
        showing_ = false;
    } catch (...) {
        showing_ = false;
    }
}
