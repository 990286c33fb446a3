#include "settings/DpapiProtector.h"
#include "streams/IniFile.h"
#include "win/monitor/MonitorProgramFolder.h"
#include "settings/PasswordScramble.h"
#include "win/support/MessageWindowCatcher.h"
#include "settings/MonitorIni.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorShell, StartEmptiesTheLogAndWritesMonitorIniOnClose)
{
    MonitorProgramFolder program;
    program.Write(L"VirAre.log", "lines of the last run\r\n");
    HWND window = program.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(std::filesystem::exists(program.File(L"VirAre.log")));
    EXPECT_EQ(program.Read(L"VirAre.log"), "");
    EXPECT_FALSE(std::filesystem::exists(program.File(L"Monitor.ini"))) << "written before the close";
    EXPECT_EQ(program.Close(window), 0u);

    const IniDocument ini(program.Read(L"Monitor.ini"));
    EXPECT_EQ(ini.ReadInteger("List", "Count", -1), 0);
    EXPECT_EQ(ini.ReadInteger("ListColumns", "Count", -1), 4);
    EXPECT_EQ(ini.ReadInteger("ActiveColumns", "Count", -1), 12);
    EXPECT_EQ(ini.ReadString("Tools", "StatusBar", ""), "1");
    EXPECT_EQ(ini.ReadString("MainForm", "WindowState", ""), "0");
}

TEST(MonitorShell, TwoRecordersSurviveStartAndCloseWithEveryKeyRewritten)
{
    MonitorProgramFolder program;
    program.Write(L"Monitor.ini",
                  "[List]\r\nCount=2\r\n"
                  "[0]\r\nName=Office(1)\r\nIP=10.1.1.5\r\nPass=" +
                      ScramblePassword("secret") +
                      "\r\nPort=2121\r\n"
                      "TypeIndex=3\r\niChannel=1\r\nRegDirect=1\r\nRegAllways=1\r\nState=4\r\nPrevState=2\r\n"
                      "[1]\r\nName=Desk\r\nIP=10.1.1.9\r\nPass=" +
                      ScramblePassword("pw") +
                      "\r\nRecorderType=0\r\n"
                      "iChannel=3\r\nRegAllways=0\r\nState=1\r\nPrevState=2\r\n"
                      "[2]\r\nName=Removed\r\nIP=10.1.1.10\r\n"
                      "[ListColumns]\r\nCount=4\r\nWidthCol:1=120\r\n"
                      "[ActiveColumns]\r\nCount=12\r\nWidthCol:11=77\r\n"
                      "[Tools]\r\nStatusBar=1\r\nToolBar=0\r\nToolBHeight=30\r\n"
                      "[MainForm]\r\nLeft=10\r\nTop=20\r\nWidth=700\r\nHeight=500\r\nWindowState=0\r\n"
                      "Panel1W=220\r\nListView1H=150\r\nLanguage=4\r\n"
                      "[Unrelated]\r\nKey=kept\r\n");
    // With the monitor pane shown, the active list keeps the height it was given.
    program.Write(L"MonSettings.ini", "[ViewList]\r\nViewMonList=1\r\n");
    HWND window = program.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.Close(window), 0u);

    const IniDocument ini(program.Read(L"Monitor.ini"));
    EXPECT_EQ(ini.ReadInteger("List", "Count", -1), 2);
    const DpapiProtector protector;
    struct Expected {
        const char* section;
        const char* name;
        const char* ip;
        const char* password;
        int port, type, channel;
        const char* regDirect;
        const char* regAllways;
    };
    for (const Expected& e : {Expected{"0", "Office(1)", "10.1.1.5", "secret", 2121, 1, 1, "1", "1"},
                              Expected{"1", "Desk", "10.1.1.9", "pw", 21, 0, 0, "0", "0"}}) {
        EXPECT_EQ(ini.ReadString(e.section, "Name", ""), e.name);
        EXPECT_EQ(ini.ReadString(e.section, "IP", ""), e.ip);
        const std::string stored = ini.ReadString(e.section, "Pass", "");
        EXPECT_EQ(stored.rfind("{P}", 0), 0u) << "stored in the protected form: " << stored;
        EXPECT_EQ(DecodeStoredPassword(stored, protector), e.password);
        EXPECT_EQ(ini.ReadInteger(e.section, "Port", -1), e.port);
        EXPECT_EQ(ini.ReadInteger(e.section, "RecorderType", -1), e.type);
        EXPECT_EQ(ini.ReadInteger(e.section, "iChannel", -1), e.channel);
        EXPECT_EQ(ini.ReadString(e.section, "RegDirect", ""), e.regDirect);
        EXPECT_EQ(ini.ReadString(e.section, "RegAllways", ""), e.regAllways);
        // Nothing registers yet: every entry is still in its start state.
        EXPECT_EQ(ini.ReadInteger(e.section, "State", -1), 0);
        EXPECT_EQ(ini.ReadInteger(e.section, "PrevState", -1), 0);
    }
    EXPECT_EQ(ini.ReadString("0", "TypeIndex", ""), "3");
    EXPECT_EQ(ini.ReadString("2", "Name", ""), "Removed");
    EXPECT_EQ(ini.ReadString("Unrelated", "Key", ""), "kept");
    EXPECT_EQ(ini.ReadInteger("ListColumns", "WidthCol:1", -1), 120);
    EXPECT_EQ(ini.ReadInteger("ActiveColumns", "WidthCol:11", -1), 77);
    EXPECT_EQ(ini.ReadString("Tools", "ToolBar", ""), "0");
    EXPECT_EQ(ini.ReadInteger("Tools", "ToolBHeight", -1), 30);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", -1), 700);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Height", -1), 500);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Panel1W", -1), 220);
    EXPECT_EQ(ini.ReadInteger("MainForm", "ListView1H", -1), 150);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Language", -1), 4);
    for (const char* key : {"Col:0", "Col:3"})
        EXPECT_TRUE(ini.ValueExists("ListColumns", key)) << key;
}

