#include "windows/AboutBox.h"
#include "windowing/Application.h"
#include "windowing/Button.h"
#include "widgets/Label.h"
#include "windows/MessageWindow.h"
#include "windows/QuestionWindow.h"
#include "runtime/Timer.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

void PostClick(TButton& button)
{
    PostMessageW(GetParent(button.Handle()), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(button.Handle()), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.Handle()));
}

// Pumps messages for a while: lets late timer ticks arrive.
void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        Application().ProcessMessages();
        Sleep(10);
    }
}

TEST(MessageWindow, ClosesItselfAfterAboutOneAndAHalfSeconds)
{
    for (const char* text : {"Device already on Allert", ""}) {
        const auto start = Clock::now();
        int result;
        {
            TFormMessage message(nullptr);
            message.SetMessageText(text);
            EXPECT_EQ(message.Find<TLabel>("MessageText")->Caption(), text);
            EXPECT_EQ(message.Caption(), "Message");
            result = message.ShowModal();
        }
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(result, mrOk);
        EXPECT_GE(elapsed, 1400) << "closed before its time";
        EXPECT_LT(elapsed, 20000);
    }
}

TEST(MessageWindow, OkClosesAtOnceAndNoTickFollows)
{
    HWND window;
    {
        TFormMessage message(nullptr);
        window = message.Handle();
        PostClick(*message.Find<TButton>("MessageButton"));
        EXPECT_EQ(message.ShowModal(), mrOk);
    }
    EXPECT_FALSE(IsWindow(window));
    Pump(1800); // past the timer's interval: nothing may reach the destroyed window
}

// A notice of forty names: every line of it in sight, and no self-closing.
TEST(MessageWindow, ANoticeShowsItsWholeTextUntilOkIsPressed)
{
    std::string text = "The passwords of these recorders could not be protected:";
    for (int i = 1; i <= 40; ++i)
        text += " Recorder " + std::to_string(i) + "(1),";
    TFormMessage message(nullptr);
    const int designedHeight = message.Height();
    message.SetNoticeText(text);
    const TLabel& label = *message.Find<TLabel>("MessageText");
    EXPECT_EQ(label.Caption(), text);
    EXPECT_FALSE(message.Find<TTimer>("Timer1")->Enabled()) << "a notice does not close itself";

    // The label is as high as its text wrapped at its width in its font.
    const WindowDc dc(label.Handle());
    const SelectedObject font(dc.Get(),
                              reinterpret_cast<HGDIOBJ>(SendMessageW(label.Handle(), WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);
    RECT client{};
    GetClientRect(label.Handle(), &client);
    RECT needed{0, 0, client.right, 0};
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed,
              DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    EXPECT_GE(needed.bottom, 5 * metrics.tmHeight) << "forty names take several lines";
    EXPECT_GE(client.bottom, needed.bottom);
    EXPECT_GT(message.Height(), designedHeight);
    // The OK button stays below the text and inside the window.
    TButton& ok = *message.Find<TButton>("MessageButton");
    RECT window{};
    GetClientRect(message.Handle(), &window);
    EXPECT_GE(ok.Top(), label.Top() + label.Height());
    EXPECT_LE(ok.Top() + ok.Height(), window.bottom);

    PostClick(ok);
    EXPECT_EQ(message.ShowModal(), mrOk);
}

struct QuestionCase {
    const char* how;
    std::function<void(TOKBottomDlg&)> answer;
    std::uint8_t expected;
};

TEST(QuestionWindow, AnswersOneForOkAndZeroOtherwise)
{
    const QuestionCase cases[] = {
        {"OK", [](TOKBottomDlg& d) { PostClick(*d.Find<TButton>("OKBtn")); }, 1},
        {"Cancel", [](TOKBottomDlg& d) { PostClick(*d.Find<TButton>("CancelBtn")); }, 0},
        {"OK again", [](TOKBottomDlg& d) { PostClick(*d.Find<TButton>("OKBtn")); }, 1},
        {"Escape", [](TOKBottomDlg& d) { PostMessageW(d.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); }, 0},
        {"Enter", [](TOKBottomDlg& d) { PostMessageW(d.Handle(), WM_KEYDOWN, VK_RETURN, 0); }, 1},
        {"close box", [](TOKBottomDlg& d) { PostMessageW(d.Handle(), WM_CLOSE, 0, 0); }, 0},
        {"OK before system close", [](TOKBottomDlg& d) { PostClick(*d.Find<TButton>("OKBtn")); }, 1},
        {"system menu close", [](TOKBottomDlg& d) { PostMessageW(d.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
         0},
    };
    std::uint8_t confirmResult = 0;
    for (const QuestionCase& c : cases) {
        TOKBottomDlg question(nullptr, confirmResult);
        question.SetQuestion("Are you sure you want to remove this device ?");
        EXPECT_EQ(question.Caption(), "Dialog");
        c.answer(question);
        question.ShowModal();
        EXPECT_EQ(confirmResult, c.expected) << c.how;
    }
}

TEST(AboutBox, ShowsTheVersionStringsOfTheRunningProgram)
{
    bool aboutDialogOpen = false;
    TAboutBox about(nullptr, [&](bool shown) { aboutDialogOpen = shown; });
    EXPECT_EQ(about.Find<TLabel>("ProductName")->Caption(), "Test Product");
    EXPECT_EQ(about.Find<TLabel>("Company")->Caption(), "Test Maker");
    EXPECT_EQ(about.Find<TLabel>("Copyright")->Caption(), "Test Notice");
    EXPECT_EQ(about.Find<TLabel>("Version")->Caption(), "4.3.2.1");
    EXPECT_EQ(about.Caption(), "About");

    // Shown twice: the flag is set while it is open and cleared after.
    for (int i = 0; i < 2; ++i) {
        bool seenOpen = false;
        PostMessageW(about.Handle(), WM_NULL, 0, 0);
        TButton& ok = *about.Find<TButton>("OKButton");
        ok.OnClick = [&] { seenOpen = aboutDialogOpen; };
        PostClick(ok);
        EXPECT_EQ(about.ShowModal(), mrOk);
        EXPECT_TRUE(seenOpen);
        EXPECT_FALSE(aboutDialogOpen);
    }
}

} // namespace
