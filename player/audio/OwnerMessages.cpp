#include "audio/OwnerMessages.h"

#include "audio/ShowMessage.h"

#include <mutex>
#include <utility>

TOwnerMessages::TOwnerMessages()
    : ownerThread_(GetCurrentThreadId()), pending_(std::make_shared<Pending>()),
      timer_(
          [this, pending = pending_] {
              timer_.Stop();
              // From here on only the shared texts are touched.
              ShowPending(*pending);
          },
          1)
{
}

TOwnerMessages::~TOwnerMessages()
{
    std::lock_guard lock(pending_->lock);
    pending_->texts.clear();
}

void TOwnerMessages::Show(const std::string& text)
{
    if (GetCurrentThreadId() == ownerThread_) {
        ShowMessage(text);
        return;
    }
    {
        std::lock_guard lock(pending_->lock);
        pending_->texts.push_back(text);
    }
    timer_.Start();
}

void TOwnerMessages::ShowPending(Pending& pending)
{
    {
        std::lock_guard lock(pending.lock);
        // A tick inside an open box's modal loop leaves its text to the loop
        // below, which shows it once that box is closed.
        if (pending.showing)
            return;
        pending.showing = true;
    }
    for (;;) {
        std::string text;
        {
            std::lock_guard lock(pending.lock);
            if (pending.texts.empty()) {
                pending.showing = false;
                return;
            }
            text = std::move(pending.texts.front());
            pending.texts.pop_front();
        }
        ShowMessage(text);
    }
}