// Another program holds "Monitor.ini" while the monitor starts: the monitor
// says so once its window is up, and its close leaves the file's recorders.
TEST(MonitorShell, AMonitorIniHeldAtTheStartIsNotWrittenOverAtTheClose)
{
    MonitorProgramFolder program;
    const std::string stored =
        "[List]\r\nCount=2\r\n[0]\r\nName=Office\r\nIP=10.1.1.5\r\nPass=" + ScramblePassword("secret") +
        "\r\n[1]\r\nName=Desk\r\nIP=10.1.1.9\r\n";
    program.Write(L"Monitor.ini", stored);
    FileHandle held = HoldFile(program.File(L"Monitor.ini"));
    ASSERT_TRUE(held);
    HWND window = program.Start();
    ASSERT_NE(window, nullptr);
    const HWND notice = WaitForTopLevelWindow(program.Monitor().Id(), L"TFormMessage", 30000);
    EXPECT_NE(notice, nullptr) << "the user is not told";
    held.Reset();
    if (notice) {
        EXPECT_EQ(LabelText(notice), kMonitorIniUnreadableAtStart);
        PostMessageW(notice, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(program.Close(window), 0u);
    EXPECT_EQ(program.Read(L"Monitor.ini"), stored);
}

TEST(MonitorShell, AMaximisedWindowStartsMaximisedAndIsStoredSo)
{
    MonitorProgramFolder program;
    program.Write(L"Monitor.ini", "[MainForm]\r\nWindowState=2\r\nWidth=640\r\n");
    HWND window = program.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_EQ(program.Close(window), 0u);
    const IniDocument ini(program.Read(L"Monitor.ini"));
    EXPECT_EQ(ini.ReadInteger("MainForm", "WindowState", -1), 2);
    EXPECT_EQ(ini.ReadInteger("MainForm", "Width", -1), 600)
        << "placement of a maximised window is not applied";
}

TEST(MonitorShell, ADamagedMonitorIniDoesNotStopTheStart)
{
    MonitorProgramFolder program;
    program.Write(L"Monitor.ini",
                  std::string("[List]\r\nCount=999999999\r\n[0]\r\nPass={P}ZZ\x01\r\nPort=x\r\n"
                              "[MainForm]\r\nWidth=-5\r\nHeight=2147483647\r\nPanel1W=-100\r\n"
                              "WindowState=7\r\n[ListColumns]\r\nCount=-3\r\n[ActiveColumns]\r\n"
                              "Count=500\r\nWidthCol:3=-9\r\n[Tools]\r\nToolBHeight=99999\r\n") +
                      std::string(5000, '\xFF') + "\r\n[\r\n=\r\n");
    HWND window = program.Start();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(program.Close(window), 0u);
    const IniDocument ini(program.Read(L"Monitor.ini"));
    // The list ends at the first missing section.
    EXPECT_EQ(ini.ReadInteger("List", "Count", -1), 1);
    EXPECT_EQ(ini.ReadInteger("0", "Port", -1), 21);
}

} // namespace
