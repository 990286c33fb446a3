// The layer's window plumbing: exceptions at each boundary reach the installed
// sink, timers armed from other threads tick on their owner's thread, and the
// keyboard path of forms in the one message loop.
#include "windowing/Application.h"
#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/Edit.h"
#include "runtime/ExceptionSink.h"
#include "windowing/Form.h"
#include "windowing/MessageLoop.h"
#include "win/support/MessagePump.h"
#include "runtime/MessageOnlyWindow.h"
#include "widgets/Panel.h"
#include "socket/MessageWait.h"
#include "runtime/Thread.h"
#include "runtime/ThreadTimer.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Report {
    TBoundary boundary;
    std::string what;
    DWORD thread;
};

class RecordingSink : public IExceptionSink {
public:
    void ExceptionAtBoundary(TBoundary boundary) noexcept override
    {
        std::lock_guard guard(lock_);
        reports_.push_back({boundary, CurrentExceptionText(), GetCurrentThreadId()});
    }
    std::vector<Report> Reports()
    {
        std::lock_guard guard(lock_);
        return reports_;
    }

private:
    std::mutex lock_;
    std::vector<Report> reports_;
};

// Runs the thread's loop until the condition holds or the time is up.
FormParams TestForm(const wchar_t* className)
{
    FormParams params;
    params.className = className;
    params.caption = "Plumbing";
    params.width = 320;
    params.height = 200;
    return params;
}

// A control of a system class whose window procedure fails on WM_APP.
class FailingButton : public TWinControl {
public:
    explicit FailingButton(TForm& form) : TWinControl(&form, &form, "Failing")
    {
        CreateParams params;
        params.className = L"BUTTON";
        params.style = WS_CHILD | WS_VISIBLE;
        params.width = 50;
        params.height = 20;
        CreateHandle(params);
    }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP)
            throw std::runtime_error("subclassed window failed");
        return TWinControl::WndProc(message, wParam, lParam);
    }
};

class FailingThread : public TThread {
public:
    ~FailingThread() override { WaitFor(); }

protected:
    void Execute() override { throw std::runtime_error("thread body failed"); }
};

