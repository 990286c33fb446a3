#pragma once

// The 3-D look of the set's windowed controls: a control with ParentCtl3D
// takes its parent's Ctl3D, now and whenever the parent's changes, until
// its own is set. The custom controls and the scroll box each hold one.

#include <optional>

class TControl;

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
