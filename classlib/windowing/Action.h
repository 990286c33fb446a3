#pragma once

// Actions: a command with its caption, state and picture that the controls
// linked to it share. A change of the action reaches every linked control
// (ActionChange); a linked control's click without an OnClick of its own
// executes the action. An action list holds the pictures of its actions.

#include "support/ClassInfo.h"
#include "persistence/Component.h"

#include <functional>
#include <string>
#include <vector>

class TControl;
class TCustomImageList;

class TActionList : public TComponent {
    CLASSLIB_CLASS(TActionList, TComponent)
public:
    using TComponent::TComponent;

    // Not owned.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images) { images_ = images; }

private:
    TCustomImageList* images_ = nullptr;
};

class TAction : public TComponent {
    CLASSLIB_CLASS(TAction, TComponent)
public:
    using TComponent::TComponent;
    ~TAction() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& value);
    // The picture in the action list's images; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    // Not owned; forgotten when it goes.
    TActionList* ActionList() const { return list_; }
    void SetActionList(TActionList* list);

    std::function<void(TAction& sender)> OnExecute;
    // Runs OnExecute when the action is enabled; true when it ran.
    bool Execute();

    // Linked controls; TControl::SetAction keeps this.
    void AddClient(TControl& control);
    void RemoveClient(TControl& control);

protected:
    void Notification(TComponent& component, TOperation operation) override;

private:
    // Every linked control takes the action's new state.
    void Changed();

    std::string caption_;
    bool enabled_ = true;
    bool visible_ = true;
    std::string hint_;
    int imageIndex_ = -1;
    TActionList* list_ = nullptr;
    std::vector<TControl*> clients_; // not owned
};
