// The class library's OLE container and the monitor's player object over it:
// the control hosted in a form, properties by dispatch identifier, the
// device list, playback with OnStop, a missing class, and destruction while
// the control plays.
#include "win/support/AudioTestSupport.h"
#include "decoders/ChunkDecoding.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "windowing/Form.h"
#include "widgets/OleControl.h"
#include "playback/Sonvelo.h"
#include "win/support/TestFiles.h"
#include "decoders/svDecode.h"

#include <olectl.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

namespace {

constexpr int kAnyDevice = -1; // the wave mapper

FormParams HostFormParams()
{
    FormParams params;
    params.className = L"TOleControlTestForm";
    params.caption = "Host";
    return params;
}

RECT RectInParent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::set<DWORD> ThreadsOfThisProcess()
{
    std::set<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return threads;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

class HostedPlayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegisterControlLibrary(), S_OK);
        RemoveCapture();
    }
    void TearDown() override { EXPECT_EQ(watcher.Seen().size(), expectedBoxes) << "message boxes shown"; }

    // Own-format buffers on any device, as the monitor sets them for the recorders' encoding.
    static void OpenForTalvoric(TSonvelo& player)
    {
        player.SetPlayType(3);
        player.SetBufferSize(14976);
        player.SetBufferCount(8);
        player.Open(kAnyDevice);
    }

    DialogWatcher watcher;
    std::size_t expectedBoxes = 0;
    TExceptionSinkScope sink{Application()}; // as the monitor installs it
    TForm form{nullptr, "HostForm", HostFormParams()};
};

TEST_F(HostedPlayer, ControlIsActiveInPlaceAndTakesPropertiesByDispatchIdentifier)
{
    TSonvelo& player = TComponent::Create<TSonvelo>(form, &form, "Sonvelo1");
    ASSERT_TRUE(player.Available()) << player.CreationError();
    EXPECT_EQ(player.CreationError(), "");

    HWND window = player.ControlWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), player.Handle());
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE);
    RECT rect = RectInParent(window);
    EXPECT_EQ(rect.right - rect.left, player.ClientWidth());
    EXPECT_EQ(rect.bottom - rect.top, player.ClientHeight());
    player.SetBounds(20, 30, 240, 60);
    rect = RectInParent(window);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, player.ClientWidth()) << "the control follows its host";
    EXPECT_EQ(rect.bottom, player.ClientHeight());

    player.SetPlayType(3);
    player.SetBufferSize(14976);
    player.SetBufferCount(5);
    player.SetFilename("C:\\Monitor\\dummyGSM.wav");
    OleVariant value;
    ASSERT_EQ(player.GetProperty(SV_DISPID_PLAYTYPE, value), S_OK) << player.LastError();
    EXPECT_EQ(value.ToLong(), 3);
    ASSERT_EQ(player.GetProperty(SV_DISPID_BUFFERSIZE, value), S_OK) << player.LastError();
    EXPECT_EQ(value.ToLong(), 14976);
    ASSERT_EQ(player.GetProperty(SV_DISPID_BUFFERCOUNT, value), S_OK) << player.LastError();
    EXPECT_EQ(value.ToLong(), 5);
    ASSERT_EQ(player.GetProperty(SV_DISPID_FILENAME, value), S_OK) << player.LastError();
    EXPECT_EQ(value.Type(), VT_BSTR);
    EXPECT_EQ(value.ToText(), "C:\\Monitor\\dummyGSM.wav");

    // A member the control does not have: the failure and its text.
    EXPECT_EQ(player.SetProperty(0x7777, OleVariant(1L)), DISP_E_MEMBERNOTFOUND);
    EXPECT_NE(player.LastError().find("0x80020003"), std::string::npos) << player.LastError();
}