TEST(ExceptionSinks, EachBoundaryReportsToTheInstalledSinkAndGoesOn)
{
    struct Case {
        const char* name;
        TBoundary boundary;
        const char* what;
        bool otherThread;
        std::function<void()> raise; // makes the exception reach the boundary, waits for the report
    };
    RecordingSink sink;
    TExceptionSinkScope installed(sink);
    TForm form(nullptr, "PlumbingForm", TestForm(L"TPlumbingSinkForm"));
    FailingButton button(form);
    int ticks = 0;
    TThreadTimer timer(
        [&] {
            if (++ticks == 1)
                throw std::runtime_error("timer tick failed");
        },
        20);
    TMessageOnlyWindow window(L"TPlumbingSinkWindow", [](UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
        if (message == WM_APP)
            throw std::runtime_error("message window failed");
        return false;
    });
    const Case cases[] = {
        {"message-only window", TBoundary::WindowProcedure, "message window failed", false,
         [&] { SendMessageW(window.Handle(), WM_APP, 0, 0); }},
        {"subclassed system window", TBoundary::WindowProcedure, "subclassed window failed", false,
         [&] { SendMessageW(button.Handle(), WM_APP, 0, 0); }},
        {"timer", TBoundary::Timer, "timer tick failed", false,
         [&] {
             timer.Start();
             ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; })) << "the timer stopped after the exception";
             timer.Stop();
         }},
        {"thread body", TBoundary::ThreadBody, "thread body failed", true,
         [&] {
             FailingThread thread;
             ASSERT_TRUE(thread.Start());
             ASSERT_TRUE(thread.WaitFor(10000));
             EXPECT_TRUE(thread.FatalException()) << "no longer kept";
         }},
    };
    for (const Case& c : cases) {
        const std::size_t before = sink.Reports().size();
        c.raise();
        const std::vector<Report> reports = sink.Reports();
        ASSERT_EQ(reports.size(), before + 1) << c.name;
        EXPECT_EQ(reports.back().boundary, c.boundary) << c.name;
        EXPECT_EQ(reports.back().what, c.what) << c.name;
        EXPECT_EQ(reports.back().thread != GetCurrentThreadId(), c.otherThread) << c.name;
    }
    // The windows still work after their exceptions.
    EXPECT_TRUE(IsWindow(window.Handle()));
    EXPECT_EQ(SendMessageW(button.Handle(), WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST(ExceptionSinks, WithoutASinkNothingIsShown)
{
    ASSERT_EQ(InstalledExceptionSink(), nullptr);
    TMessageOnlyWindow window(L"TPlumbingSinkWindow", [](UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
        if (message == WM_APP)
            throw std::runtime_error("nobody listens");
        return false;
    });
    EXPECT_EQ(SendMessageW(window.Handle(), WM_APP, 0, 0),
              0); // returns instead of crossing the window procedure
}

TEST(ThreadTimers, ArmedFromAWorkerTickOnTheirOwnersThread)
{
    std::vector<DWORD> tickThreads;
    TThreadTimer timer([&] { tickThreads.push_back(GetCurrentThreadId()); }, 20);
    EXPECT_EQ(timer.OwnerThreadId(), GetCurrentThreadId());
    DWORD worker = 0;
    std::thread([&] {
        worker = GetCurrentThreadId();
        timer.Start();
    }).join();
    ASSERT_TRUE(PumpUntil([&] { return tickThreads.size() >= 2; }));
    for (DWORD thread : tickThreads)
        EXPECT_EQ(thread, GetCurrentThreadId())
            << "a tick ran on thread " << thread << ", the worker was " << worker;

    // Stopped from a worker, ticks already queued are dropped.
    std::thread([&] { timer.Stop(); }).join();
    EXPECT_FALSE(timer.Running());
    const std::size_t stoppedAt = tickThreads.size();
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(tickThreads.size(), stoppedAt);
}

TEST(ThreadTimers, ATickMayDestroyItsOwnTimer)
{
    std::unique_ptr<TThreadTimer> timer;
    int ticks = 0;
    timer = std::make_unique<TThreadTimer>(
        [&] {
            ++ticks;
            timer.reset();
        },
        10);
    timer->Start();
    ASSERT_TRUE(PumpUntil([&] { return !timer; }));
    PumpUntil([&] { return ticks > 1; }, 300);
    EXPECT_EQ(ticks, 1);
}

// A dialog: an edit, the buttons "&Apply", OK (default) and Cancel, and the
// check box "&Loud"; Apply ends the dialog with 7.
class KeyDialog : public TForm {
public:
    KeyDialog()
        : TForm(nullptr, "KeyDialog", DialogParams(L"TPlumbingKeyDialog", "Keys", 320, 200)),
          edit(AddControl<TEdit>(*this, "Edit1", 8, 8, 120)),
          apply(AddControl<TButton>(*this, "Apply", "&Apply", 8, 40)),
          loud(AddControl<TCheckBox>(*this, "Loud", "&Loud", 8, 70, 100, 20)),
          ok(AddControl<TButton>(*this, "OK", "OK", 100, 130)),
          cancel(AddControl<TButton>(*this, "Cancel", "Cancel", 190, 130))
    {
        apply.SetModalResult(7);
        ok.SetModalResult(mrOk);
        cancel.SetModalResult(mrCancel);
        SetDefaultButton(&ok);
        SetCancelButton(&cancel);
    }
    TEdit& edit;
    TButton& apply;
    TCheckBox& loud;
    TButton& ok;
    TButton& cancel;
};

struct Key {
    UINT message;
    WPARAM code;
    HWND (*target)(KeyDialog&); // null: the edit
};

HWND OkButton(KeyDialog& dialog)
{
    return dialog.ok.Handle();
}

TEST(KeyboardPath, DialogKeysAndAcceleratorsInAModalDialog)
{
    const struct {
        const char* name;
        std::vector<Key> keys; // posted to their controls, the edit holding the focus
        int result;
        const char* text; // the edit's text at the end
        bool loud;
    } cases[] = {
        {"Enter presses the default button", {{WM_KEYDOWN, VK_RETURN, nullptr}}, mrOk, "", false},
        {"Escape presses the cancel button", {{WM_KEYDOWN, VK_ESCAPE, nullptr}}, mrCancel, "", false},
        {"Tab moves to the next button; Enter presses the focused one",
         {{WM_KEYDOWN, VK_TAB, nullptr}, {WM_KEYDOWN, VK_RETURN, nullptr}},
         7,
         "",
         false},
        {"three Tabs go by the button and the check box to OK",
         {{WM_KEYDOWN, VK_TAB, nullptr},
          {WM_KEYDOWN, VK_TAB, nullptr},
          {WM_KEYDOWN, VK_TAB, nullptr},
          {WM_KEYDOWN, VK_RETURN, nullptr}},
         mrOk,
         "",
         false},
        {"a character the edit takes is typed, not an accelerator",
         {{WM_CHAR, 'a', nullptr}, {WM_CHAR, 'l', nullptr}, {WM_KEYDOWN, VK_RETURN, nullptr}},
         mrOk,
         "al",
         false},
        {"Alt+character presses the control with that accelerator",
         {{WM_SYSCHAR, 'a', nullptr}},
         7,
         "",
         false},
        {"a character where no control takes it is an accelerator: the check box",
         {{WM_CHAR, 'L', OkButton}, {WM_KEYDOWN, VK_ESCAPE, nullptr}},
         mrCancel,
         "",
         true},
    };
    for (const auto& c : cases) {
        KeyDialog dialog;
        // Once the dialog runs: the focus to the edit, then the keys.
        TMessageOnlyWindow script(L"TPlumbingKeyScript", [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_APP)
                return false;
            SetFocus(dialog.edit.Handle());
            for (const Key& key : c.keys) {
                HWND target = key.target ? key.target(dialog) : dialog.edit.Handle();
                PostMessageW(target, key.message, key.code, 0);
            }
            return true;
        });
        PostMessageW(script.Handle(), WM_APP, 0, 0);
        TThreadTimer giveUp([&] { dialog.SetModalResult(-1); }, 5000);
        giveUp.Start();
        EXPECT_EQ(dialog.ShowModal(), c.result) << c.name;
        EXPECT_EQ(dialog.edit.Caption(), c.text) << c.name;
        EXPECT_EQ(dialog.loud.Checked(), c.loud) << c.name;
    }
}

// The names of the controls Tab (or Shift+Tab) reaches from `start`, `count` times.
std::vector<std::string> TabWalk(TForm& form, TWinControl& start, bool forward, int count)
{
    SetFocus(start.Handle());
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        form.DialogKey(VK_TAB, !forward);
        TWinControl* focused = TWinControl::FromWindow(GetFocus());
        names.push_back(focused ? focused->Name() : std::string("?"));
    }
    return names;
}

