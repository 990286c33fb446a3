#pragma once

// Failures shared by the set's controls.

class TComponent;

// Raises Exception: `component` already has a dock label or button attached
// (`other`); only one is allowed per control.
[[noreturn]] void XKTRaiseDockError(const TComponent& component, const TComponent& other);
