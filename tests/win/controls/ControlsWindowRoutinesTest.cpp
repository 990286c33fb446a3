// The control set's window routines and system information under Wine:
// forms and windows placed on the screen, a control's window made on
// demand, waiting with and without messages, the explode effect's pace,
// custom colours in INI files of the test's own folder, and the information
// catalogue.

#include "graphics/WinGeometry.h"
#include "windowing/Application.h"
#include "windowing/Form.h"
#include "widgets/Panel.h"
#include "persistence/StringList.h"
#include "app/InfoText.h"
#include "app/ControlSetStartup.h"
#include "app/Xktsysin.h"
#include "common/Xktctrl_handle.h"
#include "forms/Xktutils_windows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using IT = TXKTInfoType;

FormParams PlainParams(int width, int height)
{
    FormParams params;
    params.className = L"TWindowRoutinesTestForm";
    params.caption = "Routines";
    params.width = width;
    params.height = height;
    params.style = WS_POPUP | WS_CAPTION;
    return params;
}

int ScreenW()
{
    return GetSystemMetrics(SM_CXSCREEN);
}

int ScreenH()
{
    return GetSystemMetrics(SM_CYSCREEN);
}

RECT Bounds(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

class WindowRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("WindowRoutinesTest" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    TXKTControlSet set;
    std::filesystem::path folder;
};

TEST_F(WindowRoutines, CentredChildStaysOnTheScreen)
{
    TForm parent(nullptr, "Parent", PlainParams(300, 200));
    parent.SetBounds(100, 100, 300, 200);
    TForm child(nullptr, "Child", PlainParams(100, 60));
    child.SetPosition(TPosition::poScreenCenter);
    EXPECT_EQ(XKTCenterChild(&parent, &child, false), 0);
    EXPECT_EQ(child.Position(), TPosition::poDesigned);
    EXPECT_EQ(child.Left(), 200);
    EXPECT_EQ(child.Top(), 170);

    // Larger than the screen: at (0, 0).
    TForm big(nullptr, "Big", PlainParams(100, 100));
    big.SetBounds(0, 0, ScreenW() + 200, ScreenH() + 100);
    big.SetBounds(50, 50, big.Width(), big.Height());
    XKTCenterChild(&parent, &big, false);
    EXPECT_EQ(big.Left(), 0);
    EXPECT_EQ(big.Top(), 0);

    EXPECT_EQ(XKTCenterChild(nullptr, &child, true), 0);
}

TEST_F(WindowRoutines, WindowsCentredAndPositionedOnTheScreen)
{
    TForm form(nullptr, "Form", PlainParams(200, 100));
    form.SetBounds(0, 0, 200, 100);
    XKTCenterWindow(form.Handle(), true);
    EXPECT_EQ(Bounds(form.Handle()).left, (ScreenW() - 200) / 2);
    EXPECT_EQ(Bounds(form.Handle()).top, (ScreenH() - 100) / 3);
    XKTCenterWindow(form.Handle(), false);
    EXPECT_EQ(Bounds(form.Handle()).top, (ScreenH() - 100) / 2);

    // At the screen's lower right corner it stays whole on the screen.
    const RECT corner{ScreenW() - 50, ScreenH() - 50, ScreenW(), ScreenH()};
    XKTPositionWindow(form.Handle(), corner, TXKTDlgPosition::bpBottomRight);
    const RECT placed = Bounds(form.Handle());
    EXPECT_EQ(placed.right, ScreenW());
    EXPECT_EQ(placed.bottom, ScreenH());

    const RECT screen = XKTDlgGetTargetRect(TXKTDlgPosRel::brScreen);
    EXPECT_EQ(screen.right, ScreenW());
    // Without a main form: the screen.
    const RECT main = XKTDlgGetTargetRect(TXKTDlgPosRel::brMainForm);
    EXPECT_EQ(main.bottom, ScreenH());
}

TEST_F(WindowRoutines, WaitHandlesMessagesOnlyForATime)
{
    PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
    XKTWait(0);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE));
    XKTWait(30);
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE));
}

TEST_F(WindowRoutines, ExplodeEffectWaitsItsDelayPerStep)
{
    TForm form(nullptr, "Form", PlainParams(100, 80));
    const ULONGLONG start = GetTickCount64();
    XKTExplodeFormExt(&form, 0, 0, 4, 20);
    // Two passes of four steps of 20 ms at least.
    EXPECT_GE(GetTickCount64() - start, 160u);
}

