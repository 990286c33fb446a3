#pragma once

// A control's binding to an image list of the set: the list (not owned),
// the image and sub-list indices, and the change link through which the list
// reports its changes. The holder hears of the list's destruction.

#include "lists/Xktcont_links.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TXKTBitmapEffectObject;
class TXKTCustomImageList;

class TXKTImageBinding {
public:
    // `changed` runs after every change of the binding and every change of the list.
    TXKTImageBinding(TComponent& holder, std::function<void(TObject* sender)> changed);
    TXKTImageBinding(const TXKTImageBinding&) = delete;
    TXKTImageBinding& operator=(const TXKTImageBinding&) = delete;

    TXKTCustomImageList* List() const { return list_; }
    // Moves the change link to the new list (null: none), then reports.
    void SetList(TXKTCustomImageList* list);
    std::int32_t ImageIndex() const { return imageIndex_; }
    std::int32_t ListIndex() const { return listIndex_; }
    // Index 0 ImageIndex, 1 ListIndex; negative or unchanged values are
    // ignored; reports only while a list is bound.
    void SetIndex(int index, std::int32_t value);
    // Store ImageIndex or ListIndex unchecked and report nothing.
    void SetImageIndex(std::int32_t value) { imageIndex_ = value; }
    void SetListIndex(std::int32_t value) { listIndex_ = value; }

    // No list bound, or the bound one lacks the item.
    bool Empty() const;
    // The list is stored as a reference: one the global container does not own.
    bool Stored() const;
    // The list is one of the global container's (stored by identifier).
    bool Global() const;
    // The identifier of a global list (empty for others), and the binding back.
    std::string Ident() const;
    void ReadIdent(std::string_view text);
    bool IsConnector() const;

    // From the holder's Notification: forgets a removed list, and the
    // effect's alpha-blend list when it is that one and the holder lives on.
    void Removed(TComponent& component, TXKTBitmapEffectObject& effect);
    // The same for a holder without a background effect.
    void Removed(TComponent& component);

private:
    TComponent& holder_;
    std::function<void(TObject* sender)> changed_;
    TXKTCustomImageList* list_ = nullptr; // not owned
    std::int32_t imageIndex_ = 0;
    std::int32_t listIndex_ = 0;
    TXKTChangeLink link_;
};