TEST_F(HostedPlayer, SiteOffersInPlaceSitesAndAnswersAmbientProperties)
{
    TSonvelo& player = TComponent::Create<TSonvelo>(form, &form, "Sonvelo1");
    ASSERT_TRUE(player.Available()) << player.CreationError();
    ComPtr<IOleClientSite> site;
    ASSERT_EQ(player.ControlInterface<IOleObject>(IID_IOleObject)->GetClientSite(site.Put()), S_OK);
    ASSERT_TRUE(site);
    for (const IID* iid :
         {&IID_IOleInPlaceSite, &IID_IOleInPlaceSiteEx, &IID_IOleControlSite, &IID_IDispatch}) {
        ComPtr<IUnknown> offered;
        EXPECT_EQ(site->QueryInterface(*iid, reinterpret_cast<void**>(offered.Put())), S_OK);
    }
    ComPtr<IDispatch> ambient;
    ASSERT_EQ(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ambient.Put())), S_OK);
    const struct {
        DISPID id;
        VARTYPE type;
        long value; // as a number
    } cases[] = {
        {DISPID_AMBIENT_USERMODE, VT_BOOL, -1},
        {DISPID_AMBIENT_UIDEAD, VT_BOOL, 0},
        {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, 0},
        {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, 0},
        {DISPID_AMBIENT_LOCALEID, VT_I4, static_cast<long>(GetUserDefaultLCID())},
        {DISPID_AMBIENT_BACKCOLOR, VT_UI4, static_cast<long>(0x80000000u | COLOR_BTNFACE)},
        {DISPID_AMBIENT_FORECOLOR, VT_UI4, static_cast<long>(0x80000000u | COLOR_BTNTEXT)},
    };
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    for (const auto& c : cases) {
        OleVariant value;
        ASSERT_EQ(
            ambient->Invoke(c.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value.Put(), nullptr, nullptr),
            S_OK)
            << c.id;
        EXPECT_EQ(value.Type(), c.type) << c.id;
        EXPECT_EQ(value.Get().vt == VT_UI4 ? static_cast<long>(value.Get().ulVal) : value.ToLong(), c.value)
            << c.id;
    }
    OleVariant name;
    ASSERT_EQ(ambient->Invoke(DISPID_AMBIENT_DISPLAYNAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                              name.Put(), nullptr, nullptr),
              S_OK);
    EXPECT_EQ(name.ToText(), "Sonvelo1");
    OleVariant unknown;
    EXPECT_EQ(ambient->Invoke(DISPID_AMBIENT_PALETTE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, unknown.Put(),
                              nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(HostedPlayer, SettingsPortListsTheDevicesTheControlReports)
{
    TSonvelo& player = TComponent::Create<TSonvelo>(form, &form, "Sonvelo1");
    ASSERT_TRUE(player.Available()) << player.CreationError();
    auto control = player.ControlInterface<ISonvelo>(IID_ISonvelo);
    ASSERT_TRUE(control);
    LONG count = 0;
    ASSERT_EQ(control->get_NumberPlayDevices(&count), S_OK);
    ASSERT_GT(count, 0) << "the test machine's sound card";

    const PlayerSettingsPort port = SonveloSettingsPort(player);
    ASSERT_EQ(port.NumberPlayDevices(), count);
    for (LONG i = 0; i < count; ++i) {
        BSTR name = nullptr;
        ASSERT_EQ(control->get_GetPlayName(i, &name), S_OK);
        ASSERT_NE(name, nullptr);
        const std::string expected = ToAnsi(name);
        SysFreeString(name);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(port.GetPlayName(i), expected) << i;
    }
    EXPECT_EQ(port.GetPlayName(count), "") << "no device at the count";
    EXPECT_EQ(port.GetPlayName(-1), "");

    // The count reaches the wave output, which exists once a play type is set.
    player.SetPlayType(3);
    port.SetBufferCount(6);
    OleVariant buffers;
    ASSERT_EQ(player.GetProperty(SV_DISPID_BUFFERCOUNT, buffers), S_OK);
    EXPECT_EQ(buffers.ToLong(), 6);
}

TEST_F(HostedPlayer, QueuedTalvoricChunksPlayAndOnStopReachesTheHandlerOnce)
{
    TSonvelo& player = TComponent::Create<TSonvelo>(form, &form, "Sonvelo1");
    ASSERT_TRUE(player.Available()) << player.CreationError();
    std::vector<DWORD> stops;
    int buffersHandled = 0;
    player.OnStop = [&] { stops.push_back(GetCurrentThreadId()); };
    player.OnBufferHandled = [&] { ++buffersHandled; };

    OpenForTalvoric(player);
    EXPECT_EQ(player.BufferFree(), 8);
    const std::string chunks[] = {Pattern(1008, 7), Pattern(1008, 8)};
    for (const std::string& chunk : chunks)
        player.QueueBuffer(chunk.data(), chunk.size());
    EXPECT_EQ(player.BufferFree(), 6);
    player.Play();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !stops.empty(); }, 60000));
    PumpMessagesUntil([] { return false; }, 300); // nothing may follow
    EXPECT_EQ(stops, std::vector<DWORD>{GetCurrentThreadId()});
    EXPECT_GE(buffersHandled, 1);

    svDecode decoder;
    decoder.ResetState();
    std::string expected;
    for (const std::string& chunk : chunks) {
        const auto pcm =
            DecodeTalvoricChunk(decoder, reinterpret_cast<const std::uint8_t*>(chunk.data()), 14976);
        expected.append(reinterpret_cast<const char*>(pcm.data()), pcm.size());
    }
    EXPECT_TRUE(PlayedExactly(expected));
}