TEST_F(WindowRoutines, CreateHandleGivesAControlWithoutAWindowOneNow)
{
    TForm form(nullptr, "Form", PlainParams(200, 100));
    auto& panel = TComponent::Create<TPanel>(form, &form, "Panel", TAlign::alNone, 80, 40);
    panel.SetBounds(10, 12, 80, 40);
    panel.SetCaption("inside");
    auto& inner = TComponent::Create<TPanel>(form, &panel, "Inner", TAlign::alNone, 30, 20);
    // A control that has its window keeps it.
    const HWND held = panel.Handle();
    XKTCreateHandle(&panel);
    EXPECT_EQ(panel.Handle(), held);

    form.DestroyHandle();
    ASSERT_FALSE(form.HandleAllocated());
    ASSERT_FALSE(panel.HandleAllocated());
    XKTCreateHandle(nullptr);
    EXPECT_FALSE(panel.HandleAllocated());

    XKTCreateHandle(&panel);
    ASSERT_TRUE(panel.HandleAllocated());
    ASSERT_TRUE(form.HandleAllocated()) << "its parent's window first";
    EXPECT_EQ(GetParent(panel.Handle()), form.Handle());
    EXPECT_EQ(GetWindow(panel.Handle(), GW_HWNDNEXT), nullptr) << "one window of the panel";
    EXPECT_EQ(GetWindow(panel.Handle(), GW_HWNDPREV), nullptr) << "one window of the panel";
    ASSERT_TRUE(inner.HandleAllocated()) << "and its windowed children's";
    EXPECT_EQ(GetParent(inner.Handle()), panel.Handle());
    RECT bounds{};
    GetWindowRect(panel.Handle(), &bounds);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(ToTRect(bounds), (TRect{10, 12, 90, 52}));
    wchar_t caption[16]{};
    GetWindowTextW(panel.Handle(), caption, 16);
    EXPECT_STREQ(caption, L"inside");
}

