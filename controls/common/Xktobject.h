#pragma once

// TXKTObject: the root of the settings sub-objects of the control set (a
// control's bevel, caption effects, bar geometry). A change reports
// OnChange with the sub-object as sender unless an update is open. A
// sub-object of a sub-object points its OnChange at its owner's GetChange,
// so changes travel up.

#include "persistence/Persistent.h"

#include <functional>
#include <string>

using TXKTNotifyEvent = std::function<void(TObject& sender)>;

class TXKTObject : public TPersistent {
    CLASSLIB_CLASS(TXKTObject, TPersistent)
public:
    TXKTObject() = default;
    TXKTObject(const TXKTObject&) = delete;
    TXKTObject& operator=(const TXKTObject&) = delete;

    TXKTNotifyEvent OnChange;

    // The lock is a flag, not a counter: one EndUpdate ends any number of BeginUpdate.
    void BeginUpdate() { updating_ = true; }
    void EndUpdate(bool doChange);
    bool Updating() const { return updating_; }

    // A change of a sub-object (or of nothing in particular: null).
    virtual void GetChange(TObject* sender);
    // A one-line summary for property lists; empty here.
    virtual std::string GetSetStr() const;

protected:
    virtual void Change();
    // Stores `value` and reports the change when it differs.
    template <class T>
    void SetAndChange(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Change();
    }

private:
    bool updating_ = false;
};