TEST_F(HostedPlayer, HandlerExceptionGoesToTheApplicationNotThroughTheControl)
{
    TSonvelo& player = TComponent::Create<TSonvelo>(form, &form, "Sonvelo1");
    ASSERT_TRUE(player.Available()) << player.CreationError();
    bool stopped = false;
    player.OnStop = [&] {
        stopped = true;
        throw std::runtime_error("handler failed");
    };
    OpenForTalvoric(player);
    player.Stop(); // opened, not idle: the control closes and reports the stop
    ASSERT_TRUE(PumpMessagesUntil([&] { return stopped && !watcher.Seen().empty(); }, 20000));
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].text.find(L"handler failed"), std::wstring::npos);
    expectedBoxes = 1;
    // The control still works after it.
    player.Open(kAnyDevice);
    EXPECT_EQ(player.BufferFree(), 8);
}

TEST_F(HostedPlayer, AFailureInsideTheControlGoesToItsReporterNotTheMonitorsDisplay)
{
    TSonvelo& player = TComponent::Create<TSonvelo>(form, &form, "Sonvelo1");
    ASSERT_TRUE(player.Available()) << player.CreationError();
    player.SetPlayType(3);
    player.SetBufferSize(14976);
    const std::size_t before = ControlExceptionLog().size();
    EXPECT_THROW(player.SetBufferCount(1), std::runtime_error);
    // The control's crash reporter deals with it: the control's plain log stays as it was.
    EXPECT_EQ(ControlExceptionLog().size(), before) << ControlExceptionLog().substr(before);
    // Its error dialog is the one box shown: the monitor's exception display was not used.
    expectedBoxes = 1;
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
    EXPECT_EQ(watcher.Seen()[0].caption, L"Error occurred");
}

TEST_F(HostedPlayer, DestroyedWhilePlayingLeavesNoThreadOrWindowBehind)
{
    const std::string chunk = Pattern(1008, 9);
    auto play = [&](TSonvelo& player) {
        OpenForTalvoric(player);
        for (int i = 0; i < 6; ++i)
            player.QueueBuffer(chunk.data(), chunk.size());
        player.Play();
        bool handled = false;
        player.OnBufferHandled = [&] { handled = true; };
        EXPECT_TRUE(PumpMessagesUntil([&] { return handled; }, 20000)) << "playing";
    };
    // A first round starts what the system's audio keeps for the process.
    {
        TSonvelo warmUp(nullptr, &form, "Warm");
        ASSERT_TRUE(warmUp.Available()) << warmUp.CreationError();
        play(warmUp);
    }
    const std::set<DWORD> before = ThreadsOfThisProcess();
    auto player = std::make_unique<TSonvelo>(nullptr, &form, "Sonvelo1");
    ASSERT_TRUE(player->Available()) << player->CreationError();
    play(*player);
    HWND window = player->ControlWindow();
    ASSERT_TRUE(IsWindow(window));
    bool stopped = false;
    player->OnStop = [&] { stopped = true; };

    auto newThreads = [&] {
        const std::set<DWORD> now = ThreadsOfThisProcess();
        return std::count_if(now.begin(), now.end(), [&](DWORD id) { return !before.count(id); });
    };
    ASSERT_GT(newThreads(), 0) << "the output's callback thread runs";

    player.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(PumpMessagesUntil([&] { return newThreads() == 0; }, 30000))
        << newThreads() << " threads left";
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_FALSE(stopped) << "no event after the host is gone";
}