TEST_F(WindowRoutines, ChildrenByTheParentChain)
{
    TForm form(nullptr, "Form", PlainParams(200, 100));
    auto& panel = AddControl<TPanel>(form, "Panel", TAlign::alNone, 100, 50);
    auto& inner = TComponent::Create<TPanel>(form, &panel, "Inner", TAlign::alNone, 50, 20);
    TForm other(nullptr, "Other", PlainParams(200, 100));
    const struct {
        const TControl* control;
        const TControl* parent;
        bool child;
    } cases[] = {
        {&inner, &panel, true},  {&inner, &form, true},   {&inner, &inner, true},   {&panel, &inner, false},
        {&inner, &other, false}, {nullptr, &form, false}, {&inner, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XKTIsChild(c.control, c.parent), c.child)
            << (c.control ? c.control->Name() : "none") << " in " << (c.parent ? c.parent->Name() : "none");
}

// A form that records its going.
class RecordedForm : public TForm {
public:
    RecordedForm(TComponent* owner, bool& gone) : TForm(owner, "Recorded", PlainParams(120, 80)), gone_(gone)
    {
    }
    ~RecordedForm() override { gone_ = true; }

private:
    bool& gone_;
};

TEST_F(WindowRoutines, ModalFormsByTheirMakerAreFreedEvenWhenShowingFails)
{
    bool gone = false;
    TComponent owner(nullptr, "Owner");
    TComponent* seenOwner = nullptr;
    const int result = XKTShowModal(
        [&](TComponent* given) {
            seenOwner = given;
            auto form = std::make_unique<RecordedForm>(given, gone);
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
            return std::unique_ptr<TForm>(std::move(form));
        },
        &owner);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(seenOwner, &owner);
    EXPECT_TRUE(gone);

    // A form already showing cannot go modal: the error passes on, the form still goes.
    gone = false;
    EXPECT_ANY_THROW(XKTShowModal(
        [&](TComponent* given) {
            auto form = std::make_unique<RecordedForm>(given, gone);
            form->Show();
            return std::unique_ptr<TForm>(std::move(form));
        },
        nullptr));
    EXPECT_TRUE(gone);
}

TEST_F(WindowRoutines, SystemMenusKeepOnlyTheGivenEntries)
{
    FormParams params = PlainParams(200, 100);
    params.style = WS_OVERLAPPEDWINDOW;
    TForm form(nullptr, "Form", params);
    TForm main(nullptr, "Main", params);
    const auto has = [](TForm& f, UINT command) {
        return GetMenuState(GetSystemMenu(f.Handle(), FALSE), command, MF_BYCOMMAND) != static_cast<UINT>(-1);
    };
    using E = TXKTSysMenuEntry;
    XKTCheckFormSysMenu(&form, TXKTSysMenuEntries{E::smMove, E::smClose});
    EXPECT_TRUE(has(form, SC_MOVE));
    EXPECT_TRUE(has(form, SC_CLOSE));
    for (const UINT gone : {SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
        EXPECT_FALSE(has(form, gone)) << std::hex << gone;
    XKTCheckFormSysMenu(nullptr, {});

    // The application's menu is the main form's.
    TForm* before = Application().MainForm();
    Application().SetMainForm(&main);
    XKTCheckApplicationSysMenu(TXKTSysMenuEntries{E::smClose});
    Application().SetMainForm(before);
    EXPECT_TRUE(has(main, SC_CLOSE));
    EXPECT_FALSE(has(main, SC_MOVE));
    EXPECT_TRUE(has(form, SC_MOVE)) << "another form's menu stays";
}

TEST(WindowRoutinesFirstInstance, ComesToTheFrontRestoredWhenAnotherRuns)
{
    // This program runs already: its mutex is there before the set starts.
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = std::filesystem::path(path).filename().wstring();
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    const HANDLE running = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(running, nullptr);
    {
        TXKTControlSet set;
        ASSERT_TRUE(set.Application().AlreadyRunning());
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TApplication";
        RegisterClassW(&windowClass);
        const std::wstring title(Application().Title().begin(), Application().Title().end());
        const HWND first = CreateWindowW(L"TApplication", title.c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                         100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(first, nullptr);
        ShowWindow(first, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(first));
        XKTActivatePrevInstance();
        EXPECT_FALSE(IsIconic(first));
        DestroyWindow(first);
        UnregisterClassW(L"TApplication", GetModuleHandleW(nullptr));
    }
    CloseHandle(running);
}

TEST_F(WindowRoutines, CustomColoursInTheGivenIniFile)
{
    TStringList colours;
    colours.Add("ColorA=FFFFFF");
    colours.Add("no value line");
    colours.Add("ColorB=00FF00");
    const std::filesystem::path ini = folder / "Colours.ini";
    XKTSaveCustomColorToIniFile(ini, "Custom Colors", colours);
    TStringList back;
    back.Add("stale");
    XKTLoadCustomColorFromIniFile(ini, "Custom Colors", back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[0], "ColorA=FFFFFF");
    EXPECT_EQ(back[1], "ColorB=00FF00");

    // The legacy file goes to the folder given.
    XKTSaveDelphiCustomColor(colours, folder);
    EXPECT_TRUE(std::filesystem::exists(folder / "DELPHI32.INI"));
    TStringList legacy;
    XKTLoadDelphiCustomColor(legacy, folder);
    EXPECT_EQ(legacy.Count(), 2);
}

TEST(SystemInformation, CatalogueItems)
{
    const std::uint32_t total = XKTSIMemTotal();
    ASSERT_GT(total, 0u);
    EXPECT_EQ(GetSystemInfoString(IT::itMemSize, 0, ""), std::to_string(total));
    EXPECT_EQ(GetSystemInfoString(IT::itMemSize, 1024, ""), std::to_string(total / 1024));
    EXPECT_EQ(GetSystemInfoString(IT::itDOSVersion, 0, ""), "Win32");
    EXPECT_EQ(GetSystemInfoString(IT::itUser, 0, ""), XKTSIUserName());
    EXPECT_EQ(GetSystemInfoString(IT::itCurrentDateTime, 0, "yyyy").size(), 4u);
    const std::string lock = GetSystemInfoString(IT::itNumLock, 0, "");
    EXPECT_TRUE(lock == "On" || lock == "Off") << lock;
    EXPECT_EQ(XKTSIInfoToString(static_cast<int>(IT::itFileVersionBuild)), "Version");
}

TEST(SystemInformation, FreeResourcesWithoutTheMeterAreAHundred)
{
    EXPECT_EQ(XKTSIFreeSysRes(), 100);
    EXPECT_EQ(XKTSIFreeGDIRes(), 100);
    EXPECT_EQ(XKTSIFreeUserRes(), 100);
    // A library without the meter's entry.
    EXPECT_EQ(XKTSIFreeResources(0, "kernel32.dll"), 100);
}

TEST(SystemInformation, DrivesAndMetrics)
{
    TXKTDriveInfo info;
    info.diskSize = 5;
    XKTSIDriveInfo("C:\\", info);
    EXPECT_GT(info.driveType, 1u);
    EXPECT_GT(info.diskSize, 0);
    TXKTDriveInfo missing;
    missing.freeBytes = 7;
    XKTSIDriveInfo("Q:\\", missing);
    EXPECT_LE(missing.driveType, 1u);
    EXPECT_EQ(missing.diskSize, 0);
    EXPECT_EQ(missing.freeBytes, 0);
    EXPECT_EQ(XKTSIDriveTypeStr(3), "fixed drive");
    EXPECT_EQ(XKTSIDriveTypeStr(9), "(Unknown)");

    TStringList drives;
    XKTSIDriveList(&drives);
    EXPECT_NE(drives.IndexOf("C:\\"), -1);
    XKTSIDriveList(nullptr);

    EXPECT_EQ(XKTNCBORDERWIDTH(), XKTNCFIXBORDERWIDTH() + XKTNCSIZEBORDERWIDTH() - 1);
    EXPECT_EQ(XKTGetLocalInfo(15).size(), 1u); // the decimal separator
}

// Puts the process in the real-time class for about half a second: run on request only
// (--gtest_also_run_disabled_tests).
TEST(SystemInformation, DISABLED_CpuSpeedIsPositive)
{
    EXPECT_GT(XKTSIGetCPUSpeed(), 0.0);
}

} // namespace
