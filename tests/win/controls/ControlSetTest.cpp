// The control set's start-up and application object under Wine: timer pool on
// the timer service, style table, theme broadcast, log, mutex, check boxes,
// system information, resources.
#include "windowing/Application.h"
#include "runtime/ExceptionSink.h"
#include "windowing/Form.h"
#include "runtime/ModuleResources.h"
#include "widgets/Panel.h"
#include "win/support/Process.h"
#include "app/ControlSetStartup.h"
#include "common/Xktconst.h"
#include "panels/Xktcustomscrollbox.h"
#include "forms/Xktformshape.h"
#include "common/Xktprocs_system.h"
#include "app/Xktsysin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct RecordingExit : IXKTSystemExit {
    struct Log {
        std::vector<std::string> calls;
        bool privilege = true;
        bool exit = true;
    };
    explicit RecordingExit(Log& log) : log_(log) {}
    bool EnableShutdownPrivilege() override
    {
        log_.calls.push_back("privilege");
        return log_.privilege;
    }
    bool RequestExit(UINT mode) override
    {
        log_.calls.push_back("exit " + std::to_string(mode));
        return log_.exit;
    }
    void TerminateApplication() override { log_.calls.push_back("terminate"); }
    Log& log_;
};

struct InjectedProbe : IXKTSystemProbe {
    TXKTOSVersionRecord record;
    TXKTOSVersionRecord VersionRecord() const override { return record; }
    std::uint8_t ColorDepth() const override { return 8; }
};

// The recording fake of the visual-styles library: what was looked up, and
// the calls of the two entry points the application object makes.
struct StyleCalls {
    static inline std::vector<std::string> lookedUp;
    static inline std::vector<DWORD> appProperties;
    static inline BOOL themeActive = TRUE;
};
BOOL WINAPI FakeIsThemeActive()
{
    return StyleCalls::themeActive;
}
void WINAPI FakeSetThemeAppProperties(DWORD flags)
{
    StyleCalls::appProperties.push_back(flags);
}
struct FakeStyleLibrary : IXKTStyleLibrary {
    explicit FakeStyleLibrary(bool present) : present_(present) {}
    bool Load() override { return present_; }
    FARPROC Proc(const char* name) override
    {
        StyleCalls::lookedUp.push_back(name);
        if (std::string(name) == "IsThemeActive")
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeIsThemeActive));
        if (std::string(name) == "SetThemeAppProperties")
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeSetThemeAppProperties));
        return nullptr;
    }
    bool present_;
};

TXKTStartupSeams TestSeams(RecordingExit::Log& exits, bool styles = true,
                           const IXKTSystemProbe* probe = nullptr)
{
    StyleCalls::lookedUp.clear();
    StyleCalls::appProperties.clear();
    StyleCalls::themeActive = TRUE;
    TXKTStartupSeams seams;
    seams.exit = std::make_unique<RecordingExit>(exits);
    seams.styleLibrary = std::make_unique<FakeStyleLibrary>(styles);
    seams.probe = probe;
    return seams;
}

class ControlSet : public ::testing::Test {
protected:
    RecordingExit::Log exits;
    TXKTControlSet set{TestSeams(exits)};
    TXKTApplication& app = set.Application();
};

TEST_F(ControlSet, StartsInOrderAndEndsInReverse)
{
    EXPECT_EQ(&XKTApplication(), &app);
    EXPECT_EQ(XKTRunningControlSet(), &set);
    EXPECT_EQ(set.ThemeManager().Owner(), nullptr);
    EXPECT_FALSE(set.ThemeManager().Hooked()) << "without an owner the manager hooks nothing";
    EXPECT_EQ(app.TimerPool().MinInterval(), 50);
    EXPECT_EQ(app.IniCtrl().ClassName(), "TXKTIniCtrl");
    EXPECT_EQ(app.Options, 0x36);
    EXPECT_GT(app.TimerFrequency(), 0);
    EXPECT_THROW(TXKTControlSet second(TestSeams(exits)), EInvalidOperation);
}

