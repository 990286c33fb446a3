// The layer's window plumbing: exceptions at each boundary reach the installed
// sink, timers armed from other threads tick on their owner's thread.
#include "Application.h"
#include "ExceptionSink.h"
#include "Form.h"
#include "MessageLoop.h"
#include "MessageOnlyWindow.h"
#include "Thread.h"
#include "ThreadTimer.h"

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
  void ExceptionAtBoundary(TBoundary boundary) noexcept override {
    std::lock_guard guard(lock_);
    reports_.push_back(
        {boundary, CurrentExceptionText(), GetCurrentThreadId()});
  }
  std::vector<Report> Reports() {
    std::lock_guard guard(lock_);
    return reports_;
  }

private:
  std::mutex lock_;
  std::vector<Report> reports_;
};

// Runs the thread's loop until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()> &condition,
               DWORD timeoutMs = 10000) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!condition() && GetTickCount64() < deadline) {
    int quitCode = 0;
    if (!DispatchWaitingMessages(quitCode))
      return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return condition();
}

FormParams TestForm(const wchar_t *className) {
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
  explicit FailingButton(TForm &form) : TWinControl(&form, &form, "Failing") {
    CreateHandle({.className = L"BUTTON",
                  .style = WS_CHILD | WS_VISIBLE,
                  .width = 50,
                  .height = 20});
  }

protected:
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override {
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

TEST(ExceptionSinks, EachBoundaryReportsToTheInstalledSinkAndGoesOn) {
  struct Case {
    const char *name;
    TBoundary boundary;
    const char *what;
    bool otherThread;
    std::function<void()>
        raise; // makes the exception reach the boundary, waits for the report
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
  TMessageOnlyWindow window(
      L"TPlumbingSinkWindow",
      [](UINT message, WPARAM, LPARAM, LRESULT &) -> bool {
        if (message == WM_APP)
          throw std::runtime_error("message window failed");
        return false;
      });
  const Case cases[] = {
      {"message-only window", TBoundary::WindowProcedure,
       "message window failed", false,
       [&] { SendMessageW(window.Handle(), WM_APP, 0, 0); }},
      {"subclassed system window", TBoundary::WindowProcedure,
       "subclassed window failed", false,
       [&] { SendMessageW(button.Handle(), WM_APP, 0, 0); }},
      {"timer", TBoundary::Timer, "timer tick failed", false,
       [&] {
         timer.Start();
         ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; }))
             << "the timer stopped after the exception";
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
  for (const Case &c : cases) {
    const std::size_t before = sink.Reports().size();
    c.raise();
    const std::vector<Report> reports = sink.Reports();
    ASSERT_EQ(reports.size(), before + 1) << c.name;
    EXPECT_EQ(reports.back().boundary, c.boundary) << c.name;
    EXPECT_EQ(reports.back().what, c.what) << c.name;
    EXPECT_EQ(reports.back().thread != GetCurrentThreadId(), c.otherThread)
        << c.name;
  }
  // The windows still work after their exceptions.
  EXPECT_TRUE(IsWindow(window.Handle()));
  EXPECT_EQ(SendMessageW(button.Handle(), WM_GETTEXTLENGTH, 0, 0), 0);
}

TEST(ExceptionSinks, WithoutASinkNothingIsShown) {
  ASSERT_EQ(InstalledExceptionSink(), nullptr);
  TMessageOnlyWindow window(
      L"TPlumbingSinkWindow",
      [](UINT message, WPARAM, LPARAM, LRESULT &) -> bool {
        if (message == WM_APP)
          throw std::runtime_error("nobody listens");
        return false;
      });
  EXPECT_EQ(SendMessageW(window.Handle(), WM_APP, 0, 0),
            0); // returns instead of crossing the window procedure
}

TEST(ThreadTimers, ArmedFromAWorkerTickOnTheirOwnersThread) {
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

TEST(ThreadTimers, ATickMayDestroyItsOwnTimer) {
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

} // namespace
