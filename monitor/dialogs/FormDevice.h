#pragma once

// TFormDevice: the edit-recorder dialog. Changes one entry of `TheList`
// (one channel) in place: the entry the main window's Open device chose.

#include "windowing/Form.h"
#include "lang/LanguageTables.h"
#include "dialogs/RecorderDialogFields.h"

#include <cstdint>
#include <string>

class TButton;
class TCheckBox;
class MainWindowPort;
struct Recorder;

class TFormDevice : public TForm, public RecorderFields {
public:
    explicit TFormDevice(MainWindowPort& main);

    // Translates the dialog.
    void ApplyLanguage(const std::string& folder, std::int32_t languageIndex);

    void ButtonOKClick();
    void ButtonCancelClick();
    void ComboTypeChange();

    // Message texts DV10..DV17 of the last translation (built-in English at first).
    MessageTexts Messages{"DV", 10, 17};

    TCheckBox& RegAllways;
    TButton& ButtonOK;
    TButton& ButtonCancel;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;

private:
    void FillFields(const Recorder& entry);

    MainWindowPort& main_;
};
