// The crash reporter's dialogs as a user meets them: the classic dialog of the shipped
// options (caption, band, message, link, one right-hand OK, no sending), modal in the calling
// thread whose timers keep running, kept in front of the earlier windows, the Restart box from
// the fourth report, the link's request for the detailed dialog, atTerminating, the message
// box, a dialog that gets no paint, the error picture, and the restart of the program in a
// child process.
#include "win/support/DialogWatcher.h"
#include "win/support/Process.h"
#include "dialogs/ClassicDialog.h"
#include "dialogs/DialogBitmap.h"
#include "system/ProcessServices.h"
#include "dialogs/DialogPresenter.h"
#include "dialogs/QzdialogResources.h"
#include "win/support/ScreenPicture.h"
#include "win/support/SwallowPaint.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace crashreport;

namespace {

// Serves as the report's message and as the expected dialog text. The message box tests search for
// its opening words as wide literals of their own, so a change here has to be made there too.
constexpr char kAccessViolation[] =
    "Access violation at address 6A1B2C3D in module 'SonveloXControl1.dll'. Read of address 00000000.";

// A control that does not exist gives an empty string, because the buffer starts zeroed. Text
// beyond 511 characters is cut.
std::string ItemText(HWND dialog, int id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// A missing control counts as not shown. IsWindowVisible also looks at the parents, so the answer
// is true only while the dialog itself is visible.
bool ItemVisible(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item && IsWindowVisible(item);
}

RECT ItemRect(HWND dialog, int id)
{
    RECT r{};
    HWND item = GetDlgItem(dialog, id);
    GetWindowRect(item, &r);
    // GetWindowRect answers in screen coordinates. A null source window means the screen, and the
    // count 2 converts both corners, so the result can be compared with the client area or used in
    // mouse messages.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// What a user sees of one classic dialog.
struct SeenClassic {
    // Copies of what was on screen, since the checks run after the dialog's window is gone.
    std::string caption, header, message, seeDetails, right, restart;
    bool sendShown = false, emailShown = false, pleaseShown = false, restartShown = false,
         descriptionShown = false;
    bool topMost = false;
    // Both are in the dialog's client coordinates, where left and top of the client area are 0 and
    // client.right is therefore its width.
    RECT client{}, rightButton{};
};

// Called from the user thread while the dialog belongs to another one. Reading the texts sends
// messages to the dialog, so it gets on only while the dialog's thread handles messages.
SeenClassic Look(HWND dialog)
{
    SeenClassic seen;
    char caption[256] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    seen.caption = caption;
    seen.header = ItemText(dialog, QZL_MS_HEADER);
    seen.message = ItemText(dialog, QZL_MS_MESSAGE);
    seen.seeDetails = ItemText(dialog, QZL_MS_SEE_DETAILS);
    seen.right = ItemText(dialog, QZL_MS_RIGHT);
    seen.restart = ItemText(dialog, QZL_MS_TERMINATE);
    seen.sendShown = ItemVisible(dialog, QZL_MS_SEND);
    seen.emailShown = ItemVisible(dialog, QZL_MS_EMAIL_EDIT);
    seen.pleaseShown = ItemVisible(dialog, QZL_MS_PLEASE);
    seen.descriptionShown = ItemVisible(dialog, QZL_MS_REPRODUCE_EDIT);
    seen.restartShown = ItemVisible(dialog, QZL_MS_TERMINATE);
    seen.topMost = (GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    GetClientRect(dialog, &seen.client);
    seen.rightButton = ItemRect(dialog, QZL_MS_RIGHT);
    return seen;
}

// The dialog window of this process, found as a user's tool finds it: class and caption.
HWND WaitForClassicDialog(DWORD timeoutMs = 20000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        // Finds one window at a time. If another process shows the same class and caption, the
        // process check below turns it down and the search is repeated after 20 ms, until the
        // deadline gives null.
        HWND dialog = FindWindowA("#32770", "Error occurred");
        DWORD process = 0;
        if (dialog)
            GetWindowThreadProcessId(dialog, &process);
        if (dialog && process == GetCurrentProcessId() && IsWindowVisible(dialog))
            return dialog;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

// Sent, not posted: the call returns once the dialog's thread has handled the click, so two clicks
// in a row take effect in the order written.
void Click(HWND dialog, int id)
{
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// Runs the dialogs in this thread while `act` deals with each classic dialog that appears
// (its index given) in a thread of its own; the dialogs seen come back.
std::vector<SeenClassic> ShowWhile(const TQzDialogReport& report, TQzDialogSession& session,
                                   const TQzDialogEvents& events,
                                   const std::function<void(HWND dialog, int index)>& act, int dialogs = 1)
{
    // Filled by the user thread through the reference and read here only after join, so it needs
    // no lock.
    std::vector<SeenClassic> seen;
    std::thread user([&] {
        for (int i = 0; i < dialogs; ++i) {
            HWND dialog = WaitForClassicDialog();
            // Giving up leaves `seen` shorter than asked for, which is what the callers' size
            // checks catch.
            if (!dialog)
                return;
            // Gives the dialog time to paint and the calling thread's timers time to tick before
            // the picture is taken.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            seen.push_back(Look(dialog));
            act(dialog, i);
            // Waits up to 5 seconds (500 times 10 ms) for the window to go. Otherwise the next
            // round could find the same dialog again and count it twice.
            for (int wait = 0; wait < 500 && IsWindow(dialog); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    // Blocks in this thread until the dialogs are done, which is why the clicks have to come from
    // the other thread.
    ShowReportDialogs(report, session, events);
    user.join();
    return seen;
}

// `report` points to `options` and both handlers capture `this`, so a copied or moved Fixture
// would still refer to the first one. The tests build it in place and change `options` afterwards,
// which the report sees through the pointer.
struct Fixture {
    TQuenzelModuleOptions options; // the shipped ones
    TQzDialogReport report;
    TQzDialogSession session;
    TQzDialogEvents events;
    int beeps = 0;
    // One entry for each call of the handler, holding the Execute flag it was given; empty means
    // it was not asked.
    std::vector<bool> terminating;

    explicit Fixture(int reportsInRun = 1)
    {
        report.options = &options;
        report.message = kAccessViolation;
        report.reportsInRun = reportsInRun;
        events.beep = [this] { ++beeps; };
        events.terminating = [this](bool execute) {
            terminating.push_back(execute);
            // Hands the flag back as it came, so the user's choice stands. A test that wants
            // another answer replaces the handler.
            return execute;
        };
    }
};

// Counted in the thread that shows the dialog and read in the user thread, hence atomic.
std::atomic<int> gTimerTicks{0};
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++gTimerTicks;
}

} // namespace

TEST(CrashReportDialog, ShippedClassicDialogShowsTheMessageTheLinkAndOneRightHandOk)
{
    Fixture f;
    // A timer of the calling thread, as the monitor's are, keeps running under the dialog.
    gTimerTicks = 0;
    // Without a window the system picks the timer's id, and KillTimer needs that returned value.
    // The callback runs only when this thread dispatches messages, so its ticks show that the open
    // dialog keeps doing so.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &CountTick);
    // Stays -1 if no dialog came, so the tick check cannot pass by accident.
    int ticksWhileOpen = -1;
    const auto seen = ShowWhile(f.report, f.session, f.events, [&](HWND dialog, int) {
        ticksWhileOpen = gTimerTicks.load();
        if (const std::string file = EnvironmentValue("SONVELO_DIALOG_SCREENSHOT"); !file.empty())
            SaveScreenshot(dialog, file);
        Click(dialog, QZL_MS_RIGHT);
    });
    // Stopped before the first ASSERT, which leaves the test at once and would otherwise leave the
    // timer running.
    KillTimer(nullptr, timer);

    ASSERT_EQ(seen.size(), 1u) << "the dialog, by class #32770 and caption";
    const SeenClassic& d = seen[0];
    EXPECT_EQ(d.caption, "Error occurred");
    EXPECT_EQ(d.header, "The application has encountered a problem. We are sorry for the inconvenience.");
    EXPECT_EQ(d.message, kAccessViolation);
    EXPECT_EQ(d.seeDetails, "To see what data the error report contains, ");
    EXPECT_EQ(d.right, "&OK");
    // With a client area 400 wide, the button has to start right of 200 and end between 381 and
    // 400.
    EXPECT_GT(d.rightButton.left, d.client.right / 2) << "the OK button is on the right";
    EXPECT_LE(d.rightButton.right, d.client.right);
    EXPECT_GT(d.rightButton.right, d.client.right - 20);
    EXPECT_FALSE(d.sendShown);
    EXPECT_FALSE(d.emailShown);
    EXPECT_FALSE(d.pleaseShown);
    EXPECT_FALSE(d.descriptionShown) << "no description box";
    EXPECT_FALSE(d.restartShown) << "first report";
    EXPECT_FALSE(d.topMost);
    EXPECT_GT(ticksWhileOpen, 2) << "the thread's timers ran while the dialog was open";

    EXPECT_EQ(f.beeps, 1);
    EXPECT_TRUE(f.session.painted);
    EXPECT_EQ(f.session.nextDialog, ndNone);
    EXPECT_FALSE(f.session.terminate);
    EXPECT_TRUE(f.terminating.empty());
}

TEST(CrashReportDialog, RestartBoxFromTheFourthReportAndItsChoiceEndsTheProgram)
{
    for (int report = 1; report <= 4; ++report) {
        // A new Fixture for each round, so no session state is carried over and the count alone
        // decides whether the box appears.
        Fixture f(report);
        const auto seen = ShowWhile(f.report, f.session, f.events, [&](HWND dialog, int) {
            // The box is ticked before OK, because OK closes the dialog and the choice has to be
            // made by then.
            if (report == 4)
                Click(dialog, QZL_MS_TERMINATE);
            Click(dialog, QZL_MS_RIGHT);
        });
        ASSERT_EQ(seen.size(), 1u) << "report " << report;
        EXPECT_EQ(seen[0].restartShown, report == 4) << "report " << report;
        EXPECT_EQ(f.session.terminate, report == 4) << "report " << report;
        if (report < 4) {
            EXPECT_TRUE(f.terminating.empty());
            continue;
        }
        EXPECT_EQ(seen[0].restart, "Restart application.");
        EXPECT_EQ(f.terminating, std::vector<bool>{true}) << "atTerminating with Execute set";

        std::vector<TRestartRequest> started;
        std::vector<UINT> ended;
        const TProcessEnd end{[&](const TRestartRequest& r) {
                                  started.push_back(r);
                                  return true;
                              },
                              [&](UINT code) { ended.push_back(code); }};
        EndProgramAfterDialogs(f.session, f.options.TerminateBtnOperation, "C:\\start", end);
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].commandLine, GetCommandLineA());
        EXPECT_EQ(started[0].currentDirectory, "C:\\start");
        EXPECT_EQ(ended, std::vector<UINT>{1});
    }
    // Without the choice the program goes on.
    TQzDialogSession untouched;
    bool ended = false;
    EndProgramAfterDialogs(untouched, tbRestart, "",
                           {[](const TRestartRequest&) { return true; }, [&](UINT) { ended = true; }});
    EXPECT_FALSE(ended);
}

TEST(CrashReportDialog, HandlerThatKeepsTheProgramShowsTheDialogAgain)
{
    // The fourth report, since the Restart box is not shown before it.
    Fixture f(4);
    int asked = 0;
    // The first call makes `asked` 1, and 1 > 1 is false: the program stays and the dialog
    // returns. The second makes it 2 and lets the end go ahead.
    f.events.terminating = [&](bool) { return ++asked > 1; }; // the first answer keeps the program
    const auto seen = ShowWhile(
        f.report, f.session, f.events,
        [&](HWND dialog, int) {
            Click(dialog, QZL_MS_TERMINATE);
            Click(dialog, QZL_MS_RIGHT);
        },
        2);
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(f.session.terminate);
    // Two dialogs were shown but only the first one beeps.
    EXPECT_EQ(f.beeps, 1);
}

namespace {

// Uses the system's STATIC class, so nothing has to be registered. A window can be destroyed only
// by the thread that created it, so each caller destroys its own. A failed creation is recorded,
// and null is returned.
HWND PlainWindow(const char* title)
{
    HWND window = CreateWindowExA(0, "STATIC", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_TRUE(window);
    return window;
}

// Within five seconds: the dialog's timer may wait while other programs keep the machine busy.
bool FrontBecomes(HWND window)
{
    // 250 rounds of 20 ms make the five seconds.
    for (int i = 0; i < 250; ++i) {
        if (GetForegroundWindow() == window)
            return true;
        Sleep(20);
    }
    return false;
}

} // namespace

TEST(CrashReportDialog, KeptInFrontOfTheWindowsThatWereThereBeforeIt)
{
    Fixture f;
    // Created before the dialogs start, which makes it one of the windows the dialog has to come
    // back over.
    HWND earlier = PlainWindow("earlier");
    bool dialogBack = false, laterStays = false;
    ShowWhile(f.report, f.session, f.events, [&](HWND dialog, int) {
        SetForegroundWindow(earlier);
        dialogBack = FrontBecomes(dialog);
        // A window opened after the dialog (a handler's message box, say) is left in front.
        HWND later = PlainWindow("later");
        SetForegroundWindow(later);
        // Leaves the dialog time to come forward wrongly; checking at once would prove nothing.
        Sleep(300);
        // Other tests' windows may take the front meanwhile: only the dialog must not.
        laterStays = GetForegroundWindow() != dialog;
        DestroyWindow(later);
        Click(dialog, QZL_MS_RIGHT);
    });
    DestroyWindow(earlier);
    EXPECT_TRUE(dialogBack) << "the dialog came back over the earlier window";
    EXPECT_TRUE(laterStays);
}

TEST(CrashReportDialog, ErrorPictureIsDrawnTransparentlyAndLeftUnchanged)
{
    // A colour that is neither the picture's red and white nor its magenta, so a pixel left alone
    // can be told from a drawn one.
    const COLORREF ground = RGB(10, 200, 30);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 48, 48, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The earlier bitmap is kept to be put back at the end, since a bitmap cannot be deleted while
    // it is selected into a device context.
    HGDIOBJ old = SelectObject(dc, target);
    HBRUSH brush = CreateSolidBrush(ground);
    const RECT all{0, 0, 48, 48};
    FillRect(dc, &all, brush);
    HBITMAP picture = LoadBitmapA(DialogResourceModule(), "QZL_ERROR");
    ASSERT_TRUE(picture) << "the picture is in the module's resources";

    // Covers the pixels 8 to 39 in both directions, so (8,8) and (39,39) below are opposite
    // corners of the picture and (2,2) lies outside it.
    DrawBmp(dc, picture, 8, 8, 32, 32);
    GdiFlush();
    struct Case {
        int x, y;
        COLORREF expected;
        const char* what;
    } cases[] = {{8, 8, ground, "the picture's transparent corner"},
                 {39, 39, ground, "its other corner"},
                 {2, 2, ground, "outside the picture"},
                 {8 + 16, 8 + 4, RGB(0xD0, 0x20, 0x20), "the red disc"},
                 {8 + 16, 8 + 16, RGB(255, 255, 255), "the white cross"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetPixel(dc, c.x, c.y), c.expected) << c.what;

    HDC source = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into only one device context at a time, so this also relies on
    // DrawBmp having let go of the picture.
    HGDIOBJ sourceOld = SelectObject(source, picture);
    // The magenta corner is the pixel that came out as ground colour above: transparency must not
    // be got by recolouring the picture itself.
    EXPECT_EQ(GetPixel(source, 0, 0), RGB(255, 0, 255)) << "the picture keeps its own pixels";
    SelectObject(source, sourceOld);
    DeleteDC(source);
    DeleteObject(picture);
    DeleteObject(brush);
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
}

TEST(CrashReportDialog, LinkAsksForTheDetailedDialog)
{
    Fixture f;
    int detailed = 0;
    ShowWhile(
        f.report, f.session, f.events,
        [&](HWND dialog, int index) {
            // The second window is found by the same class and caption as the first; the copy box
            // is what tells the detailed dialog from the classic one.
            if (index == 1) {
                detailed += GetDlgItem(dialog, QZL_COPY) != nullptr;
                PostMessageA(dialog, WM_CLOSE, 0, 0);
                return;
            }
            // "click here." follows the text of the details line.
            const RECT see = ItemRect(dialog, QZL_MS_SEE_DETAILS);
            // The link is hit by position. If the details text spans 10 to 210 across and 100 to
            // 116 down, the point is (218,108), just past its end at mid-height.
            const LPARAM at = MAKELPARAM(see.right + 8, (see.top + see.bottom) / 2);
            // The move comes before the button release, as with a real mouse, and both carry
            // client coordinates.
            SendMessageA(dialog, WM_MOUSEMOVE, 0, at);
            SendMessageA(dialog, WM_LBUTTONUP, 0, at);
        },
        2);
    EXPECT_EQ(detailed, 1) << "the detailed dialog, with its copy box";
    EXPECT_EQ(f.session.nextDialog, ndNone);
    EXPECT_EQ(f.beeps, 1) << "the detailed dialog is no first show";
}

TEST(CrashReportDialog, MessageBoxAndNoneTypes)
{
    {
        Fixture f;
        f.options.ExceptionDialogType = edtMessageBox;
        // Has to exist before the call: ShowReportDialogs blocks while the message box is open,
        // and nothing else in this block deals with the box.
        DialogWatcher watcher;
        ShowReportDialogs(f.report, f.session, f.events);
        ASSERT_TRUE(watcher.WaitFor(1, 5000));
        const auto seen = watcher.Seen();
        EXPECT_EQ(seen[0].caption, L"Error occurred");
        EXPECT_NE(seen[0].text.find(L"Access violation at address 6A1B2C3D"), std::wstring::npos);
        EXPECT_EQ(f.beeps, 0) << "a message box does not beep";
        EXPECT_TRUE(f.session.painted);
    }
    {
        Fixture f;
        f.options.ExceptionDialogType = edtNone;
        DialogWatcher watcher;
        ShowReportDialogs(f.report, f.session, f.events);
        // Half a second without a dialog counts as none shown.
        EXPECT_FALSE(watcher.WaitFor(1, 500));
        EXPECT_EQ(f.beeps, 0);
    }
}

TEST(CrashReportDialog, DialogNeverPaintedGivesTheMessageBoxAndTheLastError)
{
    Fixture f;
    // The last error outlives a single test, so an earlier one would be mistaken for this test's
    // result.
    ClearLastQuenzelLogError();
    DialogWatcher watcher;
    // Bound to this thread alone, so it meets the messages this thread takes from its queue. The
    // dialog therefore has to be shown here and not in a helper thread.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, &SwallowPaint, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    ShowReportDialogs(f.report, f.session, f.events);
    // Removed before the checks, so that a failing ASSERT does not leave later tests without paint
    // messages.
    UnhookWindowsHookEx(hook);
    EXPECT_FALSE(f.session.painted);
    EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeShowError);
    EXPECT_EQ(GetLastQuenzelLogErrorMsg(), "Cannot show the DialogBox window.");
    ASSERT_TRUE(watcher.WaitFor(1, 5000)) << "the message box instead";
    bool messageBox = false;
    // Goes through all the windows seen, so the message box need not be the first of them.
    for (const auto& seen : watcher.Seen())
        messageBox = messageBox || seen.text.find(L"Access violation at address") != std::wstring::npos;
    EXPECT_TRUE(messageBox);
}

// With SONVELO_NO_DISPLAY set the run has no display at all: nothing can be painted.
TEST(CrashReportDialog, ReturnsWithTheLastErrorWhereNothingCanBeShown)
{
    const bool noDisplay = !EnvironmentValue("SONVELO_NO_DISPLAY").empty();
    Fixture f;
    ClearLastQuenzelLogError();
    const auto start = std::chrono::steady_clock::now();
    // Called directly, because the user thread of ShowWhile would spend its 20 seconds looking for
    // a dialog that cannot come.
    if (noDisplay)
        ShowReportDialogs(f.report, f.session, f.events);
    else
        ShowWhile(f.report, f.session, f.events, [](HWND dialog, int) { Click(dialog, QZL_MS_RIGHT); });
    // Above the 20 seconds the search for the dialog may take plus the 5 seconds of waiting for it
    // to close.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "no hang";
    if (noDisplay) {
        EXPECT_FALSE(f.session.painted);
    }
    // Either outcome is accepted, but the last error has to agree with it.
    if (f.session.painted) {
        EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeNone);
    } else {
        EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeShowError);
        EXPECT_EQ(GetLastQuenzelLogErrorMsg(), "Cannot show the DialogBox window.");
    }
}

namespace {

// The restart in a child: the first generation chooses Restart and ends; the program it
// starts again notes its command line and folder and ends with 0.
const bool gRestartChild = [] {
    // Runs while the program's globals are set up, before main, so a child ends here and reaches
    // no test. In a normal run the variable is empty and the value is false.
    const std::string folder = EnvironmentValue("SONVELO_RESTART_CHILD");
    if (folder.empty())
        return false;
    const std::string first = folder + "\\first.txt";
    // The file tells the generations apart: while first.txt is missing this is the first one, and
    // writing it makes the restarted program take the path below.
    if (GetFileAttributesA(first.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the process ends.
        std::ofstream(first) << GetCommandLineA();
        TQzDialogSession session;
        session.terminate = true;
        // Called without callbacks, unlike in the tests above, so here a program is really started
        // and this one really ends.
        EndProgramAfterDialogs(session, tbRestart, folder);
        ExitProcess(2); // not reached: the end above is exit code 1
    }
    char directory[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, directory);
    std::ofstream(folder + "\\second.txt") << GetCommandLineA() << "\n" << directory;
    ExitProcess(0);
}();

} // namespace

TEST(CrashReportDialog, RestartStartsTheProgramAgainWithItsCommandLineAndEndsWithOne)
{
    ASSERT_FALSE(gRestartChild);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test runs going on at the same time apart. The temp path ends in a
    // backslash and the folder name does not, which is the form the child's current directory is
    // compared with.
    const std::string folder = std::string(temp) + "restart-child-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    // A first.txt left from an earlier run would make the child act as the second generation at
    // once.
    DeleteFileA((folder + "\\first.txt").c_str());
    DeleteFileA((folder + "\\second.txt").c_str());
    SetEnvironmentVariableA("SONVELO_RESTART_CHILD", folder.c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The marker shows later that the command line was passed on whole. Should a child get as far
    // as main, it would only list the tests.
    const std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests --restart-marker";
    DWORD code = 0;
    {
        ChildProcess child(commandLine);
        // The child took its copy of the environment when it was started; clearing the variable
        // here keeps later children from acting as restart children.
        SetEnvironmentVariableA("SONVELO_RESTART_CHILD", nullptr);
        ASSERT_TRUE(child.Started());
        code = child.Wait(60000);
    }
    EXPECT_EQ(code, 1u) << "the program that chose Restart";
    std::string second;
    // The restarted program was started by the child, so there is no handle to wait on here. Its
    // file is polled instead, for up to 60 seconds (600 times 100 ms).
    for (int i = 0; i < 600 && second.empty(); ++i) {
        Sleep(100);
        std::ifstream in(folder + "\\second.txt");
        // With a null character as the delimiter, getline reads past the line break and takes the
        // whole file.
        std::getline(in, second, '\0');
    }
    std::string first;
    std::getline(std::ifstream(folder + "\\first.txt"), first, '\0');
    ASSERT_FALSE(second.empty()) << "the program started again";
    EXPECT_EQ(second, first + "\n" + folder) << "its own command line, in the start folder";
    EXPECT_NE(first.find("--restart-marker"), std::string::npos);
    // The files go first, because RemoveDirectoryA removes only an empty folder.
    DeleteFileA((folder + "\\first.txt").c_str());
    DeleteFileA((folder + "\\second.txt").c_str());
    RemoveDirectoryA(folder.c_str());
}
