#include "windowing/Application.h"
#include "text/ComString.h"
#include "win/support/DialogWatcher.h"
#include "support/Exceptions.h"
#include "streams/FileStream.h"
#include "windowing/Form.h"
#include "windowing/Menus.h"
#include "runtime/MessageOnlyWindow.h"
#include "widgets/Panel.h"
#include "win/support/TestFiles.h"
#include "runtime/Timer.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

FormParams TestFormParams()
{
    FormParams params;
    params.className = L"TClassLibTestForm";
    params.caption = "Test form";
    return params;
}

[[noreturn]] __attribute__((noinline)) void ThrowFromTimerHandler(int tick)
{
    throw std::runtime_error("timer failure " + std::to_string(tick));
}

TEST(ApplicationExceptions, AThrowFromATimerIsShownAndLoggedAndTheLoopGoesOn)
{
    const std::filesystem::path log = std::filesystem::path(ModuleFolder()) / L"classlib_test_exceptions.log";
    std::filesystem::remove(log);
    Application().SetExceptionLogPath(log);
    Application().SetTitle("Test application");
    TExceptionSinkScope sink(Application());

    DialogWatcher watcher;
    TForm form(nullptr, "TestForm", TestFormParams());
    TTimer& failing = TComponent::Create<TTimer>(form, "Failing", 50, true);
    int ticks = 0;
    failing.OnTimer = [&] {
        ++ticks;
        if (ticks == 1)
            ThrowFromTimerHandler(ticks);
        if (ticks == 3)
            failing.SetEnabled(false);
    };
    // Generous: the first call stack reads the program's debug data, which
    // takes long in an emulated machine.
    const DWORD start = GetTickCount();
    while (failing.Enabled() && GetTickCount() - start < 120000)
        Application().HandleMessage();

    EXPECT_EQ(ticks, 3) << "the timer went on after the exception";
    ASSERT_TRUE(watcher.WaitFor(1, 5000));
    const SeenDialog shown = watcher.Seen().at(0);
    EXPECT_EQ(shown.caption, L"Test application");
    EXPECT_NE(shown.text.find(L"timer failure 1"), std::wstring::npos);
    EXPECT_NE(shown.text.find(L"ThrowFromTimerHandler"), std::wstring::npos) << "no call stack of the throw";
    const std::string logged = ReadWholeFile(log.wstring());
    EXPECT_NE(logged.find("timer failure 1"), std::string::npos);
    EXPECT_NE(logged.find("ThrowFromTimerHandler"), std::string::npos) << logged;
    std::filesystem::remove(log);
}

TEST(Components, AreFoundByNameAndDestroyedWithTheirOwner)
{
    TForm form(nullptr, "TestForm", TestFormParams());
    TMainMenu& menu = TComponent::Create<TMainMenu>(form, "MainMenu1");
    TMenuItem& file = TComponent::Create<TMenuItem>(form, menu.Items(), "File1", "&File");
    TComponent::Create<TMenuItem>(form, file, "Exit1", "E&xit");
    TComponent::Create<TTimer>(form, "Timer1", 100, false);
    EXPECT_EQ(form.FindComponent("exit1"), form.Find<TMenuItem>("Exit1"));
    EXPECT_NE(form.Find<TTimer>("Timer1"), nullptr);
    EXPECT_EQ(form.Find<TTimer>("Exit1"), nullptr);
    EXPECT_EQ(form.FindComponent("Missing"), nullptr);
    EXPECT_EQ(file.Items().size(), 1u);
}

TEST(Menus, ShortCutRunsOnlyVisibleEnabledItems)
{
    TForm form(nullptr, "TestForm", TestFormParams());
    TMainMenu& menu = TComponent::Create<TMainMenu>(form, "MainMenu1");
    menu.SetForm(&form);
    TMenuItem& debug = TComponent::Create<TMenuItem>(form, menu.Items(), "Debug1", "Debug");
    TMenuItem& simulate =
        TComponent::Create<TMenuItem>(form, debug, "Simulate1", "Play last recording again");
    simulate.SetShortCut(TShortCut{VK_F8, false});
    int clicks = 0;
    simulate.OnClick = [&] { ++clicks; };

    EXPECT_TRUE(menu.HandleShortCut(VK_F8));
    debug.SetVisible(false);
    EXPECT_FALSE(menu.HandleShortCut(VK_F8));
    EXPECT_EQ(GetMenuItemCount(GetMenu(form.Handle())), 0);
    debug.SetVisible(true);
    simulate.SetEnabled(false);
    EXPECT_FALSE(menu.HandleShortCut(VK_F8));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetMenuItemCount(GetMenu(form.Handle())), 1);
    EXPECT_EQ(TShortCut({VK_F8, true}).Text(), "Ctrl+F8");
}

