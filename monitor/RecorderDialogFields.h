#pragma once

// What the add and edit recorder dialogs share: the settings of their
// password, port, type and channel fields, the type rules and the port check.

#include <string>

class TComboBox;
class TLabel;
class TMaskEdit;
class TXKTSpinEdit;

// Password shown as "*", port mask "99999;0; ", the three recorder types,
// channel field 1..30 holding 1.
void SetRecorderFieldRules(TMaskEdit& password, TMaskEdit& port, TComboBox& type, TXKTSpinEdit& channel);

// The type rules: which label names the channel field, whether it is
// enabled, and its maximum. Returns the type's channel limit (1, 8 or 30;
// 1 for no type). A maximum of 1 is refused by the field, which then keeps
// its previous maximum; it is disabled instead.
int ApplyChannelRules(int type, TLabel& channelLabel, TLabel& linesLabel, TXKTSpinEdit& channel);

// A port the recorders can listen on: 1 to 65535 in decimal digits.
bool ValidPort(const std::string& text);
