// The send window as the delivery drives it: a status line and a progress bar shown while a
// report is delivered. The dialogs make it; the delivery reaches it through this interface.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace crashreport {

class IQzSendWindow {
public:
    virtual ~IQzSendWindow() = default;
    virtual void Status(const std::string& text) = 0;
    // 0 to 100; more shows a full bar.
    virtual void Progress(int percent) = 0;
    virtual void Close() = 0;
    // The window was asked for, made and not closed yet.
    virtual bool Shown() const = 0;
};

// Makes the send window: nothing is shown unless `show`; `ownLook` paints its caption in the
// reporter's own look; in the `foreground` it is centred and kept in front, else it sits in the
// corner of the work area.
using TQzSendWindowMaker = std::function<std::unique_ptr<IQzSendWindow>(bool show, const std::string& caption,
                                                                        bool ownLook, bool foreground)>;

} // namespace crashreport
