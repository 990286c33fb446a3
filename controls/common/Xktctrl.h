#pragma once

// Component procedures of the control set.

#include <string>
#include <string_view>

class TComponent;

// A name for a new component of class `baseName` ("TXKTTimerPool" gives
// XKTTimerPool1, ...): the class name without its leading 'T' and with the
// first number no component directly owned by `owner` bears as a name
// (case ignored); 1 without an owner.
std::string XKTUniqueName(std::string_view baseName, const TComponent* owner);