TEST(Layout, AlignedChildrenShareTheClientAreaAndSplittersResize)
{
    FormParams params = TestFormParams();
    params.width = 500;
    params.height = 300;
    TForm form(nullptr, "TestForm", params);
    TPanel& bottom = TComponent::Create<TPanel>(form, &form, "Bottom", TAlign::alBottom, 10, 20);
    TPanel& left = TComponent::Create<TPanel>(form, &form, "Left", TAlign::alLeft, 100, 10);
    TSplitter& splitter = TComponent::Create<TSplitter>(form, &form, "Splitter1", TAlign::alLeft, 4);
    TPanel& rest = TComponent::Create<TPanel>(form, &form, "Rest", TAlign::alClient, 10, 10);
    const int w = form.ClientWidth();
    const int h = form.ClientHeight();
    EXPECT_EQ(bottom.Top(), h - 20);
    EXPECT_EQ(bottom.Width(), w);
    EXPECT_EQ(left.Left(), 0);
    EXPECT_EQ(left.Height(), h - 20);
    EXPECT_EQ(splitter.Left(), 100);
    EXPECT_EQ(rest.Left(), 104);
    EXPECT_EQ(rest.Width(), w - 104);

    // Dragging the splitter 30 pixels to the right widens the panel before it.
    SendMessageW(splitter.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageW(splitter.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(31, 5));
    SendMessageW(splitter.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(31, 5));
    EXPECT_EQ(left.Width(), 130);
    EXPECT_EQ(rest.Left(), 134);

    left.Hide();
    EXPECT_EQ(splitter.Left(), 0);
    bottom.Hide();
    EXPECT_EQ(rest.Height(), h);
}

TEST(Handles, AreClosedOnceByTheirLastOwner)
{
    KernelHandle first(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const HANDLE raw = first.Get();
    ASSERT_TRUE(first);
    KernelHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), raw);
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(raw, &flags));
    second.Reset();
    EXPECT_FALSE(GetHandleInformation(raw, &flags)) << "still open";

    FileHandle none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Get(), INVALID_HANDLE_VALUE);
}

TEST(MessageOnlyWindows, ShareTheirClassReachTheirOwnerAndLeaveItBeforeTheyGo)
{
    int firstMessages = 0, secondMessages = 0, destroys = 0;
    auto counting = [&destroys](int& messages) {
        return [&messages, &destroys](UINT message, WPARAM, LPARAM, LRESULT&) {
            messages += message == WM_APP;
            destroys += message == WM_DESTROY;
            return false;
        };
    };
    auto first = std::make_unique<TMessageOnlyWindow>(L"TClassLibTestNotices", counting(firstMessages));
    TMessageOnlyWindow second(L"TClassLibTestNotices", counting(secondMessages));
    EXPECT_NE(FindWindowExW(HWND_MESSAGE, nullptr, L"TClassLibTestNotices", nullptr), nullptr)
        << "not message-only";

    SendMessageW(first->Handle(), WM_APP, 0, 0);
    SendMessageW(second.Handle(), WM_APP, 0, 0);
    SendMessageW(second.Handle(), WM_APP, 0, 0);
    EXPECT_EQ(firstMessages, 1);
    EXPECT_EQ(secondMessages, 2);

    const HWND raw = first->Handle();
    first.reset();
    EXPECT_FALSE(IsWindow(raw));
    EXPECT_EQ(destroys, 0) << "the owner was reached while its window was destroyed";
    EXPECT_TRUE(IsWindow(second.Handle()));
}

TEST(FileStreams, AGrowingFileIsReadWhileItIsWritten)
{
    const std::string path = std::filesystem::path(ModuleFolder() + L"classlib_test_stream.bin").string();
    ASSERT_TRUE(TruncateFile(path));
    {
        TFileStream writer(path, FileMode::Append);
        writer.WriteBuffer("0123456789");
        TFileStream reader(path, FileMode::OpenRead);
        char buffer[16] = {};
        EXPECT_EQ(reader.Read(buffer, 4), 4u);
        EXPECT_EQ(std::string(buffer, 4), "0123");
        writer.WriteBuffer("abc");
        EXPECT_EQ(reader.Size(), 13);
        reader.Seek(10);
        EXPECT_EQ(reader.Read(buffer, 16), 3u);
        EXPECT_EQ(std::string(buffer, 3), "abc");
        EXPECT_EQ(reader.Position(), 13);
    }
    EXPECT_TRUE(AppendToFile(path, "!"));
    EXPECT_EQ(ReadWholeFile(ModuleFolder() + L"classlib_test_stream.bin"), "0123456789abc!");
    EXPECT_TRUE(TruncateFile(path));
    EXPECT_EQ(ReadWholeFile(ModuleFolder() + L"classlib_test_stream.bin"), "");
    EXPECT_THROW(TFileStream(path + ".missing", FileMode::OpenRead), EFOpenError);
    EXPECT_FALSE(AppendToFile("Z:\\no\\such\\folder\\x.log", "x"));
    std::filesystem::remove(ModuleFolder() + L"classlib_test_stream.bin");
}

} // namespace

TEST(ComStrings, CarryBytesWhole)
{
    // Odd lengths, zero bytes and bytes that are no valid UTF-16.
    const std::string cases[] = {std::string(), std::string("\x01", 1), std::string("\x00\xd5\x00", 3),
                                 std::string("\x00\xd8\x00\xdc\xff\xfe", 6), std::string(1008, '\xd5')};
    for (const std::string& bytes : cases) {
        const Bstr text = PackBytes(bytes.data(), bytes.size());
        ASSERT_TRUE(text) << bytes.size();
        ASSERT_EQ(SysStringByteLen(text.get()), bytes.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.get()), bytes.size()), bytes);
        EXPECT_EQ(reinterpret_cast<const char*>(text.get())[bytes.size()], '\0') << "terminated";
    }
}
