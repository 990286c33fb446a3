// The reproduce request after the detailed dialog: the steps a user types become the report's
// section once, however the window is closed; an empty answer adds none; the auto-close time
// ends it without a user.
#include "dialogs/ClassicDialog.h"
#include "dialogs/QzdialogResources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace crashreport;

namespace {

// Each test builds a Request and calls RunReproduceRequest on its own thread, which stays in that
// call until the dialog has closed. In the first test a helper thread plays the user: it finds the
// window, reads its label, fills the edit field and closes it one of several ways. The other two
// tests have no helper, so the dialog must end by itself. Results are read afterwards from the
// session and from the sections collected by the addSection callback.
struct Section {
    std::string header, text;
    int index = 0;
    friend bool operator==(const Section&, const Section&) = default;
};

// Polls every 20 ms until the dialog shows or the timeout passes, then returns null.
HWND WaitForRequest(DWORD timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        HWND dialog = FindWindowA("#32770", "Request");
        DWORD process = 0;
        if (dialog)
            GetWindowThreadProcessId(dialog, &process);
        // FindWindowA searches the whole desktop, so a window of the same class and caption may
        // belong to another process; the process id rules that out.
        if (dialog && process == GetCurrentProcessId() && IsWindowVisible(dialog))
            return dialog;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

// The report points at options and the callback captures this, so an object must stay where it was
// built: a copy would still refer to the first one.
struct Request {
    TQuenzelModuleOptions options;
    TQzDialogReport report;
    TQzDialogSession session;
    TQzDialogEvents events;
    std::vector<Section> sections;

    Request()
    {
        options.SetExceptionDialogType(edtQuenzelLog);
        TLogOptions log = options.LogOptions;
        log.Include(loAppendReproduceText);
        options.SetLogOptions(log);
        report.options = &options;
        report.message = "Access violation at address 6A1B2C3D in module 'SonveloXControl1.dll'.";
        events.addSection = [this](const std::string& header, const std::string& text, int index) {
            sections.push_back({header, text, index});
        };
    }
};

} // namespace

TEST(CrashReportRequest, TheTypedStepsBecomeOneSectionHoweverTheWindowCloses)
{
    // Outer blanks are dropped and inner line breaks stay, so three spaces count as nothing typed.
    struct Case {
        const char* how;
        const char* typed;
        std::function<void(HWND)> close;
        const char* kept; // "": no section
    } cases[] = {
        {"OK", "  Opened a call.\r\nPressed Play.  ",
         [](HWND dialog) { SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); },
         "Opened a call.\r\nPressed Play."},
        {"Escape", "Stopped the call.", [](HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); },
         "Stopped the call."},
        {"window close", "Closed it.", [](HWND dialog) { PostMessageA(dialog, WM_CLOSE, 0, 0); },
         "Closed it."},
        {"nothing typed", "   ", [](HWND dialog) { SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Request r;
        std::string label;
        bool found = false;
        // The captured locals are written on this thread and read by the test only after the join.
        std::thread user([&] {
            HWND dialog = WaitForRequest();
            if (!dialog)
                return;
            found = true;
            char text[256] = {};
            GetDlgItemTextA(dialog, QZL_REQUEST_LABEL, text, sizeof text);
            label = text;
            SetDlgItemTextA(dialog, QZL_REQUEST_EDIT, c.typed);
            c.close(dialog);
        });
        RunReproduceRequest(r.report, r.session, r.events);
        // Joining comes before the ASSERT, which may return early: destroying a thread that is
        // still joinable terminates the program.
        user.join();
        ASSERT_TRUE(found) << "the request, by class #32770 and caption";
        EXPECT_EQ(label, "Please describe the steps to reproduce the error:");
        EXPECT_EQ(r.session.howToReproduce, c.kept);
        if (*c.kept) {
            EXPECT_EQ(r.sections, (std::vector<Section>{{"Request", c.kept, 7}}));
        } else {
            EXPECT_TRUE(r.sections.empty());
        }
    }
}

TEST(CrashReportRequest, AutoCloseEndsItWithoutAUser)
{
    Request r;
    r.options.SetAutoCloseDialogSecs(1);
    const auto start = std::chrono::steady_clock::now();
    RunReproduceRequest(r.report, r.session, r.events);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_TRUE(r.sections.empty());
}

namespace {

// Takes every paint message of this thread away before it is dispatched, as on a desktop
// nobody can see.
LRESULT CALLBACK SwallowPaint(int code, WPARAM wParam, LPARAM lParam)
{
    // The hook also runs for messages merely peeked at with PM_NOREMOVE; those are left alone.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        if (message->message == WM_PAINT && message->hwnd) {
            // Without validation the update region stays dirty and Windows keeps producing
            // WM_PAINT.
            ValidateRect(message->hwnd, nullptr);
            message->message = WM_NULL;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// A request nobody can see does not hold the raising thread: it closes at its first timer tick
// (the auto-close time here only bounds the test).
TEST(CrashReportRequest, ARequestNeverPaintedClosesAtOnce)
{
    Request r;
    // Ending under the 5 seconds checked below therefore cannot be the work of this 10-second
    // limit.
    r.options.SetAutoCloseDialogSecs(10);
    // Hooks this thread alone, the one that runs the dialog.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &SwallowPaint, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    const auto start = std::chrono::steady_clock::now();
    RunReproduceRequest(r.report, r.session, r.events);
    const auto took = std::chrono::steady_clock::now() - start;
    UnhookWindowsHookEx(hook);
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_FALSE(r.session.painted);
    EXPECT_TRUE(r.sections.empty());
}