std::wstring GuidText(const GUID& guid)
{
    wchar_t text[64] = {};
    StringFromGUID2(guid, text, 64);
    return text;
}

// A class registered for this test run only, served by a library that is not there.
class ClassWithMissingLibrary {
public:
    ClassWithMissingLibrary()
    {
        const std::wstring server = key_ + L"\\InprocServer32";
        HKEY handle = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, server.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle,
                            nullptr) == ERROR_SUCCESS) {
            const std::wstring path = ModuleFolder() + L"MissingControl.dll";
            RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(handle);
        }
    }
    ~ClassWithMissingLibrary() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str()); }

    const GUID clsid = NewGuid();

private:
    static GUID NewGuid()
    {
        GUID guid{};
        CoCreateGuid(&guid);
        return guid;
    }

    std::wstring key_ = L"Software\\Classes\\CLSID\\" + GuidText(clsid);
};

TEST(OleContainer, ControlThatCannotBeCreatedLeavesAnEmptyWindowAndTheReason)
{
    TForm form{nullptr, "HostForm", HostFormParams()};
    GUID unknown{};
    ASSERT_EQ(CoCreateGuid(&unknown), S_OK);
    ClassWithMissingLibrary missingLibrary;
    const struct {
        const char* what;
        GUID clsid;
        const char* code;
    } cases[] = {
        {"not registered", unknown, "0x80040154"},
        // The system error of loading it (Wine reports it as access denied).
        {"library missing", missingLibrary.clsid, "0x8007"},
    };
    for (const auto& c : cases) {
        TOleControl control(nullptr, &form, "Missing", c.clsid, DIID_ISonveloEvents);
        EXPECT_FALSE(control.Available()) << c.what;
        EXPECT_NE(control.Handle(), nullptr) << "the host window exists";
        EXPECT_EQ(control.ControlWindow(), nullptr) << c.what;
        EXPECT_EQ(control.ControlUnknown(), nullptr) << c.what;
        const std::string error = control.CreationError();
        EXPECT_EQ(error.rfind("Missing: creating the control " + ToAnsi(GuidText(c.clsid)) + " failed: ", 0),
                  0u)
            << error;
        EXPECT_NE(error.find(c.code), std::string::npos) << error;
        EXPECT_GT(error.size(), error.find(c.code) + std::strlen(c.code) + 1)
            << "a text follows the code: " << error;
        OleVariant value;
        EXPECT_TRUE(FAILED(control.SetProperty(SV_DISPID_PLAYTYPE, OleVariant(3L)))) << c.what;
        EXPECT_TRUE(FAILED(control.GetProperty(SV_DISPID_PLAYTYPE, value))) << c.what;
        EXPECT_EQ(control.LastError(), error);
        control.SetBounds(0, 0, 50, 20); // resizing an empty host is harmless
    }
}

TEST_F(HostedPlayer, UnregisteredPlayerIsReportedAndItsMembersDoNothing)
{
    ASSERT_EQ(UnregisterControlLibrary(), S_OK);
    TSonvelo player(nullptr, &form, "Sonvelo1");
    ASSERT_EQ(RegisterControlLibrary(), S_OK);
    EXPECT_FALSE(player.Available());
    EXPECT_NE(player.CreationError().find("0x80040154"), std::string::npos) << player.CreationError();

    player.SetPlayType(3);
    player.SetBufferSize(14976);
    player.SetBufferCount(8);
    player.SetFilename("x.wav");
    player.Open(0);
    const std::string chunk(1008, '\x55');
    player.QueueBuffer(chunk.data(), chunk.size());
    player.Play();
    player.Stop();
    EXPECT_EQ(player.BufferFree(), 0);
    EXPECT_EQ(player.NumberPlayDevices(), 0);
    EXPECT_EQ(player.GetPlayName(0), "");
    const PlayerSettingsPort port = SonveloSettingsPort(player);
    EXPECT_EQ(port.NumberPlayDevices(), 0);
    EXPECT_EQ(port.GetPlayName(0), "");
}

} // namespace