TEST(KeyboardPath, TabWalksTheTabOrderThatWasSet)
{
    TForm form{nullptr, "TabForm", DialogParams(L"TPlumbingTabForm", "Tabs", 320, 200)};
    auto& first = AddControl<TButton>(form, "First", "1", 8, 8);
    auto& panel = AddControl<TPanel>(form, "Panel", TAlign::alNone, 200, 60);
    panel.SetBounds(8, 40, 200, 60);
    auto& inner1 = TComponent::Create<TButton>(form, &panel, "Inner1", "a", 4, 4);
    auto& inner2 = TComponent::Create<TButton>(form, &panel, "Inner2", "b", 100, 4);
    auto& last = AddControl<TButton>(form, "Last", "2", 8, 120);
    ShowWindow(form.Handle(), SW_SHOW);
    ASSERT_EQ(TabWalk(form, first, true, 1), std::vector<std::string>{"Inner1"});

    // The panel first, and on it the second button before the first; a place
    // beyond the end is the last one, below the first the first.
    panel.SetTabOrder(0);
    inner2.SetTabOrder(0);
    last.SetTabOrder(7);
    EXPECT_EQ(panel.TabOrder(), 0);
    EXPECT_EQ(first.TabOrder(), 1);
    EXPECT_EQ(last.TabOrder(), 2);
    EXPECT_EQ(inner2.TabOrder(), 0);
    EXPECT_EQ(inner1.TabOrder(), 1);
    EXPECT_EQ(form.TabOrder(), -1);
    // The panel holds no tab stop: its buttons do.
    EXPECT_EQ(TabWalk(form, first, true, 4), (std::vector<std::string>{"Last", "Inner2", "Inner1", "First"}));
    EXPECT_EQ(TabWalk(form, first, false, 4),
              (std::vector<std::string>{"Inner1", "Inner2", "Last", "First"}));
    // The Z order (painting, alignment) is left as placed.
    EXPECT_EQ(form.Controls(), (std::vector<TControl*>{&first, &panel, &last}));

    first.SetTabOrder(-3);
    EXPECT_EQ(first.TabOrder(), 0);
    EXPECT_EQ(panel.TabOrder(), 1);
    // A control leaving its parent leaves its tab place; at its new one it comes last.
    inner2.SetParent(&form);
    EXPECT_EQ(inner1.TabOrder(), 0);
    EXPECT_EQ(inner2.TabOrder(), 3);
    form.DestroyComponent(panel);
    EXPECT_EQ(form.TabList(), (std::vector<TWinControl*>{&first, &last, &inner2}));
}