TEST(ControlSetLife, ApplicationObjectGoesWithTheSet)
{
    RecordingExit::Log exits;
    {
        TXKTControlSet set(TestSeams(exits));
        EXPECT_NE(XKTApplicationOrNull(), nullptr);
    }
    EXPECT_EQ(XKTApplicationOrNull(), nullptr);
    EXPECT_EQ(XKTRunningControlSet(), nullptr);
    EXPECT_THROW(XKTApplication(), EInvalidOperation);
}

TEST_F(ControlSet, CheckerboardHasColourWhereExactlyOneCoordinateIsOdd)
{
    TBitmap& brush = app.GetBrushBitmap(clRed);
    ASSERT_EQ(brush.Width(), 8);
    ASSERT_EQ(brush.Height(), 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(brush.Canvas().Pixel(x, y), (x + y) % 2 == 1 ? clRed : clWhite) << x << "," << y;
    }
    brush.Canvas().SetPixel(1, 0, clBlue);
    EXPECT_EQ(&app.GetBrushBitmap(clRed), &brush);
    EXPECT_EQ(brush.Canvas().Pixel(1, 0), clBlue) << "the same colour again is not repainted";
    brush.Canvas().SetPixel(0, 0, clBlue);
    app.GetBrushBitmap(clLime);
    EXPECT_EQ(brush.Canvas().Pixel(1, 0), clLime);
    EXPECT_EQ(brush.Canvas().Pixel(0, 0), clBlue) << "pixels of even parity keep their colour";
    EXPECT_EQ(app.GetBitmap().Canvas().Pixel(0, 1), clBlack) << "the copy of colour 0's board";
}

TEST_F(ControlSet, CheckBoxMetricsComeFromTheSystemBitmap)
{
    EXPECT_EQ(app.CheckWidth(), 14);
    EXPECT_EQ(app.CheckHeight(), 13);
    EXPECT_EQ(app.GetCheckCustomWidth(), 0);
    TBitmap strip(60, 10);
    app.SetCheckBitmap(strip);
    EXPECT_EQ(app.GetCheckCustomWidth(), 10);
    EXPECT_EQ(app.GetCheckCustomHeight(), 10);
}

TEST_F(ControlSet, QuitWindowsGoesThroughTheExitSeam)
{
    EXPECT_TRUE(app.QuitWindows(ecQuit));
    EXPECT_TRUE(app.QuitWindows(ecReboot));
    EXPECT_TRUE(app.QuitWindows(ecRestart));
    EXPECT_EQ(exits.calls, (std::vector<std::string>{"privilege", "exit 5", "terminate", "privilege",
                                                     "exit 6", "terminate", "exit 0", "terminate"}));
    exits.calls.clear();
    exits.privilege = false;
    EXPECT_FALSE(app.QuitWindows(ecQuit));
    EXPECT_EQ(exits.calls, (std::vector<std::string>{"privilege"}));
    exits.calls.clear();
    exits.privilege = true;
    exits.exit = false;
    EXPECT_FALSE(app.QuitWindows(ecReboot));
    EXPECT_EQ(exits.calls, (std::vector<std::string>{"privilege", "exit 6"}));
}

