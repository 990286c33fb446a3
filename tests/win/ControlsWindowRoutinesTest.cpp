// The control set's window routines and system information under Wine:
// forms and windows placed on the screen, waiting with and without
// messages, the explode effect's pace, custom colours in INI files of the
// test's own folder, and the information catalogue.

#include "Form.h"
#include "StringList.h"
#include "XktInfoText.h"
#include "XktStartup.h"
#include "Xktsysin.h"
#include "XktutilsWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        folder = std::filesystem::temp_directory_path() / ("WindowRoutinesTest" + std::to_string(GetCurrentProcessId()));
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
