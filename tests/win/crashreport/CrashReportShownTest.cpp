// The control's reports as its user meets them, in the control library's test build: a fault
// on the wave output's thread brings up the classic dialog in that thread (by caption and
// class: the access violation, no Send, a right-hand "&OK", the details link) while the host's
// thread runs on, and after OK the host plays again; a throw in QueueBuffer shows the dialog
// on the calling thread, and the COM error then carries the safe-call prefix. What the user types
// into the classic dialog joins the report: the e-mail as its item and the options' sender, the
// steps to reproduce as a section behind the custom data, both on the detailed dialog's General
// page.
#include "win/crashreport/FaultBuildFixture.h"
#include "dialogs/QzdialogResources.h"
#include "report/Qzlogfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

std::string ItemText(HWND dialog, int id)
{
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool ItemVisible(HWND dialog, int id)
{
    HWND item = GetDlgItem(dialog, id);
    return item && IsWindowVisible(item);
}

// Ticks of a timer of the host's thread.
std::atomic<int> gTicks{0};
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++gTicks;
}

// What the user of the dialog saw, and the thread that showed it.
struct Shown {
    DWORD thread = 0;
    std::string message, right, seeDetails;
    bool sendShown = true, restartShown = true, okOnTheRight = false;
    int hostTicks = 0; // while the dialog was open
};

// Waits for the classic dialog of this process, notes it and presses OK.
class DialogUser {
public:
    DialogUser() : thread_([this] { Run(); }) {}
    ~DialogUser() { thread_.join(); }
    DialogUser(const DialogUser&) = delete;
    DialogUser& operator=(const DialogUser&) = delete;

    std::atomic<bool> done{false};
    Shown shown;

private:
    void Run()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        HWND dialog = nullptr;
        while (!dialog && std::chrono::steady_clock::now() < deadline) {
            HWND found = FindWindowA("#32770", "Error occurred");
            DWORD process = 0;
            shown.thread = found ? GetWindowThreadProcessId(found, &process) : 0;
            if (found && process == GetCurrentProcessId() && IsWindowVisible(found))
                dialog = found;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (dialog) {
            const int ticks = gTicks;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            shown.message = ItemText(dialog, QZL_MS_MESSAGE);
            shown.right = ItemText(dialog, QZL_MS_RIGHT);
            shown.seeDetails = ItemText(dialog, QZL_MS_SEE_DETAILS);
            shown.sendShown = ItemVisible(dialog, QZL_MS_SEND);
            shown.restartShown = ItemVisible(dialog, QZL_MS_TERMINATE);
            RECT client{}, ok{};
            GetClientRect(dialog, &client);
            GetWindowRect(GetDlgItem(dialog, QZL_MS_RIGHT), &ok);
            MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&ok), 2);
            shown.okOnTheRight = ok.left > client.right / 2 && ok.right <= client.right;
            shown.hostTicks = gTicks - ticks;
            SendMessageA(GetDlgItem(dialog, QZL_MS_RIGHT), BM_CLICK, 0, 0);
        } else {
            shown.thread = 0;
        }
        done = true;
    }

    std::thread thread_;
};

class ReportShown : public FaultBuildLibrary {
protected:
    void SetUp() override
    {
        FaultBuildLibrary::SetUp();
        setReportOptions_(kClassicDialog, kNoEnd);
    }
};

TEST_F(ReportShown, AWaveOutputFaultShowsTheClassicDialogInThatThreadWhileTheHostRunsOn)
{
    CreateControl();
    arm_("WaveThreadNullRead");
    gTicks = 0;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &CountTick);
    int hostTicks = 0;
    {
        DialogUser user;
        OpenOwnFormat();
        ASSERT_TRUE(PumpMessagesUntil([&] { return user.done.load(); }, kReportBound));
        hostTicks = user.shown.hostTicks;
        const Shown& d = user.shown;
        ASSERT_NE(d.thread, 0u) << "the dialog, by class #32770 and caption";
        EXPECT_NE(d.thread, GetCurrentThreadId()) << "shown by the wave output's thread";
        EXPECT_EQ(d.message.rfind("Access violation at address ", 0), 0u) << d.message;
        EXPECT_NE(d.message.find("in module 'SonveloXControl1.dll'. Read of address "), std::string::npos)
            << d.message;
        EXPECT_FALSE(d.sendShown);
        EXPECT_FALSE(d.restartShown);
        EXPECT_EQ(d.right, "&OK");
        EXPECT_TRUE(d.okOnTheRight);
        EXPECT_EQ(d.seeDetails, "To see what data the error report contains, ");
    }
    KillTimer(nullptr, timer);
    EXPECT_GT(hostTicks, 2) << "the host's thread ran its timers while the dialog was open";
    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);

    // After OK the host plays again.
    ASSERT_TRUE(PumpMessagesUntil(
        [&] {
            return Text(registry_).find("thread=" + std::to_string(lines[0].thread) + " ") ==
                   std::string::npos;
        },
        kReportBound));
    ASSERT_EQ(control->CloseIt(-1), S_OK);
    OpenOwnFormat();
    QueueChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONBUFFERHANDLED) >= 1; }, 20000));
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, 20000));
}

TEST_F(ReportShown, AThrowInQueueBufferShowsTheDialogOnTheCallingThreadThenTheComErrorHasThePrefix)
{
    CreateControl();
    arm_("QueueBuffer");
    VARIANT_BOOL queued = VARIANT_TRUE;
    HRESULT result = S_OK;
    Shown shown;
    {
        DialogUser user;
        result = control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued);
        PumpMessagesUntil([&] { return user.done.load(); }, kReportBound);
        shown = user.shown;
    }
    EXPECT_EQ(shown.thread, GetCurrentThreadId()) << "the dialog came up in the caller's thread";
    EXPECT_EQ(shown.message, "Fault switch: QueueBuffer.");
    EXPECT_EQ(result, DISP_E_EXCEPTION);
    EXPECT_EQ(ErrorDescription(), L"[SafeCall Exception]: Fault switch: QueueBuffer");
}