class ControlSetLog : public ControlSet {
protected:
    fs::path folder = fs::temp_directory_path() / ("xktlog" + std::to_string(GetCurrentProcessId()));
    void SetUp() override
    {
        fs::remove_all(folder);
        fs::create_directories(folder);
        app.SetLogPrefix(TXKTPathPrefix::ppFixed);
        app.SetLogName((folder / "x").string());
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ControlSetLog, FirstEntryOfARunFollowsTheHeader)
{
    EXPECT_EQ(app.LogName(), (folder / "x.LOG").string());
    app.LogWrite("entry");
    app.LogWrite("#Line");
    app.LogWrite("second");
    const std::string text = Read(app.LogName());
    EXPECT_EQ(text.rfind("\r\nLogFile started: ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n" + std::string(80, '*') + "\r\n\r\nEntries:\r\n00001: entry\r\n" +
                        std::string(80, '*') + "\r\n00002: second\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(app.LogCount(), 2);
}

TEST_F(ControlSetLog, OversizedLogIsBackedUpUnderTheFirstFreeNumber)
{
    std::ofstream(folder / "x.LOG") << std::string(200, 'a');
    std::ofstream(folder / "x.l0") << "old";
    std::ofstream(folder / "x.l1") << "old";
    app.MaxLogSize = 101;
    app.LogAction = laBackupLog;
    app.LogWrite("entry");
    ASSERT_TRUE(fs::exists(folder / "x.l2"));
    EXPECT_EQ(Read(folder / "x.l2"), std::string(200, 'a'));
    const std::string text = Read(app.LogName());
    EXPECT_NE(text.find("Entries:\r\n00001: entry\r\n"), std::string::npos) << text;
}

TEST_F(ControlSetLog, LogFormatWithTheNumberAfterTheText)
{
    app.Options = XKTOption(aoLogNr);
    app.LogFormat = "l#";
    app.LogWrite("text");
    EXPECT_EQ(Read(app.LogName()), "text00001: \r\n");
}

TEST_F(ControlSetLog, ExceptionsAreLoggedWithTheirSenderUnlessCancelled)
{
    TComponent owner;
    auto& shape = TComponent::Create<TXKTFormShape>(owner, "Shape1");
    std::vector<std::string> heard;
    app.OnException = [&](TObject* sender, std::exception_ptr, bool& cancel) {
        heard.push_back(std::string(sender->ClassName()));
        cancel = true;
    };
    app.Options |= XKTOption(aoLogException);
    try {
        throw Exception("boom");
    } catch (...) {
        app.HandleException(&shape);
        app.LogException(&shape);
        app.LogException(&owner);
    }
    app.LogException(&shape); // nothing in flight
    EXPECT_EQ(heard, (std::vector<std::string>{"TXKTFormShape"}));
    const std::string text = Read(app.LogName());
    EXPECT_NE(text.find("Entries:\r\n00001: TXKTFormShape (Name: Shape1): boom, Address: 00000000\r\n"
                        "00002: TComponent: boom, Address: 00000000\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(app.LogCount(), 2) << "a cancelled exception is not logged";
}

TEST_F(ControlSet, LogNamesRegistryPathEditModeAndStopwatch)
{
    app.SetLogName("");
    EXPECT_EQ(app.LogName(), TApplication::ExeDir() + "win_control_set_tests.LOG");
    app.SetLogName("C:\\elsewhere\\trace");
    EXPECT_EQ(app.LogName(), TApplication::ExeDir() + "trace.LOG")
        << "the program's folder, the name's file part";
    app.SetLogName("trace.txt");
    EXPECT_EQ(app.LogName(), TApplication::ExeDir() + "trace.txt");
    app.SetLogPrefix(TXKTPathPrefix::ppFixed);
    EXPECT_EQ(app.LogName(), TApplication::ExeDir() + "trace.txt") << "the prefix takes the name as it is";
    app.SetLogName("trace.txt");
    EXPECT_EQ(app.LogName(), "trace.txt");

    const std::string title = Application().Title();
    Application().SetTitle("Tool");
    app.Company = "Maker";
    app.Version = "2.1";
    EXPECT_EQ(app.GetDefaultRegPath(), "Software\\Maker\\Tool\\2.1\\");
    app.Company = "  ";
    app.Version.clear();
    EXPECT_EQ(app.GetDefaultRegPath(), "Software\\Tool\\");
    Application().SetTitle(title);

    int changes = 0;
    app.OnEditModeChange = [&](TXKTApplication&) { ++changes; };
    app.SetEditMode(app.EditMode());
    app.SetEditMode(1u << emInsert | 1u << emCaps);
    EXPECT_EQ(changes, 1);

    EXPECT_EQ(app.STWStop(), 0u) << "not running";
    app.STWStart();
    Sleep(30);
    EXPECT_GE(app.STWStop(), 15u);
    EXPECT_EQ(app.STWStop(), 0u);
}

TEST_F(ControlSet, StyleEntryPointsAreBoundByNameInOrder)
{
    const std::vector<std::string> names = {"DrawThemeEdge",
                                            "DrawThemeBackground",
                                            "DrawThemeParentBackground",
                                            "DrawThemeText",
                                            "DrawThemeIcon",
                                            "OpenThemeData",
                                            "CloseThemeData",
                                            "IsThemeBackgroundPartiallyTransparent",
                                            "GetThemeBackgroundContentRect",
                                            "SetWindowTheme",
                                            "SetThemeAppProperties",
                                            "IsThemePartDefined",
                                            "GetThemeColor",
                                            "GetThemeMetric",
                                            "GetThemeString",
                                            "GetThemeBool",
                                            "GetThemeInt",
                                            "GetThemeEnumValue",
                                            "GetThemePosition",
                                            "GetThemeFont",
                                            "GetThemeRect",
                                            "GetThemeFilename",
                                            "GetThemeSysColor",
                                            "GetThemeSysColorBrush",
                                            "GetThemeSysBool",
                                            "IsThemeActive",
                                            "IsAppThemed",
                                            "GetWindowTheme",
                                            "EnableThemeDialogTexture",
                                            "IsThemeDialogTextureEnabled",
                                            "EnableTheming"};
    EXPECT_EQ(StyleCalls::lookedUp, names);
    const TXKTXPStyles& table = set.Styles().Table();
    EXPECT_TRUE(table.available);
    EXPECT_EQ(table.IsThemeActive, &FakeIsThemeActive);
    EXPECT_EQ(table.DrawThemeEdge, nullptr) << "an entry point the library lacks stays empty";
    EXPECT_EQ(table.GetThemeBackgroundExtend, nullptr);
    EXPECT_TRUE(app.UseXPThemes());
    StyleCalls::themeActive = FALSE;
    EXPECT_FALSE(app.UseXPThemes()) << "the system reports no active theme";
}

TEST(ControlSetStyles, WithoutTheLibraryNothingIsBoundAndNoThemesAreUsed)
{
    RecordingExit::Log exits;
    TXKTControlSet set(TestSeams(exits, false));
    EXPECT_FALSE(set.Styles().Table().available);
    EXPECT_TRUE(StyleCalls::lookedUp.empty());
    EXPECT_FALSE(set.Application().UseXPThemes());
    set.Application().SetXPThemeSupport(false);
    set.Application().SetXPThemeSupport(true);
    EXPECT_TRUE(StyleCalls::appProperties.empty());
}

TEST(ControlSetStyles, TheSystemLibraryOfAFreshPrefixBindsAllNames)
{
    TXKTStyleBinding binding(XKTSystemStyleLibrary());
    const TXKTXPStyles& table = binding.Table();
    ASSERT_TRUE(table.available);
    int bound = 0;
#define XKT_COUNT_BOUND(name) bound += table.name != nullptr ? 1 : 0;
    XKT_STYLE_ENTRIES(XKT_COUNT_BOUND)
#undef XKT_COUNT_BOUND
    EXPECT_EQ(bound, XKTStyleEntryCount);
}

// A windowed control that notes the theme messages it gets.
class ThemePanel : public TPanel {
public:
    ThemePanel(TComponent* owner, TWinControl* parent, std::string name, std::vector<std::string>& log)
        : TPanel(owner, parent, std::move(name), TAlign::alNone, 20, 20), log_(log)
    {
    }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CM_XKTTHEMECHANGED)
            log_.push_back("B0D6 " + Name());
        else if (message == WM_THEMECHANGED)
            log_.push_back("031A " + Name());
        return TPanel::WndProc(message, wParam, lParam);
    }

private:
    std::vector<std::string>& log_;
};

class ThemeForm : public TForm {
public:
    ThemeForm(std::vector<std::string>& log) : TForm(nullptr, "ThemeForm", Params()), log_(log) {}
    static FormParams Params()
    {
        FormParams params;
        params.className = L"TXktThemeTestForm";
        params.caption = "Themes";
        return params;
    }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_THEMECHANGED)
            log_.push_back("031A form");
        return TForm::WndProc(message, wParam, lParam);
    }

private:
    std::vector<std::string>& log_;
};

TEST_F(ControlSet, ThemeChangeGoesToTheControlsThenDepthFirstThenTheForm)
{
    std::vector<std::string> log;
    ThemeForm form(log);
    auto& a = TComponent::Create<ThemePanel>(form, &form, "a", log);
    TComponent::Create<ThemePanel>(form, &a, "a1", log);
    TComponent::Create<ThemePanel>(form, &form, "b", log);
    form.SetVisible(true);
    log.clear();

    // The form is the application's main form too: it hears of the change first as that.
    ASSERT_EQ(Application().MainForm(), &form);
    app.SetXPThemeSupport(false);
    EXPECT_EQ(StyleCalls::appProperties, (std::vector<DWORD>{0}));
    EXPECT_EQ(log, (std::vector<std::string>{"031A form", "B0D6 a", "B0D6 b", "031A a", "031A a1", "031A b",
                                             "031A form"}));

    log.clear();
    app.SetXPThemeSupport(true);
    EXPECT_EQ(StyleCalls::appProperties, (std::vector<DWORD>{0, 3}));
    EXPECT_EQ(log.back(), "031A form");

    log.clear();
    app.SetXPThemeSupport(true);
    EXPECT_TRUE(log.empty()) << "an unchanged switch does nothing";
    app.SetXPXKTOnly(true);
    app.SetXPThemeSupport(false);
    EXPECT_EQ(StyleCalls::appProperties, (std::vector<DWORD>{0, 3}))
        << "XKT-only keeps the application's themes";
    EXPECT_EQ(log,
              (std::vector<std::string>{"031A form", "B0D6 a", "B0D6 b", "031A a", "031A a1", "031A b"}));
    form.SetVisible(false);
}

// A window-procedure component that notes its owner's messages.
class NotingComponent : public TXKTWndProcComponent {
public:
    NotingComponent(TComponent* owner, std::vector<UINT>& log) : TXKTWndProcComponent(owner), log_(log) {}
    using TXKTWndProcComponent::Init;

protected:
    void WndProc(TXKTMessage& message) override
    {
        log_.push_back(message.msg);
        TXKTWndProcComponent::WndProc(message);
    }

private:
    std::vector<UINT>& log_;
};

TEST_F(ControlSet, WindowProcedureComponentHooksItsOwnersWindowOnly)
{
    std::vector<UINT> log;
    NotingComponent orphan(nullptr, log);
    orphan.Init();
    EXPECT_FALSE(orphan.Hooked());
    EXPECT_FALSE(orphan.NewWndProc());

    std::vector<std::string> ignored;
    ThemeForm form(ignored);
    auto& component = TComponent::Create<NotingComponent>(form, log);
    component.SetHandleApp(true);
    EXPECT_FALSE(component.HandleApp()) << "not at run time";
    EXPECT_FALSE(component.Hooked());
    component.Init();
    ASSERT_TRUE(component.Hooked());
    EXPECT_FALSE(component.NewWndProc()) << "a second hook while hooked";
    EXPECT_EQ(SendMessageW(form.Handle(), WM_GETTEXTLENGTH, 0, 0), 6) << "passed on to the form";
    EXPECT_EQ(log, (std::vector<UINT>{WM_GETTEXTLENGTH}));
    component.SetEnabled(false);
    EXPECT_FALSE(component.Hooked());
    SendMessageW(form.Handle(), WM_GETTEXTLENGTH, 0, 0);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ControlSet, ThemeManagerOnAFormReappliesTheSwitchOnAThemeChange)
{
    std::vector<std::string> log;
    ThemeForm form(log);
    auto& manager = TComponent::Create<TXKTXPThemeManager>(form);
    manager.SetEnabled(false);
    manager.SetEnabled(true);
    ASSERT_TRUE(manager.Hooked());
    form.SetVisible(true);
    SendMessageW(form.Handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(StyleCalls::appProperties, (std::vector<DWORD>{0, 3})) << "off, then on again";
    EXPECT_TRUE(app.UseXPThemes());
    form.SetVisible(false);
}

TEST_F(ControlSet, PoolTicksOnTheTimerServiceAndHandsExceptionsToTheSink)
{
    struct Sink : IExceptionSink {
        std::vector<std::string> reports;
        void ExceptionAtBoundary(TBoundary boundary) noexcept override
        {
            reports.push_back(std::string(BoundaryName(boundary)) + ": " + CurrentExceptionText());
        }
    } sink;
    TExceptionSinkScope scope(sink);
    int fired = 0;
    const std::uint16_t ident = app.AddTimer(50, [&](TXKTTimerPool&) {
        if (++fired == 2)
            throw std::runtime_error("tick failed");
    });
    EXPECT_EQ(ident, 0xFD01);
    const DWORD until = GetTickCount() + 5000;
    while (fired < 4 && GetTickCount() < until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        Application().ProcessMessages();
    }
    app.RemoveTimer(ident);
    EXPECT_GE(fired, 4);
    EXPECT_EQ(sink.reports, (std::vector<std::string>{"timer: tick failed"}));
    EXPECT_FALSE(app.TimerPool().Running());
    try {
        app.AddTimer(25, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Interval not compatible with MinInterval property!");
    }
}

TEST_F(ControlSet, SecondProcessOfTheProgramSeesAlreadyRunning)
{
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    SetEnvironmentVariableW(L"XKT_SECOND_PROCESS", L"1");
    ChildProcess child(L"\"" + std::wstring(program) +
                       L"\" --gtest_filter=ControlSetChild.ReportsAlreadyRunning");
    ASSERT_TRUE(child.Started());
    const DWORD exitCode = child.Wait(60000);
    SetEnvironmentVariableW(L"XKT_SECOND_PROCESS", nullptr);
    EXPECT_EQ(exitCode, 0u) << "the child's AlreadyRunning was false";
}

// The second process of the test above; skipped when run on its own.
TEST(ControlSetChild, ReportsAlreadyRunning)
{
    if (GetEnvironmentVariableW(L"XKT_SECOND_PROCESS", nullptr, 0) == 0)
        GTEST_SKIP() << "only as the second process";
    RecordingExit::Log exits;
    TXKTControlSet set(TestSeams(exits));
    EXPECT_TRUE(set.Application().AlreadyRunning());
}

TEST(ControlSetSystem, VersionNumbersFromAnInjectedRecord)
{
    struct Case {
        std::uint32_t major, minor;
        double number;
        const char* text;
        bool windows2000, windowsXP;
    } cases[] = {
        {5, 0, 5.0, "5.0", true, false}, {5, 1, 5.1, "5.1", false, true}, {4, 10, 4.1, "4.10", false, false}};
    for (const Case& c : cases) {
        InjectedProbe probe;
        probe.record.platformId = 2;
        probe.record.major = c.major;
        probe.record.minor = c.minor;
        RecordingExit::Log exits;
        TXKTControlSet set(TestSeams(exits, true, &probe));
        EXPECT_DOUBLE_EQ(XKTSIVersionNr(), c.number) << c.text;
        EXPECT_EQ(XKTSIVersionStr(), c.text);
        EXPECT_EQ(XKTSIPlatformStr(), "Windows NT");
        EXPECT_EQ(XKTSIColorDepth(), 8);
        EXPECT_TRUE(set.OSFlags().windowsNT);
        EXPECT_EQ(set.OSFlags().windows2000, c.windows2000) << c.text;
        EXPECT_EQ(set.OSFlags().windowsXP, c.windowsXP) << c.text;
    }
    EXPECT_GT(XKTSIColorDepth(), 8) << "outside a run the display answers";
}

TEST(ControlSetSystem, FoldersNamesAndTheProgramsVersion)
{
    const std::string temp = XKTSITempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    const std::string file = XKTSITempFile();
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::path(file).filename().string().rfind("tmp", 0), 0u);
    fs::remove(file);
    EXPECT_FALSE(XKTSIWindowsDirectory().empty());
    EXPECT_FALSE(XKTSISystemDirectory().empty());
    const std::string user = XKTSIUserName();
    EXPECT_FALSE(user.empty());
    EXPECT_NE(user, "(Unknown)");
    EXPECT_EQ(user.find('\0'), std::string::npos);
    EXPECT_NE(XKTSIComputerName(), "(Unknown)");
    EXPECT_EQ(XKTSIVersionInfo(viCompany), "Xkt Test Maker");
    EXPECT_EQ(XKTSIVersionInfo(viFileVersion), "2.3");
    EXPECT_EQ(XKTSIVersionInfo(viFileVersionFull), "2.3.4.5");
    EXPECT_EQ(XKTSIVersionInfo(viFileVersionBuild), "2.3 (Build 4.5)");
    EXPECT_EQ(XKTSIVersionInfo(viComments), "");
}

TEST(ControlSetResources, StringTableAndGlyphStripAreInTheProgram)
{
    TModuleResources resources(GetModuleHandleW(nullptr));
    for (int id = 63648; id <= 63775; ++id)
        EXPECT_EQ(resources.FindString(id), XKTConstTable().FindString(id)) << id;
    EXPECT_EQ(resources.LoadStr(63960), "Not enough timers available");
    EXPECT_EQ(resources.LoadStr(64012), "List index out of bounds (%d)");

    TBitmap glyphs;
    glyphs.LoadFromResourceID(GetModuleHandleW(nullptr), XKT_GLYPHKINDS_BITMAP);
    EXPECT_EQ(glyphs.Width(), 104);
    EXPECT_EQ(glyphs.Height(), 14);
    EXPECT_EQ(glyphs.BitsPerPixel(), 4);
    EXPECT_EQ(glyphs.Canvas().Pixel(0, 0), RGB(128, 128, 0));
    EXPECT_EQ(glyphs.Canvas().Pixel(103, 13), RGB(128, 128, 0));
    int inked = 0;
    for (int cell = 0; cell < 8; ++cell) {
        bool drawn = false;
        for (int y = 0; y < 14 && !drawn; ++y) {
            for (int x = cell * 13; x < cell * 13 + 13 && !drawn; ++x)
                drawn = glyphs.Canvas().Pixel(x, y) != RGB(128, 128, 0);
        }
        inked += drawn ? 1 : 0;
    }
    EXPECT_EQ(inked, 8) << "every cell holds an image";
}

TEST(ControlSetShells, TypeTestsOfLaterClasses)
{
    TComponent owner;
    auto& shape = TComponent::Create<TXKTFormShape>(owner);
    TComponent& plain = TComponent::Create<TComponent>(owner);
    EXPECT_TRUE(shape.Is<TXKTFormShape>());
    EXPECT_FALSE(plain.Is<TXKTFormShape>());
    EXPECT_TRUE(plain.InheritsFrom("TComponent"));
    EXPECT_TRUE(TXKTCustomScrollBox::Class.InheritsFrom(TComponent::Class));
    EXPECT_TRUE(shape.InheritsFrom("TXKTFormShape"));
}

TEST(ControlSetShells, CheckForSameClassCountsTheFormsComponents)
{
    TForm form(nullptr, "SameClassForm", ThemeForm::Params());
    EXPECT_FALSE(XKTCheckForSameClass(&form, &TXKTFormShape::Class, false));
    TComponent::Create<TXKTFormShape>(form);
    EXPECT_FALSE(XKTCheckForSameClass(&form, &TXKTFormShape::Class, false));
    TComponent::Create<TXKTFormShape>(form);
    EXPECT_TRUE(XKTCheckForSameClass(&form, &TXKTFormShape::Class, false));
    TComponent notAForm;
    EXPECT_TRUE(XKTCheckForSameClass(&notAForm, &TXKTFormShape::Class, false));
    EXPECT_TRUE(XKTCheckForSameClass(nullptr, &TXKTFormShape::Class, false));
    EXPECT_EQ(std::string(XKTEOneInstError("TXKTFormShape", 0).what()),
              "TXKTFormShape:\rInvalid owner (<>TForm) or second instance on a form");
    EXPECT_EQ(std::string(XKTEOneInstError("X", 1).what()), "X:\rAlready one X control in this project!");
}

} // namespace
