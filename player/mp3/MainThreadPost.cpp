#include "mp3/MainThreadPost.h"

namespace {

constexpr UINT kRunMessage = WM_APP + 1;
const wchar_t kClassName[] = L"SonveloMainThreadPost";

} // namespace

MainThreadPost::MainThreadPost()
    : window_(kClassName, [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
          if (message != kRunMessage)
              return false;
          result = 0;
          RunPosted();
          return true;
      })
{
}

void MainThreadPost::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(lock_);
        calls_.push_back(std::move(call));
    }
    PostMessageW(window_.Handle(), kRunMessage, 0, 0);
}

void MainThreadPost::RunPosted()
{
    // One call per message: a call that opens a modal window lets the others
    // run from that window's loop.
    std::function<void()> call;
    {
        std::lock_guard lock(lock_);
        if (calls_.empty())
            return;
        call = std::move(calls_.front());
        calls_.pop_front();
    }
    call();
}
