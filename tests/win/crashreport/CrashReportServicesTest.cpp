// The crash reporter's process services on real windows: the main-window search, the window
// list and the covered rectangle, the clipboard, rich text, the temporary folder, and the
// restart handed to a test seam.
#include "runtime/Clipboard.h"
#include "system/ProcessRestart.h"
#include "system/ProcessServices.h"
#include "system/ProcessWindows.h"
#include "system/Folders.h"
#include "base/FileNames.h"
#include "dialogs/RichEditText.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <richedit.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace crashreport;

namespace {

// A second class name, so a case can set windows beside the main form that do not carry its class.
constexpr wchar_t kPlainClass[] = L"CrashReportServicesPlain";

// Two tests call this in one process. The second registration of a name fails because the class is
// already there, so the result is ignored and the first registration goes on serving.
void RegisterClasses()
{
    for (const wchar_t* name : {kMainFormClass, kPlainClass}) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = name;
        RegisterClassW(&windowClass);
    }
}

// Windows must be destroyed on the thread that made them, which holds here as each test makes and
// drops its own. Destroying an owner also destroys the windows it owns, so the later call for an
// owned one may find its handle gone and simply fail.
struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// One window to make. The position and height are the same for each spec, so only the width tells
// an empty window (0) from a normal one.
struct WindowSpec {
    const wchar_t* className;
    DWORD exStyle;
    int owner; // index of an earlier window, -1 for none
    bool visible;
    int width;
};

// The windows made in order, each placed above the ones before.
std::vector<Window> MakeWindows(const std::vector<WindowSpec>& specs)
{
    std::vector<Window> windows;
    for (const auto& spec : specs) {
        // The index looks into the windows made so far, so an owner has to stand before the
        // windows it owns in the list.
        HWND owner = spec.owner >= 0 ? windows[static_cast<std::size_t>(spec.owner)].get() : nullptr;
        // WS_POPUP makes the handle passed here an owner, not a parent. The window starts hidden,
        // and its corner at 40, 40 is what the covered-rectangle test counts on.
        HWND window = CreateWindowExW(spec.exStyle, spec.className, L"test", WS_POPUP | WS_CAPTION, 40, 40,
                                      spec.width, 80, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
        EXPECT_TRUE(window);
        if (spec.visible)
            ShowWindow(window, SW_SHOWNOACTIVATE);
        // Showing without activation need not raise the window, so it is put on top explicitly.
        // The cases depend on this order, as their lists read from bottom to top.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        windows.emplace_back(window);
    }
    return windows;
}

} // namespace

// Several windows may qualify in a case, and the topmost one that does is expected. Under a main
// form at index 0, a popup the form owns wins as index 1, while a popup whose owner is a hidden
// plain window is passed over and the form at 0 stays the answer.
TEST(CrashReportServices, MainWindowIsTheFirstVisibleUnownedOrMainFormOwnedWindow)
{
    RegisterClasses();
    // WS_EX_APPWINDOW outweighs WS_EX_TOOLWINDOW: a window with both can be the main window, one
    // with the tool style alone cannot.
    const DWORD tool = WS_EX_TOOLWINDOW, appTool = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    struct Case {
        const char* name;
        std::vector<WindowSpec> windows; // bottom to top
        int main;                        // index, -1 for none
    } cases[] = {
        {"main form alone", {{kMainFormClass, 0, -1, true, 120}}, 0},
        {"a tool window above it",
         {{kMainFormClass, 0, -1, true, 120}, {kPlainClass, tool, -1, true, 120}},
         0},
        {"a tool window that is also an application window",
         {{kMainFormClass, 0, -1, true, 120}, {kPlainClass, appTool, -1, true, 120}},
         1},
        {"a popup owned by another program window",
         {{kMainFormClass, 0, -1, true, 120},
          {kPlainClass, 0, -1, false, 120},
          {kPlainClass, 0, 1, true, 120}},
         0},
        {"a popup owned by the main form",
         {{kMainFormClass, 0, -1, true, 120}, {kPlainClass, 0, 0, true, 120}},
         1},
        {"a popup owned by a tool window of the main form",
         {{kMainFormClass, 0, -1, true, 120},
          {kPlainClass, tool, 0, false, 120},
          {kPlainClass, 0, 1, true, 120}},
         2},
        {"hidden and empty windows",
         {{kMainFormClass, 0, -1, true, 120},
          {kPlainClass, 0, -1, false, 120},
          {kPlainClass, 0, -1, true, 0}},
         0},
        {"nothing visible", {{kMainFormClass, 0, -1, false, 120}}, -1},
    };
    for (const auto& c : cases) {
        // The windows live for one round of the loop, so no case sees those of the case before.
        const auto windows = MakeWindows(c.windows);
        HWND expected = c.main >= 0 ? windows[static_cast<std::size_t>(c.main)].get() : nullptr;
        EXPECT_EQ(MainWindowOf(GetCurrentProcessId()), expected) << c.name;
        // The same windows are on screen, but under another process id none of them may be
        // returned.
        EXPECT_EQ(MainWindowOf(GetCurrentProcessId() + 4), nullptr) << "another process: " << c.name;
    }
}

