// The control's reports as its user meets them, in the control library's test build: a fault
// on the wave output's thread brings up the classic dialog in that thread (by caption and
// class: the access violation, no Send, a right-hand "&OK", the details link) while the host's
// thread runs on, and after OK the host plays again; a throw in QueueBuffer shows the dialog
// on the calling thread, and the COM error then carries the safe-call prefix.
#include "FaultBuildFixture.h"
#include "QzdialogResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    DialogUser()
        : thread_([this] { Run(); })
    {
    }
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
        ASSERT_TRUE(PumpMessagesUntil([&] { return user.done.load(); }, 40000));
        hostTicks = user.shown.hostTicks;
        const Shown& d = user.shown;
        ASSERT_NE(d.thread, 0u) << "the dialog, by class #32770 and caption";
        EXPECT_NE(d.thread, GetCurrentThreadId()) << "shown by the wave output's thread";
        EXPECT_EQ(d.message.rfind("Access violation at address ", 0), 0u) << d.message;
        EXPECT_NE(d.message.find("in module 'SonveloXControl1.dll'. Read of address "), std::string::npos) << d.message;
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
        [&] { return Text(registry_).find("thread=" + std::to_string(lines[0].thread) + " ") == std::string::npos; },
        20000));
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
        PumpMessagesUntil([&] { return user.done.load(); }, 40000);
        shown = user.shown;
    }
    EXPECT_EQ(shown.thread, GetCurrentThreadId()) << "the dialog came up in the caller's thread";
    EXPECT_EQ(shown.message, "Fault switch: QueueBuffer.");
    EXPECT_EQ(result, DISP_E_EXCEPTION);
    EXPECT_EQ(ErrorDescription(), L"[SafeCall Exception]: Fault switch: QueueBuffer");
}

} // namespace
