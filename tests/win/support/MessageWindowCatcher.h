#pragma once

// Records the texts of the monitor's self-closing message windows shown by
// this process and closes each at once, so tests need not wait for them. With
// the class "#32770" it answers the system's message boxes (dialogs with an
// OK button) the same way.

#include <windows.h>

#include <atomic>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The text of a message or question window: its one static with text (the
// frame around it has none).
inline std::string LabelText(HWND window)
{
    struct Reader {
        static BOOL CALLBACK Read(HWND child, LPARAM text)
        {
            wchar_t className[64] = {};
            GetClassNameW(child, className, 64);
            char buffer[512] = {};
            if (lstrcmpiW(className, L"Static") == 0 && GetWindowTextA(child, buffer, sizeof buffer) > 0) {
                *reinterpret_cast<std::string*>(text) = buffer;
                return FALSE;
            }
            return TRUE;
        }
    };
    std::string text;
    EnumChildWindows(window, &Reader::Read, reinterpret_cast<LPARAM>(&text));
    return text;
}

class MessageWindowCatcher {
public:
    explicit MessageWindowCatcher(std::wstring className = L"TFormMessage")
        : className_(std::move(className)), thread_([this] { Run(); })
    {
    }
    ~MessageWindowCatcher()
    {
        stop_ = true;
        thread_.join();
    }
    MessageWindowCatcher(const MessageWindowCatcher&) = delete;
    MessageWindowCatcher& operator=(const MessageWindowCatcher&) = delete;

    // The texts seen so far, and forgets them.
    std::vector<std::string> Take()
    {
        std::lock_guard lock(mutex_);
        return std::exchange(texts_, {});
    }

private:
    void Run()
    {
        while (!stop_) {
            EnumWindows(&Visit, reinterpret_cast<LPARAM>(this));
            // Handles of destroyed windows may come back for new ones.
            for (auto it = closed_.begin(); it != closed_.end();)
                it = IsWindow(*it) ? std::next(it) : closed_.erase(it);
            Sleep(10);
        }
    }

    static BOOL CALLBACK Visit(HWND window, LPARAM self)
    {
        auto& catcher = *reinterpret_cast<MessageWindowCatcher*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t className[64] = {};
        GetClassNameW(window, className, 64);
        if (process != GetCurrentProcessId() || className != catcher.className_ || !IsWindowVisible(window) ||
            catcher.closed_.count(window))
            return TRUE;
        if (catcher.className_ == L"#32770" && GetDlgItem(window, IDOK) == nullptr)
            return TRUE;
        catcher.closed_.insert(window);
        const std::string text = LabelText(window);
        {
            std::lock_guard lock(catcher.mutex_);
            catcher.texts_.push_back(text);
        }
        PostMessageW(window, WM_CLOSE, 0, 0);
        return TRUE;
    }

    const std::wstring className_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> texts_;
    std::set<HWND> closed_; // only the catcher's thread uses it
    std::thread thread_;
};
