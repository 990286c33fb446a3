// The control set's window routines and system information under Wine:
// forms and windows placed on the screen, a control's window made on
// demand, waiting with and without messages, the explode effects' pace and
// their rectangles on a bitmap, custom colours in INI files of the test's
// own folder, and the information catalogue.

#include "graphics/Bitmap.h"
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

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using IT = TXKTInfoType;

// The style has no WS_SYSMENU, sizing border or minimise and maximise boxes. The system menu test
// therefore replaces it with WS_OVERLAPPEDWINDOW before it makes its forms.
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

// Gives screen coordinates, with right and bottom just past the window. The result of
// GetWindowRect is not checked, so a bad handle gives an empty rectangle at (0, 0).
RECT Bounds(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Google Test makes a new fixture object for each test, so each one starts with its own control
// set and an empty folder. The forms are locals of the test bodies and go before the set does.
class WindowRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two runs at the same time from sharing a folder and deleting each
        // other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("WindowRoutinesTest" + std::to_string(GetCurrentProcessId()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Constructed before SetUp runs and destroyed after TearDown, so it is there for the whole
    // test body.
    TXKTControlSet set;
    std::filesystem::path folder;
};

// The child is centred on the parent, not on the screen: left is 100 + (300 - 100) / 2 = 200 and
// top is 100 + (200 - 60) / 2 = 170.
TEST_F(WindowRoutines, CentredChildStaysOnTheScreen)
{
    TForm parent(nullptr, "Parent", PlainParams(300, 200));
    parent.SetBounds(100, 100, 300, 200);
    TForm child(nullptr, "Child", PlainParams(100, 60));
    // Starts from a position other than poDesigned, so the check below shows that the routine
    // changed it. A form left at poScreenCenter could be moved again when it is shown.
    child.SetPosition(TPosition::poScreenCenter);
    EXPECT_EQ(XKTCenterChild(&parent, &child, false), 0);
    EXPECT_EQ(child.Position(), TPosition::poDesigned);
    EXPECT_EQ(child.Left(), 200);
    EXPECT_EQ(child.Top(), 170);

    // Larger than the screen: at (0, 0).
    TForm big(nullptr, "Big", PlainParams(100, 100));
    big.SetBounds(0, 0, ScreenW() + 200, ScreenH() + 100);
    // Moves the form away from (0, 0), so the zeros expected below come from the routine and not
    // from the starting place. Width and height are read back, which keeps whatever size the first
    // call achieved.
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
    // The flag chooses how the free height is divided: true leaves a third of it above the window,
    // false a half. On a screen 768 high a form of 100 goes to 222 or to 334.
    XKTCenterWindow(form.Handle(), true);
    EXPECT_EQ(Bounds(form.Handle()).left, (ScreenW() - 200) / 2);
    EXPECT_EQ(Bounds(form.Handle()).top, (ScreenH() - 100) / 3);
    XKTCenterWindow(form.Handle(), false);
    EXPECT_EQ(Bounds(form.Handle()).top, (ScreenH() - 100) / 2);

    // At the screen's lower right corner it stays whole on the screen.
    const RECT corner{ScreenW() - 50, ScreenH() - 50, ScreenW(), ScreenH()};
    // The target is 50 by 50 and the form 200 by 100, so a form starting in that corner would
    // reach past both screen edges. It is pushed back until its right and bottom edges meet the
    // screen's.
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
    // A wait of 0 must return without touching the queue, so the message posted above is still
    // there afterwards.
    XKTWait(0);
    MSG message;
    // WM_NULL is 0, and two limits of 0 mean no filter, so this sees any message of the thread.
    // PM_NOREMOVE leaves the message in place for the next wait to handle.
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE));
    XKTWait(30);
    // With no filter in force, this expects the whole queue to be empty after the wait, not just
    // the posted message to be gone.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE));
}

