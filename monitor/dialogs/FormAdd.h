#pragma once

// TFormAdd: the add-recorder dialog. Takes one recorder's name, IP number,
// password, port, type and channel count and appends one entry per channel
// to the main window's recorder list, registering the first channel at once
// when "Register directly" is checked.

#include "windowing/Form.h"
#include "lang/LanguageTables.h"
#include "dialogs/RecorderDialogFields.h"

#include <cstdint>
#include <functional>
#include <string>

class TButton;
class TCheckBox;
class MainWindowPort;
struct Recorder;

class TFormAdd : public TForm, public RecorderFields {
public:
    explicit TFormAdd(MainWindowPort& main);

    // Empties the name, IP, password and port fields and checks both boxes.
    void ClearEntries();
    // Translates the dialog, tells the main window it is open, selects the
    // single-line type with port 21 and applies the type rules.
    void PrepareNewDevice(const std::string& folder, std::int32_t languageIndex);

    void ButtonAddClick();
    void ButtonCancelClick();
    void ComboTypeChange();

    // Registers the new recorder's first channel: the main window's
    // registration session unless replaced.
    std::function<void(Recorder&)> RegisterEntry;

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
    MainWindowPort& main_;
};
