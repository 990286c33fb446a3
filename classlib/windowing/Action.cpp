/*
 * Shares one command's state among the controls linked to it. Each setter stores its value and
 * calls Changed, which has the linked controls copy the state through ActionChange. Links are made
 * from the control's side, by TControl::SetAction, and both sides drop their pointers when the
 * other is destroyed.
 */
#include "windowing/Action.h"

#include "windowing/Control.h"

#include <algorithm>

TAction::~TAction()
{
    // The controls forget the action.
    const std::vector<TControl*> clients = clients_;
    // The loop runs over a copy, because SetAction(nullptr) calls RemoveClient, which erases from
    // clients_.
    for (TControl* client : clients)
        client->SetAction(nullptr);
    if (list_ != nullptr)
        list_->RemoveFreeNotification(*this);
}

void TAction::SetCaption(const std::string& value)
{
    caption_ = value;
    Changed();
}

void TAction::SetEnabled(bool value)
{
    enabled_ = value;
    Changed();
}

void TAction::SetVisible(bool value)
{
    visible_ = value;
    Changed();
}

void TAction::SetHint(const std::string& value)
{
    hint_ = value;
    Changed();
}

void TAction::SetImageIndex(int value)
{
    imageIndex_ = value;
    Changed();
}

void TAction::SetActionList(TActionList* list)
{
    if (list == list_)
        return;
    if (list_ != nullptr)
        list_->RemoveFreeNotification(*this);
    list_ = list;
    if (list_ != nullptr)
        list_->FreeNotification(*this);
    Changed();
}

bool TAction::Execute()
{
    // A disabled action or one without a handler reports false and runs nothing.
    if (!enabled_ || !OnExecute)
        return false;
    OnExecute(*this);
    return true;
}

void TAction::AddClient(TControl& control)
{
    // A control is listed once, so a change reaches it once.
    if (std::find(clients_.begin(), clients_.end(), &control) == clients_.end())
        clients_.push_back(&control);
}

void TAction::RemoveClient(TControl& control)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), &control), clients_.end());
}

void TAction::Notification(TComponent& component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    clients_.erase(
        std::remove_if(clients_.begin(), clients_.end(),
                       [&](TControl* client) { return static_cast<TComponent*>(client) == &component; }),
        clients_.end());
    // The list is going away, so the pointer is dropped without asking the list to remove the
    // notification.
    if (&component == static_cast<TComponent*>(list_)) {
        list_ = nullptr;
        Changed();
    }
}

void TAction::Changed()
{
    const std::vector<TControl*> clients = clients_;
    for (TControl* client : clients)
        client->ActionChange(*this, false);
}