TEST(CrashReportServices, WindowListAndCoveredRectangle)
{
    RegisterClasses();
    const DWORD self = GetCurrentProcessId();
    // A left edge of -1 stands for no rectangle. This must run before the windows are made, and it
    // needs those of earlier tests to be gone.
    EXPECT_EQ(VisibleWindowsRect(self).left, -1) << "no visible window yet";
    auto windows = MakeWindows({{kMainFormClass, 0, -1, true, 120},
                                {kPlainClass, 0, -1, true, 60},
                                {kPlainClass, 0, -1, false, 300}});
    // Moved away from the first window, so that the two visible ones cover different areas and the
    // result has to be their union.
    SetWindowPos(windows[1].get(), nullptr, 300, 200, 60, 50, SWP_NOZORDER | SWP_NOACTIVATE);

    TWindowList list;
    // The list is a snapshot: it shows windows made or closed since only after another Refill.
    list.Refill();
    for (const auto& window : windows) {
        // The third window is hidden and is still expected in the list, unlike in the rectangle
        // below.
        EXPECT_TRUE(list.Contains(window.get()));
        EXPECT_TRUE(IsWindowOfProcess(window.get(), self));
    }
    EXPECT_FALSE(list.Contains(GetDesktopWindow()));
    EXPECT_FALSE(IsWindowOfProcess(GetDesktopWindow(), self));

    const RECT covered = VisibleWindowsRect(self);
    // The first window gives the left and top of 40. The second starts at 300, 200 and is 60 by
    // 50, which gives the right edge 360 and the bottom 250.
    EXPECT_EQ(covered.left, 40);
    EXPECT_EQ(covered.top, 40);
    EXPECT_EQ(covered.right, 360) << "the hidden wide window does not count";
    EXPECT_EQ(covered.bottom, 250);

    // The raw handle is kept because reset() destroys the window and empties the pointer, and the
    // list is then asked about the old value.
    HWND closed = windows[1].get();
    windows[1].reset();
    list.Refill();
    EXPECT_FALSE(list.Contains(closed));
    EXPECT_TRUE(list.Contains(windows[0].get()));
}

TEST(CrashReportServices, ClipboardHoldsTheCopiedText)
{
    const std::string text = "Exception: EAccessViolation\r\nAddress: 0040101A\r\n";
    ASSERT_TRUE(CopyTextToClipboard(text));
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::string read;
    // The handle stays the clipboard's property, so it is locked and unlocked but not freed, and
    // the text is copied out before CloseClipboard.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
            read = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    EXPECT_EQ(read, text);
    // Empty text has to be accepted as well, not reported as a failure.
    ASSERT_TRUE(CopyTextToClipboard(""));
}

TEST(CrashReportServices, RestartStartsTheOwnCommandLineThenEndsWithCodeOne)
{
    for (const bool restart : {true, false}) {
        std::vector<TRestartRequest> started;
        std::vector<UINT> ended;
        TProcessEnd end;
        // Both actions are replaced by recorders, so no process is started and the test itself is
        // not ended. An empty list of exit codes at this point proves that the start comes first.
        end.start = [&](const TRestartRequest& request) {
            EXPECT_TRUE(ended.empty()) << "started before the end";
            started.push_back(request);
            return true;
        };
        end.terminate = [&](UINT code) { ended.push_back(code); };
        RestartOrTerminate(restart, "C:\\Program Files\\Monitor", end);
        // An assertion, not an expectation, because started[0] is read next.
        ASSERT_EQ(started.size(), restart ? 1u : 0u);
        if (restart) {
            EXPECT_EQ(started[0].commandLine, GetCommandLineA());
            EXPECT_EQ(started[0].creationFlags, 0x220u);
            EXPECT_EQ(started[0].currentDirectory, "C:\\Program Files\\Monitor");
        }
        // The braces make a list with the single element 1: the process is ended once, with code
        // 1, whether or not a restart was asked for.
        EXPECT_EQ(ended, std::vector<UINT>{1});
    }
}

TEST(CrashReportServices, RichTextLoadsIntoARichEditAndItsBackgroundTakesSystemColours)
{
    // Loading the library registers the RichEdit20A class, so it has to come before
    // CreateWindowExW, and the library is freed only after the window is destroyed.
    HMODULE library = LoadLibraryW(L"riched20.dll");
    ASSERT_TRUE(library);
    HWND edit = CreateWindowExW(0, L"RichEdit20A", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(LoadRichText(edit, "{\\rtf1\\ansi {\\b Access violation} at 0040101A}"));
    char text[128] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "Access violation at 0040101A");

    // EM_SETBKGNDCOLOR answers with the colour it replaces.
    auto background = [&] {
        // The colour can be read only by replacing it, so black is set for a moment and the next
        // call puts the old colour back.
        const auto colour = static_cast<COLORREF>(SendMessageW(edit, EM_SETBKGNDCOLOR, 0, 0));
        SendMessageW(edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colour));
        return colour;
    };
    SetRichEditBackground(edit, 0x123456);
    EXPECT_EQ(background(), 0x123456u);
    // A high byte of 0xFF marks the rest as a system colour index, not an RGB value. The control
    // must then show what GetSysColor gives for that index.
    SetRichEditBackground(edit, static_cast<int>(0xFF000000u | COLOR_INFOBK));
    EXPECT_EQ(background(), GetSysColor(COLOR_INFOBK));
    DestroyWindow(edit);
    FreeLibrary(library);
}