TEST_F(WindowRoutines, ExplodeEffectWaitsItsDelayPerStep)
{
    TForm form(nullptr, "Form", PlainParams(100, 80));
    // The check has a lower bound and no upper one, since a wait may last longer than asked on a
    // busy machine.
    const ULONGLONG start = GetTickCount64();
    XKTExplodeFormExt(&form, 0, 0, 4, 20);
    // Two passes of four steps of 20 ms at least.
    EXPECT_GE(GetTickCount64() - start, 160u);
}

// The explode effects on a bitmap instead of the screen (the bitmap's
// pixels are screen coordinates). Each wait notes its milliseconds and the
// pixels that differ from the picture at the start.
class BitmapTarget : public TXKTExplodeTarget {
public:
    BitmapTarget() : bitmap_(kWidth, kHeight, TPixelFormat::pf24bit)
    {
        // Fills every byte with a pattern that varies along and down the picture, cut to 8 bits:
        // byte 40 of row 2 is 280 + 26 = 306, stored as 50. Inverting a byte always changes it, so
        // each inverted pixel shows up in Changed().
        for (int y = 0; y < kHeight; ++y) {
            auto* row = static_cast<std::uint8_t*>(bitmap_.ScanLine(y));
            for (int x = 0; x < kWidth * 3; ++x)
                row[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
        }
        // Must come after the fill, because Changed() compares everything drawn later with this
        // copy.
        start_ = Pixels();
    }

    HDC Dc() override { return bitmap_.Canvas().Handle(); }
    // Does not sleep; it notes the delay and takes stock of the picture. The effects wait before
    // they draw a step, so entry n of changed shows the picture after n steps.
    void Wait(DWORD ms) override
    {
        waits.push_back(ms);
        changed.push_back(Changed());
    }

    // Where the pixels differ from the start (empty when nowhere).
    RECT Changed()
    {
        const std::vector<std::uint8_t> now = Pixels();
        // Starts inside out, so the first differing pixel sets all four edges: pixel (5, 9) alone
        // gives {5, 9, 6, 10}. Since right becomes at least 1 with any difference, a right of 0 at
        // the end means there was none.
        RECT box{kWidth, kHeight, 0, 0};
        // Pixels() packs the rows without padding, so this is 320 * 3 = 960 bytes.
        const std::size_t stride = now.size() / kHeight;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (std::memcmp(&now[y * stride + x * 3], &start_[y * stride + x * 3], 3) != 0)
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        return box.right == 0 ? RECT{} : box;
    }

    // The picture must hold the origin and the form's rectangle used by the tests, here up to
    // (280, 200). Anything drawn outside it would be clipped and missed by the comparison.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;
    std::vector<DWORD> waits;
    std::vector<RECT> changed; // before each step: the steps before it drawn

private:
    std::vector<std::uint8_t> Pixels()
    {
        // GDI may hold drawing calls back in a batch. Without the flush, reading the pixel memory
        // directly could miss the latest rectangles.
        GdiFlush();
        std::vector<std::uint8_t> pixels;
        // Going through ScanLine row by row gives the same top-down, tightly packed bytes however
        // the bitmap stores its rows.
        for (int y = 0; y < kHeight; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(bitmap_.ScanLine(y));
            pixels.insert(pixels.end(), row, row + kWidth * 3);
        }
        return pixels;
    }

    TBitmap bitmap_;
    std::vector<std::uint8_t> start_;
};

bool Within(const RECT& inner, const RECT& outer)
{
    // Shared edges count as within. The last two conditions refuse an empty inner rectangle, so an
    // effect that drew nothing cannot pass.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

TEST_F(WindowRoutines, ExplodeEffectsInvertEveryRectangleTwiceStepByStep)
{
    TForm form(nullptr, "Form", PlainParams(100, 80));
    form.SetBounds(180, 120, 100, 80);
    // Must match the bounds given to the form above: 180 + 100 = 280 and 120 + 80 = 200.
    const TRect window{180, 120, 280, 200};
    const TPoint origin{10, 20};
    const TXKTSize start{20, 10};
    struct Case {
        const char* name;
        std::function<void(TXKTExplodeTarget&)> run;
        int stepsPerPass;
        DWORD delay;
        // Taken from the control set's own step functions, so the test checks that the drawing
        // follows them, not that their geometry is right.
        TRect first; // the first step's rectangle
    };
    // The cases also fix the treatment of odd arguments: 2 steps become 40, and delays of 0 and -4
    // become 1. With its path, the travel effect takes 5 steps to move and 5 to grow, so a pass
    // has 10; without it, a pass has 5.
    const Case cases[] = {
        {"explode", [&](TXKTExplodeTarget& t) { XKTExplodeFormExt(&form, 10, 20, 5, 7, t); }, 5, 7,
         XKTExplodeStepRect(origin, window, 5, 1)},
        {"explode, 2 steps are 40", [&](TXKTExplodeTarget& t) { XKTExplodeFormExt(&form, 10, 20, 2, 0, t); },
         40, 1, XKTExplodeStepRect(origin, window, 40, 1)},
        {"travel with its path",
         [&](TXKTExplodeTarget& t) { XKTExplodeFormExt2(&form, 10, 20, 5, 20, 10, 3, true, t); }, 10, 3,
         XKTExplodePathRect(origin, window, 5, 1, start)},
        {"travel without its path",
         [&](TXKTExplodeTarget& t) { XKTExplodeFormExt2(&form, 10, 20, 5, 20, 10, -4, false, t); }, 5, 1,
         XKTExplodeGrowRect(origin, window, 5, 1, start)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case, so the notes and the picture start afresh.
        BitmapTarget target;
        c.run(target);
        // One wait of the delay before every step of both passes.
        ASSERT_EQ(target.waits, std::vector<DWORD>(2 * c.stepsPerPass, c.delay));
        EXPECT_EQ(ToTRect(target.changed[0]), TRect{}) << "nothing drawn before the first step";
        EXPECT_TRUE(Within(target.changed[1], ToRECT(c.first))) << "the first step's rectangle";
        // The first pass leaves its rectangles, which reach the form; the
        // second inverts each of them again.
        const RECT drawn = target.changed[c.stepsPerPass];
        // The drawn area may end one pixel short of the window's right and bottom edges, hence the
        // 1 added to each.
        EXPECT_TRUE(Within(ToRECT(window), RECT{drawn.left, drawn.top, drawn.right + 1, drawn.bottom + 1}))
            << drawn.left << ", " << drawn.top << ", " << drawn.right << ", " << drawn.bottom;
        // Asked once more after the run, since no wait follows the last step. Inverting a pixel
        // twice restores it, so any rectangle missed or moved in the second pass would show here.
        EXPECT_EQ(ToTRect(target.Changed()), TRect{}) << "the picture as at the start";
    }
    // Without a form the effect must return at once, before its first wait.
    BitmapTarget untouched;
    XKTExplodeFormExt2(nullptr, 10, 20, 5, 20, 10, 3, true, untouched);
    EXPECT_TRUE(untouched.waits.empty());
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

    // Windows destroys child windows along with their parent, so the panel loses its window too.
    // The asserts confirm this, as the calls that follow would prove nothing otherwise.
    form.DestroyHandle();
    ASSERT_FALSE(form.HandleAllocated());
    ASSERT_FALSE(panel.HandleAllocated());
    XKTCreateHandle(nullptr);
    EXPECT_FALSE(panel.HandleAllocated());

    XKTCreateHandle(&panel);
    ASSERT_TRUE(panel.HandleAllocated());
    ASSERT_TRUE(form.HandleAllocated()) << "its parent's window first";
    EXPECT_EQ(GetParent(panel.Handle()), form.Handle());
    // No sibling on either side means the panel's window was made once, not once along with its
    // parent and again for itself. The inner panel's window lies a level deeper and does not
    // count.
    EXPECT_EQ(GetWindow(panel.Handle(), GW_HWNDNEXT), nullptr) << "one window of the panel";
    EXPECT_EQ(GetWindow(panel.Handle(), GW_HWNDPREV), nullptr) << "one window of the panel";
    ASSERT_TRUE(inner.HandleAllocated()) << "and its windowed children's";
    EXPECT_EQ(GetParent(inner.Handle()), panel.Handle());
    RECT bounds{};
    GetWindowRect(panel.Handle(), &bounds);
    // A RECT is laid out as two POINTs, hence the count of 2. After the change from screen to
    // client coordinates the panel is at (10, 12) again and ends at 10 + 80 = 90 and 12 + 40 = 52.
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ(ToTRect(bounds), (TRect{10, 12, 90, 52}));
    wchar_t caption[16]{};
    GetWindowTextW(panel.Handle(), caption, 16);
    // The caption was set before the windows were destroyed, so the new window must have taken it
    // from the control.
    EXPECT_STREQ(caption, L"inside");
}

TEST_F(WindowRoutines, ChildrenByTheParentChain)
{
    TForm form(nullptr, "Form", PlainParams(200, 100));
    auto& panel = AddControl<TPanel>(form, "Panel", TAlign::alNone, 100, 50);
    auto& inner = TComponent::Create<TPanel>(form, &panel, "Inner", TAlign::alNone, 50, 20);
    TForm other(nullptr, "Other", PlainParams(200, 100));
    // The search starts at the control itself, so a control counts as its own child. The form owns
    // the inner panel, but the panel is its parent, so the first row shows that parents are
    // followed and not owners. A null on either side gives false.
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
    // Belongs to the test and must outlive the form, whose destructor writes to it.
    bool& gone_;
};

TEST_F(WindowRoutines, ModalFormsByTheirMakerAreFreedEvenWhenShowingFails)
{
    // Declared before the owner, so it is destroyed after it and after any form the owner might
    // still hold.
    bool gone = false;
    TComponent owner(nullptr, "Owner");
    TComponent* seenOwner = nullptr;
    const int result = XKTShowModal(
        [&](TComponent* given) {
            seenOwner = given;
            auto form = std::make_unique<RecordedForm>(given, gone);
            // Posted before the modal loop begins, so it waits in the thread's queue and closes
            // the form once the loop runs. Without it the test would wait for a user. Closing this
            // way gives mrCancel.
            PostMessageW(form->Handle(), WM_CLOSE, 0, 0);
            return std::unique_ptr<TForm>(std::move(form));
        },
        &owner);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(seenOwner, &owner);
    // The owner is still alive here, so the form was freed by the modal call and not along with
    // its owner.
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
    // Gives each form a full system menu to start with, so an entry missing later was taken out by
    // the call under test.
    params.style = WS_OVERLAPPEDWINDOW;
    TForm form(nullptr, "Form", params);
    TForm main(nullptr, "Main", params);
    // GetMenuState gives -1 for an entry that is not in the menu, while a greyed one still counts
    // as present. FALSE asks for the window's current menu; TRUE would reset it to the default and
    // undo the change being checked.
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
    // Restored before the checks, so the application does not keep a local form as its main form.
    Application().SetMainForm(before);
    EXPECT_TRUE(has(main, SC_CLOSE));
    EXPECT_FALSE(has(main, SC_MOVE));
    EXPECT_TRUE(has(form, SC_MOVE)) << "another form's menu stays";
}

// Does not use the fixture, whose control set would be constructed before the mutex could be made.
TEST(WindowRoutinesFirstInstance, ComesToTheFrontRestoredWhenAnotherRuns)
{
    // This program runs already: its mutex is there before the set starts.
    wchar_t path[MAX_PATH]{};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = std::filesystem::path(path).filename().wstring();
    // The mutex name expected by the set is the program's file name in capitals, without its
    // folder: Tests.exe gives TESTS.EXE.
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    const HANDLE running = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(running, nullptr);
    {
        TXKTControlSet set;
        ASSERT_TRUE(set.Application().AlreadyRunning());
        // This window plays the part of the first instance's: it has the class name TApplication
        // and the application's title.
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TApplication";
        RegisterClassW(&windowClass);
        const std::wstring title(Application().Title().begin(), Application().Title().end());
        const HWND first = CreateWindowW(L"TApplication", title.c_str(), WS_OVERLAPPEDWINDOW, 10, 10, 200,
                                         100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(first, nullptr);
        // Minimised first, so that the restoring can be seen.
        ShowWindow(first, SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(first));
        XKTActivatePrevInstance();
        EXPECT_FALSE(IsIconic(first));
        DestroyWindow(first);
        // A class can be unregistered only once its last window is gone, so this follows
        // DestroyWindow.
        UnregisterClassW(L"TApplication", GetModuleHandleW(nullptr));
    }
    CloseHandle(running);
}

TEST_F(WindowRoutines, CustomColoursInTheGivenIniFile)
{
    TStringList colours;
    colours.Add("ColorA=FFFFFF");
    // A line without an equals sign has no key to store, so it is dropped in saving and two
    // entries come back.
    colours.Add("no value line");
    colours.Add("ColorB=00FF00");
    const std::filesystem::path ini = folder / "Colours.ini";
    XKTSaveCustomColorToIniFile(ini, "Custom Colors", colours);
    TStringList back;
    // Shows that loading replaces the list's contents and does not add to them.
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
    // The second argument divides the amount as whole numbers, and 0 leaves it undivided: 2000000
    // with 1024 gives 1953.
    EXPECT_EQ(GetSystemInfoString(IT::itMemSize, 1024, ""), std::to_string(total / 1024));
    EXPECT_EQ(GetSystemInfoString(IT::itDOSVersion, 0, ""), "Win32");
    EXPECT_EQ(GetSystemInfoString(IT::itUser, 0, ""), XKTSIUserName());
    EXPECT_EQ(GetSystemInfoString(IT::itCurrentDateTime, 0, "yyyy").size(), 4u);
    const std::string lock = GetSystemInfoString(IT::itNumLock, 0, "");
    // Either answer will do, since the key's state depends on the machine running the test.
    EXPECT_TRUE(lock == "On" || lock == "Off") << lock;
    EXPECT_EQ(XKTSIInfoToString(static_cast<int>(IT::itFileVersionBuild)), "Version");
}

// kernel32.dll is loaded in every Windows process, so the last call tests a missing entry point
// and not a library that cannot be loaded.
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
    // Types 0 and 1 are what Windows gives for an unknown drive and for a root that does not
    // exist, so a real drive is above 1.
    EXPECT_GT(info.driveType, 1u);
    EXPECT_GT(info.diskSize, 0);
    TXKTDriveInfo missing;
    // Set beforehand to show that a failed query clears the old figures. The test relies on the
    // machine having no drive Q.
    missing.freeBytes = 7;
    XKTSIDriveInfo("Q:\\", missing);
    EXPECT_LE(missing.driveType, 1u);
    EXPECT_EQ(missing.diskSize, 0);
    EXPECT_EQ(missing.freeBytes, 0);
    EXPECT_EQ(XKTSIDriveTypeStr(3), "fixed drive");
    // Windows drive types end at 6, so 9 takes the fallback text.
    EXPECT_EQ(XKTSIDriveTypeStr(9), "(Unknown)");

    TStringList drives;
    XKTSIDriveList(&drives);
    EXPECT_NE(drives.IndexOf("C:\\"), -1);
    // A null list must be accepted and ignored.
    XKTSIDriveList(nullptr);

    EXPECT_EQ(XKTNCBORDERWIDTH(), XKTNCFIXBORDERWIDTH() + XKTNCSIZEBORDERWIDTH() - 1);
    EXPECT_EQ(XKTGetLocalInfo(15).size(), 1u); // the decimal separator
}

// Puts the process in the real-time class for about half a second: run on request only
// (--gtest_also_run_disabled_tests).
TEST(SystemInformation, DISABLED_CpuSpeedIsPositive)
{
    // Checks the sign alone, as the speed itself differs from machine to machine.
    EXPECT_GT(XKTSIGetCPUSpeed(), 0.0);
}

} // namespace
