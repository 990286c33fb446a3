/*
 * Owns what the program has once: the OLE session, the message loop, the main form and the
 * reporting of exceptions. Run pumps messages through HandleMessage until a quit message arrives;
 * that message is posted again each time a loop takes it, so nested loops end one after the other
 * and Run finally reads the exit code. Exceptions caught at a boundary go to HandleException,
 * which logs first and then shows a box.
 */
#include "windowing/Application.h"

#include "text/AnsiText.h"
#include "windowing/Form.h"
#include "windowing/MessageLoop.h"
#include "runtime/StackTrace.h"

#include <ole2.h>

#include <ctime>
#include <fstream>
#include <typeinfo>

TApplication& Application()
{
    // Created at the first call, so the thread that calls first is the one whose OLE session is
    // opened.
    static TApplication application;
    return application;
}

TApplication::OleSession::OleSession() : initialised(SUCCEEDED(OleInitialize(nullptr))) {}

TApplication::OleSession::~OleSession()
{
    // Just a successful OleInitialize may be paired with OleUninitialize.
    if (initialised)
        OleUninitialize();
}

TApplication::TApplication()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    logPath_ = std::filesystem::path(std::wstring(path, length)).replace_extension(L".log");
}

std::string TApplication::ExeDir()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // "C:\Tools\app.exe" gives "C:\Tools\": the + 1 keeps the separator.
    return ToAnsi(folder.substr(0, folder.find_last_of(L"\\/") + 1));
}

int TApplication::Run()
{
    if (mainForm_ && !mainForm_->Visible())
        mainForm_->Show();
    while (HandleMessage()) {
    }
    MSG message;
    // The quit message that ended the loop was put back: take it with its code.
    if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return static_cast<int>(message.wParam);
    return 0;
}

void TApplication::Terminate(int exitCode)
{
    // Once the loop is ending, a further call is ignored, so the first exit code stands.
    if (!terminated_) {
        terminated_ = true;
        PostQuitMessage(exitCode);
    }
}

bool TApplication::HandleMessage()
{
    MSG message;
    // GetMessageW gives 0 for the quit message and -1 for an error; both end the loop.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        terminated_ = true;
        return false;
    }
    DispatchThreadMessage(message);
    return true;
}

void TApplication::ProcessMessages()
{
    if (!DispatchWaitingMessages())
        terminated_ = true;
}

void TApplication::HelpCommand(HWND window, UINT command, ULONG_PTR data)
{
    if (helpHandler_) {
        helpHandler_(window, command, data);
        return;
    }
    if (!helpFile_.empty())
        WinHelpW(window, ToWide(helpFile_).c_str(), command, data);
}

void TApplication::ShowMessage(const std::string& text)
{
    HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
    // A hidden main form is not used as owner; the box then stands alone.
    MessageBoxW(owner && IsWindowVisible(owner) ? owner : nullptr, ToWide(text).c_str(),
                ToWide(title_).c_str(), MB_OK);
}

void TApplication::HandleException() noexcept
{
    try {
        std::string what = "Unknown exception";
        std::string type;
        try {
            // Throwing the current exception again is how its type is found; without one in flight
            // this would end the program.
            throw;
        } catch (const std::exception& e) {
            what = e.what();
            type = typeid(e).name();
        } catch (...) {
        }
        // The stack of the throw is preferred, since the stack here is already unwound to the
        // catch block; the current one is the fallback.
        std::vector<std::string> stack = DescribeStackTrace(LastThrowStackTrace());
        if (stack.empty())
            stack = DescribeStackTrace(CaptureStackTrace(1));

        std::time_t now = std::time(nullptr);
        char stamp[64];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        std::string report = "Exception: " + what + "\r\n\r\nCall stack:\r\n";
        for (const std::string& frame : stack)
            report += "  " + frame + "\r\n";
        {
            std::ofstream log(logPath_, std::ios::binary | std::ios::app);
            log << "==== " << stamp << " " << type << "\r\n" << report << "\r\n";
        }
        // The box pumps messages, so another exception can arrive while it is open. That one is
        // already in the log and returns here instead of opening a second box.
        if (showingException_.exchange(true))
            return;
        HWND owner = mainForm_ ? mainForm_->Handle() : nullptr;
        MessageBoxW(owner && IsWindowVisible(owner) ? owner : nullptr, ToWide(report).c_str(),
                    ToWide(title_).c_str(), MB_OK | MB_ICONERROR | MB_TASKMODAL);
        showingException_ = false;
    } catch (...) {
        // A failure while reporting is swallowed, since nothing may leave a noexcept method, and
        // the flag is cleared so that later exceptions can be shown.
        showingException_ = false;
    }
}

void TApplication::ExceptionAtBoundary(TBoundary) noexcept
{
    HandleException();
}