// The window text of the detailed dialog's current page.
std::string PageText(HWND dialog)
{
    HWND page = FindWindowExA(GetDlgItem(dialog, QZL_TABS), nullptr, "#32770", nullptr);
    HWND content = page ? GetDlgItem(page, QZL_PAGE_CONTENT) : nullptr;
    std::string text(static_cast<std::size_t>(content ? GetWindowTextLengthA(content) : 0) + 1, '\0');
    if (content)
        text.resize(
            static_cast<std::size_t>(GetWindowTextA(content, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A dialog of this process with caption "Error occurred" that has the given control.
HWND WaitForReportDialog(int control)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", "Error occurred"); w;
             w = FindWindowExA(nullptr, w, "#32770", "Error occurred")) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(w) && GetDlgItem(w, control))
                return w;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

TEST_F(ReportShown, TheUsersEmailAndStepsJoinTheReportBehindItsCustomDataAndOnTheGeneralPage)
{
    auto useHandlers = Export<void (*)(int)>("SonveloUseHandlers");
    auto setLogOptions = Export<unsigned (*)(unsigned)>("SonveloSetLogOptions");
    auto setWebDelivery = Export<unsigned (*)(const char*, int, int, unsigned)>("SonveloSetWebDelivery");
    auto smtpFrom = Export<int (*)(const char*, char*, int)>("SonveloSmtpFrom");
    auto report = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
    ASSERT_TRUE(useHandlers && setLogOptions && setWebDelivery && smtpFrom && report);
    const std::filesystem::path userFolder = profile_ / "QuenzelLog";
    std::filesystem::create_directories(userFolder);
    useHandlers(1); // custom data: Operator=Ann, Channel=2
    constexpr unsigned kAppendReproduceText = 1u << 1;
    const unsigned logOptions = setLogOptions(48 | kAppendReproduceText);
    // A send mode, so that the dialog asks for the e-mail; nothing listens there.
    const unsigned sendOptions = setWebDelivery("http://127.0.0.1/", 9, 1, 0);
    smtpFrom("", nullptr, 0);

    std::string general;
    bool typed = false;
    std::thread user([&] {
        HWND classic = WaitForReportDialog(QZL_MS_EMAIL_EDIT);
        if (!classic)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        typed = ItemVisible(classic, QZL_MS_EMAIL_EDIT) && ItemVisible(classic, QZL_MS_REPRODUCE_EDIT);
        SetDlgItemTextA(classic, QZL_MS_EMAIL_EDIT, "  ann@example.org ");
        SetDlgItemTextA(classic, QZL_MS_REPRODUCE_EDIT, "Open channel 2, then press Play.");
        // The link to the details closes the classic dialog as every way out does.
        RECT see{};
        GetWindowRect(GetDlgItem(classic, QZL_MS_SEE_DETAILS), &see);
        MapWindowPoints(nullptr, classic, reinterpret_cast<POINT*>(&see), 2);
        const LPARAM at = MAKELPARAM(see.right + 8, (see.top + see.bottom) / 2);
        SendMessageA(classic, WM_MOUSEMOVE, 0, at);
        SendMessageA(classic, WM_LBUTTONUP, 0, at);
        HWND detailed = WaitForReportDialog(QZL_COPY);
        if (!detailed)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        general = PageText(detailed);
        SendMessageA(GetDlgItem(detailed, QZL_OK), BM_CLICK, 0, 0);
    });
    report(L"EOleSysError", L"Catastrophic failure", L"Form1.Button1Click\r\n");
    user.join();
    useHandlers(0);
    setLogOptions(logOptions);
    setWebDelivery("", 0, 0, sendOptions);

    ASSERT_TRUE(typed) << "the classic dialog with its e-mail and reproduce fields";
    std::string sender(static_cast<std::size_t>(smtpFrom(nullptr, nullptr, 0)), '\0');
    smtpFrom(nullptr, sender.data(), static_cast<int>(sender.size()));
    sender.pop_back();
    EXPECT_EQ(sender, "ann@example.org");
    smtpFrom("", nullptr, 0);

    // The General page: the general items with the address, then the custom data and the steps.
    const std::size_t custom = general.find("Custom Information:");
    const std::size_t steps = general.find("Open channel 2, then press Play.");
    ASSERT_NE(custom, std::string::npos) << general;
    ASSERT_NE(steps, std::string::npos) << general;
    EXPECT_LT(custom, steps);
    EXPECT_LT(general.find("ann@example.org"), custom) << general;
    EXPECT_NE(general.find("Ann", custom), std::string::npos);
    EXPECT_EQ(general.find("Call Stack Information:"), std::string::npos)
        << "the General page holds the general part";

    crashreport::TLogFile log;
    std::ifstream file(userFolder / "SonveloXControl1.qzf", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    log.LoadFromStream(bytes.str());
    ASSERT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetItemValue("3.3", 0), "ann@example.org");
    const std::string text = log.GetItem(0);
    const std::size_t logCustom = text.find("Custom Information:");
    const std::size_t logSteps = text.find("Open channel 2, then press Play.");
    ASSERT_NE(logCustom, std::string::npos) << text;
    ASSERT_NE(logSteps, std::string::npos) << text;
    EXPECT_LT(logCustom, logSteps) << "the steps follow the custom data";
    EXPECT_LT(logSteps, text.find("Call Stack Information:")) << text;
}

} // namespace
