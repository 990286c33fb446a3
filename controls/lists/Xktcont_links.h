#pragma once

// How a container tells the controls bound to it that it changed: each
// control registers a change link; a change of the container calls every
// registered link, in registration order, before its own OnChange.

#include "common/Xktcustomcomponent.h"

#include <vector>

class TXKTBaseContainer;

class TXKTChangeLink : public TObject {
    CLASSLIB_CLASS(TXKTChangeLink, TObject)
public:
    TXKTChangeLink() = default;
    // Unregisters from the container it is registered with.
    ~TXKTChangeLink() override;
    TXKTChangeLink(const TXKTChangeLink&) = delete;
    TXKTChangeLink& operator=(const TXKTChangeLink&) = delete;

    // The container it is registered with; null when unregistered.
    TXKTBaseContainer* Sender() const { return sender_; }
    void SetSender(TXKTBaseContainer* sender) { sender_ = sender; }

    // Raised with the container as sender.
    TXKTNotifyEvent OnChange;
    void Change();

private:
    TXKTBaseContainer* sender_ = nullptr; // not owned
};

class TXKTBaseContainer : public TXKTCustomComponent {
    CLASSLIB_CLASS(TXKTBaseContainer, TXKTCustomComponent)
public:
    explicit TXKTBaseContainer(TComponent* owner = nullptr, std::string name = {});
    // Clears the Sender of every link still registered, the last first.
    ~TXKTBaseContainer() override;

    // Appends the link (registering it twice calls it twice).
    void RegisterChanges(TXKTChangeLink& link);
    // Removes its first registration; nothing when it has none.
    void UnRegisterChanges(TXKTChangeLink& link);
    int LinkCount() const { return static_cast<int>(links_.size()); }

protected:
    // The links in registration order, then the inherited change.
    void Change() override;

private:
    std::vector<TXKTChangeLink*> links_; // not owned
};
