#pragma once

// What the add and edit recorder dialogs share: their recorder fields with
// labels, layout and settings, the type rules and the port check.

#include <string>

class TComboBox;
class TEdit;
class TForm;
class TLabel;
class TMaskEdit;
class TXKTSpinEdit;

// The recorder fields of both dialogs, top to bottom, each after its label.
struct RecorderFields {
    TLabel& LabelName;
    TEdit& EditName;
    TLabel& LabelIPNumber;
    TEdit& EditIP;
    TLabel& LabelPassWord;
    TMaskEdit& EditPass;
    TLabel& LabelPort;
    TMaskEdit& EditPort;
    TLabel& LabelType; // the control is named "Label4" in the add dialog
    TComboBox& ComboType;
    TLabel& ChannelL;
    TLabel& LinesL;
    TXKTSpinEdit& ChannelInp;
};

// What differs between the dialogs' fields.
struct RecorderFieldTexts {
    const char* nameCaption;
    const char* typeLabelName;
    const char* channelCaption;
    const char* linesCaption;
};

// Creates the fields on the dialog with their settings and help contexts:
// name and IP number at most 15 characters, then SetRecorderFieldRules.
RecorderFields AddRecorderFields(TForm& dialog, const RecorderFieldTexts& texts);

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
