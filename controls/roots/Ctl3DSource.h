#pragma once

// The 3-D look of the set's windowed controls: a control with ParentCtl3D
// takes its parent's Ctl3D, now and whenever the parent's changes, until
// its own is set. The custom controls and the scroll box each hold one.

#include <optional>

class TControl;
class TWinControl;

class IXKTCtl3DSource {
public:
    virtual bool Ctl3D() const = 0;

protected:
    ~IXKTCtl3DSource() = default;
};

// What a control with ParentCtl3D takes: its parent's Ctl3D, or true (the
// 3-D look windows have) for a parent without a setting of its own; none
// without a parent.
std::optional<bool> XKTParentCtl3D(const TControl& control);

// Ctl3D and ParentCtl3D of one windowed control (`owner`, which outlives it).
class TXKTCtl3D {
public:
    TXKTCtl3D(TWinControl& owner, bool parentCtl3D) : owner_(owner), parentCtl3D_(parentCtl3D) {}

    bool Value() const { return value_; }
    // Clears ParentCtl3D.
    void Set(bool value);
    bool FollowsParent() const { return parentCtl3D_; }
    void SetFollowsParent(bool value);
    // Takes the parent's value without telling anyone (before the owner's window is made).
    void TakeParentsQuietly();
    // The owner's cmParentCtl3DChanged: takes the parent's value while ParentCtl3D.
    void ParentChanged();

private:
    // Stores the value; a change tells the owner (cmCtl3DChanged), then its children.
    void Apply(bool value);

    TWinControl& owner_;
    bool value_ = true;
    bool parentCtl3D_;
};