// A form centred on its owner opens wholly inside the work area, whether the
// owner is minimised (parked off the screen) or lies over the screen's edge.
TEST(FormPlacement, AFormOverAMinimisedOrEdgeOwnerOpensInsideTheWorkArea)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    const struct {
        const char* name;
        bool minimised;
    } cases[] = {{"minimised owner", true}, {"owner over the bottom right corner", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm owner(nullptr, "Owner", FormParams{L"TPlumbingOwner", "Owner", 400, 300});
        owner.Show();
        if (c.minimised) {
            ShowWindow(owner.Handle(), SW_MINIMIZE);
            ASSERT_TRUE(IsIconic(owner.Handle()));
        } else {
            SetWindowPos(owner.Handle(), nullptr, work.right - 150, work.bottom - 100, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        TForm dialog(&owner, "Placed", DialogParams(L"TPlumbingPlaced", "Placed", 320, 200));
        dialog.Show();
        RECT placed{};
        GetWindowRect(dialog.Handle(), &placed);
        EXPECT_GE(placed.left, work.left);
        EXPECT_GE(placed.top, work.top);
        EXPECT_LE(placed.right, work.right);
        EXPECT_LE(placed.bottom, work.bottom);
        EXPECT_EQ(placed.right - placed.left, 320);
    }
}

// The centre of a window.
POINT Centre(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// A form shown, hidden and shown again is placed each time by its position:
// over where its owner is now, or the work area, also after it was left off
// the screen; a form of the designed position stays where it was put, and one
// the system shows again with its restored owner where the user left it.
TEST(FormPlacement, AFormIsPlacedEachTimeItIsShown)
{
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_GE(work.right - work.left, 500);
    ASSERT_GE(work.bottom - work.top, 400);
    const POINT workCentre{(work.left + work.right) / 2, (work.top + work.bottom) / 2};
    enum class Between { OwnerMoves, FormLeftOffScreen, OwnerMinimisedAndRestored };
    const struct {
        const char* name;
        TPosition position;
        bool modal;
        Between between;
    } cases[] = {
        {"modal, owner moved", TPosition::poOwnerFormCenter, true, Between::OwnerMoves},
        {"modal, left off the screen", TPosition::poOwnerFormCenter, true, Between::FormLeftOffScreen},
        {"shown, owner moved", TPosition::poOwnerFormCenter, false, Between::OwnerMoves},
        {"centred on the screen, left off it", TPosition::poScreenCenter, false, Between::FormLeftOffScreen},
        {"designed, moved while hidden", TPosition::poDesigned, false, Between::FormLeftOffScreen},
        {"shown again with its owner", TPosition::poOwnerFormCenter, false,
         Between::OwnerMinimisedAndRestored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm owner(nullptr, "Owner", FormParams{L"TPlumbingOwner", "Owner", 400, 300});
        SetWindowPos(owner.Handle(), nullptr, work.left + 10, work.top + 10, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        owner.Show();
        TForm form(&owner, "Placed", DialogParams(L"TPlumbingPlaced", "Placed", 320, 200, c.position));
        const POINT designed{work.left + 30, work.top + 40};
        if (c.position == TPosition::poDesigned)
            SetWindowPos(form.Handle(), nullptr, designed.x, designed.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        POINT shown{};
        TMessageOnlyWindow script(L"TPlumbingPlaceScript", [&](UINT message, WPARAM, LPARAM, LRESULT&) {
            if (message != WM_APP)
                return false;
            shown = Centre(form.Handle());
            form.SetModalResult(mrCancel);
            return true;
        });
        const auto show = [&] {
            if (c.modal) {
                PostMessageW(script.Handle(), WM_APP, 0, 0);
                form.ShowModal();
            } else {
                form.Show();
                shown = Centre(form.Handle());
            }
        };
        show();
        if (!c.modal && c.between != Between::OwnerMinimisedAndRestored)
            form.Hide();
        POINT user{};
        switch (c.between) {
        case Between::OwnerMoves:
            SetWindowPos(owner.Handle(), nullptr, work.right - 410, work.bottom - 310, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            show();
            break;
        case Between::FormLeftOffScreen:
            SetWindowPos(form.Handle(), nullptr, -20000, -20000, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            show();
            break;
        case Between::OwnerMinimisedAndRestored:
            // The user moved it; the owner goes down and comes back, and the form with it.
            SetWindowPos(form.Handle(), nullptr, work.left + 50, work.top + 60, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            user = Centre(form.Handle());
            ShowWindow(owner.Handle(), SW_MINIMIZE);
            ShowWindow(owner.Handle(), SW_RESTORE);
            shown = Centre(form.Handle());
            break;
        }
        const POINT expected = c.between == Between::OwnerMinimisedAndRestored ? user
                               : c.position == TPosition::poDesigned     ? POINT{-20000 + 160, -20000 + 100}
                               : c.position == TPosition::poScreenCenter ? workCentre
                                                                         : Centre(owner.Handle());
        EXPECT_NEAR(shown.x, expected.x, 1);
        EXPECT_NEAR(shown.y, expected.y, 1);
    }
}

TEST(KeyboardPath, WaitsThatKeepMessagesFlowingTakeTheFormsKeys)
{
    KeyDialog form;
    form.Show();
    int cancels = 0;
    form.cancel.OnClick = [&] { ++cancels; };
    PostMessageW(form.edit.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    KernelHandle never(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_FALSE(WaitDispatchingMessages(never.Get(), 300));
    EXPECT_EQ(cancels, 1) << "the network wait skipped the form's keyboard path";
}

} // namespace