TEST(CrashReportServices, TempFolderEndsWithABackslashAndExists)
{
    const std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    // ScratchFolder appends its folder name directly to this path, so the backslash must be there.
    EXPECT_EQ(folder.back(), '\\');
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set and would pass the directory check below, so it is
    // ruled out first.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

// A folder of the test's own under the temporary folder (ending with "\"), removed with its files.
class ScratchFolder {
public:
    // The process id and the tick count keep runs apart. The name is also longer than eight
    // characters, so its short form differs from it where the volume keeps short names.
    ScratchFolder()
        : path_(TempFolder() + "qzservices-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount()) + "\\")
    {
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { RemoveFolderAndFiles(path_); }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

} // namespace

// Two names lead to one file when the system opens one file for both, however they are written;
// two files alike, or a missing one, are never the same.
TEST(CrashReportServices, SameFileComparesTheFilesNotTheirNames)
{
    const ScratchFolder scratch;
    const std::string folder = scratch.Path();
    const std::string file = folder + "Report file.txt";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before its short path is asked for.
    std::ofstream(file, std::ios::binary) << "same";
    std::ofstream(folder + "twin.txt", std::ios::binary) << "same";
    const std::string shortFolder = ShortPath(folder);
    ASSERT_FALSE(shortFolder.empty());
    // If both forms were equal, the cases with short names would compare a path with itself and
    // prove nothing.
    ASSERT_NE(shortFolder, folder) << "the folder has a short form of its own";
    const std::string shortFile = ShortPath(file);
    ASSERT_NE(shortFile, file);
    // The twin has the same content but is another file, so it differs. The missing file differs
    // even from itself, since there is nothing to open under either name.
    struct Case {
        std::string a, b;
        bool same;
    } cases[] = {
        {file, file, true},
        {file, shortFolder + "Report file.txt", true},
        {shortFile, file, true},
        {file, folder + "REPORT FILE.TXT", true},
        {file, folder + ".\\Report file.txt", true},
        {file, folder + "twin.txt", false},
        {folder + "missing.txt", folder + "missing.txt", false},
        {file, "", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " | " << c.b;
}

// A new file is made where no file of its name is: there when the name is free, beside it under
// a name of its own when a file or a folder takes it; never over one that was there. A path too
// long for a file makes none.
TEST(CrashReportServices, ANewFileIsNeverOneThatWasThere)
{
    const ScratchFolder scratch;
    const std::string folder = scratch.Path();
    std::ofstream(folder + "taken.zip", std::ios::binary) << "another program's";
    // A folder blocks a file name just as a file does, so this name counts as taken.
    CreateDirectoryA((folder + "folder.zip").c_str(), nullptr);
    struct Case {
        const char* name;
        bool free;
    } cases[] = {{"free.zip", true}, {"taken.zip", false}, {"folder.zip", false}, {"no extension", true}};
    for (const Case& c : cases) {
        const std::string wanted = folder + c.name;
        const std::string made = MakeNewFile(wanted);
        ASSERT_FALSE(made.empty()) << c.name;
        EXPECT_EQ(made == wanted, c.free) << made;
        EXPECT_EQ(ExtractFilePath(made), folder) << made;
        EXPECT_EQ(ExtractFileExt(made), ExtractFileExt(wanted)) << made;
        EXPECT_EQ(FileText(made), "") << made;
        // The name is taken by now in each case, at the latest by the file just made, so the
        // second call must move on to yet another one.
        const std::string again = MakeNewFile(wanted);
        EXPECT_NE(again, made) << "a second file of that name is another";
        EXPECT_FALSE(again.empty()) << c.name;
    }
    // The files that were there first must come through with their content and kind unchanged.
    EXPECT_EQ(FileText(folder + "taken.zip"), "another program's");
    EXPECT_EQ(GetFileAttributesA((folder + "folder.zip").c_str()) & FILE_ATTRIBUTE_DIRECTORY,
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // With the extension the name alone has 304 characters, beyond the 255 a file name may have.
    EXPECT_EQ(MakeNewFile(folder + std::string(300, 'x') + ".zip"), "");
    EXPECT_EQ(MakeNewFile(""), "");
    // A folder must be empty to be removed, so the inner one goes before the scratch folder does.
    RemoveDirectoryA((folder + "folder.zip").c_str());
}
