// Once a question of this process shows, runs `meanwhile` inside its message
// loop and answers it with OK.
#pragma once

#include "win/support/MessageWindowCatcher.h"
#include "win/support/Process.h"
#include "runtime/Timer.h"

#include <windows.h>

#include <functional>
#include <string>
#include <utility>

class DuringTheQuestion {
public:
    explicit DuringTheQuestion(std::function<void()> meanwhile)
        : meanwhile_(std::move(meanwhile)), timer_(nullptr, "DuringTheQuestion", 20, true)
    {
        timer_.OnTimer = [this] { Look(); };
    }
    const std::string& Question() const { return question_; }

private:
    void Look()
    {
        const HWND found = FindTopLevelWindow(GetCurrentProcessId(), L"TOKBottomDlg");
        if (!found)
            return;
        timer_.SetEnabled(false);
        question_ = LabelText(found);
        meanwhile_();
        PostMessageW(FindWindowExW(found, nullptr, L"Button", L"OK"), BM_CLICK, 0, 0);
    }

    std::function<void()> meanwhile_;
    TTimer timer_;
    std::string question_;
};
