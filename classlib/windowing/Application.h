#pragma once

// The application object: title, main form, message loop and the display of
// exceptions that reach Windows' entry points.

#include "runtime/ExceptionSink.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <windows.h>

class TForm;

// The program's application object. Installed as the exception sink (by the
// program, see SetExceptionSink), it shows and logs what reaches a boundary.
class TApplication : public IExceptionSink {
public:
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // The first form created becomes the main form unless set otherwise.
    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }

    // Runs the message loop until Terminate (or the main form closes).
    // Returns the exit code.
    int Run();
    // Ends the message loop.
    void Terminate(int exitCode = 0);
    bool Terminated() const { return terminated_; }

    // Waits for and handles one message. False when the loop must end
    // (the quit message is put back for the outer loops).
    bool HandleMessage();
    // Handles the messages that are waiting, then returns.
    void ProcessMessages();

    // The standard message box: the text with an OK button, under the
    // application's title; returns when it is closed.
    void ShowMessage(const std::string& text);

    // Shows the exception in flight (call only from a catch block) with its
    // call stack and appends it to the log file. Never throws.
    void HandleException() noexcept;
    // As the exception sink: HandleException, on the boundary's thread.
    void ExceptionAtBoundary(TBoundary boundary) noexcept override;
    // Where HandleException appends; the program's path with ".log" by default.
    void SetExceptionLogPath(std::filesystem::path path) { logPath_ = std::move(path); }
    const std::filesystem::path& ExceptionLogPath() const { return logPath_; }

    // Context help: the help file, and the commands that go to the system's
    // help viewer (WinHelp). A handler set here receives them instead.
    void SetHelpFile(std::string path) { helpFile_ = std::move(path); }
    const std::string& HelpFile() const { return helpFile_; }
    using HelpHandler = std::function<void(HWND window, UINT command, ULONG_PTR data)>;
    void SetHelpHandler(HelpHandler handler) { helpHandler_ = std::move(handler); }
    void HelpCommand(HWND window, UINT command, ULONG_PTR data);

    // The folder of the running program, with a trailing backslash.
    static std::string ExeDir();

private:
    friend TApplication& Application();
    TApplication();

    // OLE on the thread that created the application object, for the program's life.
    struct OleSession {
        OleSession();
        ~OleSession();
        bool initialised;
    };
    OleSession ole_;

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::atomic<bool> showingException_{false}; // exceptions raised while one is shown are only logged
    std::filesystem::path logPath_;
    std::string helpFile_;
    HelpHandler helpHandler_;
};

// The process's application object.
TApplication& Application();
