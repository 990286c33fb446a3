#pragma once

// TFormAdd: the add-recorder dialog. Takes one recorder's name, IP number,
// password, port, type and channel count and appends one entry per channel
// to the main window's `TheList`, registering the first channel at once
// when "Register directly" is checked.

#include "Form.h"
#include "LanguageTables.h"
#include "RecorderDialogFields.h"

#include <cstdint>
#include <functional>
#include <string>

class TButton;
class TCheckBox;
class TMonitorMainForm;
struct Recorder;

class TFormAdd : public TForm, public RecorderFields {
public:
    explicit TFormAdd(TMonitorMainForm* owner);

    // Empties the name, IP, password and port fields and checks both boxes.
    void ClearEntries();
    // Translates the dialog, sets `AddDialogOpen`, selects the single-line
    // type with port 21 and applies the type rules.
    void PrepareNewDevice(const std::string& folder, std::int32_t languageIndex);

    void ButtonAddClick();
    void ButtonCancelClick();
    void ComboTypeChange();

    // Registers the new recorder's first channel, and tells whether the
    // registration session is still connected: the main window's
    // registration session unless replaced.
    std::function<void(Recorder&)> RegisterEntry;
    std::function<bool()> RegistrationConnected;

    // Message texts AD10..AD19 of the last translation (built-in English at first).
    MessageTexts Messages{"AD", 10, 19};

    TCheckBox& RegDirect;
    TCheckBox& RegAllways;
    TButton& ButtonAdd;
    TButton& ButtonCancel;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    // The six commands that start a registration.
    void SetRegisterCommandsEnabled(bool enabled);
    void SetRegistrationPanel(const std::string& text);

    TMonitorMainForm& main_;
};
