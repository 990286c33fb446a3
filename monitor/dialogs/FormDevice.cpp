#include "dialogs/FormDevice.h"

#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "dialogs/Language.h"
#include "widgets/MaskEdit.h"
#include "dialogs/MainWindowPort.h"
#include "recorders/Recorder.h"
#include "dialogs/RecorderDialogFields.h"
#include "edit/Xktstdca.h"

#include <algorithm>

TFormDevice::TFormDevice(MainWindowPort& main)
    : TForm(&main.Window(), "FormDevice", DialogParams(L"TFormDevice", "Open device", 300, 290)),
      RecorderFields(AddRecorderFields(*this, {"Name", "LabelType", "Channel", "Line"})),
      RegAllways(AddControl<TCheckBox>(*this, "RegAllways", "Always register at startup", 12, 184, 260)),
      ButtonOK(AddControl<TButton>(*this, "ButtonOK", "OK", 60, 220)),
      ButtonCancel(AddControl<TButton>(*this, "ButtonCancel", "Cancel", 160, 220)), main_(main)
{
    SetHelpContext(30);
    for (auto [control, context] :
         {std::pair<TWinControl*, int>{&RegAllways, 510}, {&ButtonOK, 540}, {&ButtonCancel, 530}})
        control->SetHelpContext(context);
    ComboType.OnChange = [this] { ComboTypeChange(); };
    ButtonOK.OnClick = [this] { ButtonOKClick(); };
    ButtonOK.SetDefault(true);
    SetDefaultButton(&ButtonOK);
    ButtonCancel.OnClick = [this] { ButtonCancelClick(); };
    SetCancelButton(&ButtonCancel);
}

void TFormDevice::ApplyLanguage(const std::string& folder, std::int32_t languageIndex)
{
    TLanguage(folder, languageIndex).TranslateFormDevice(*this);
}

void TFormDevice::ComboTypeChange()
{
    // The channel number of the entry stays; only the limits follow the type.
    ApplyChannelRules(ComboType.ItemIndex(), ChannelL, LinesL, ChannelInp);
}

void TFormDevice::FormShow()
{
    main_.DialogShown(MonitorDialog::Device, true);
}

void TFormDevice::FillFields(const Recorder& entry)
{
    EditName.SetText(entry.Name);
    EditIP.SetText(entry.IP);
    EditPass.SetText(entry.Pass);
    EditPort.SetText(std::to_string(entry.Port));
    ComboType.SetItemIndex(entry.RecorderType);
    ComboTypeChange();
    ChannelInp.SetValue(entry.iChannel);
    RegAllways.SetChecked(entry.RegAllways);
}

void TFormDevice::FormActivate()
{
    if (!Visible())
        return;
    if (const Recorder* entry = main_.EditedEntry()) {
        FillFields(*entry);
        return;
    }
    Hide();
    SetModalResult(mrCancel);
    main_.DisplayMessage("No device selected");
}

void TFormDevice::ButtonOKClick()
{
    Recorder* entry = main_.EditedRecord();
    if (!entry)
        return;
    // 1. A call started since the dialog opened.
    if (entry->State >= Active) {
        main_.DisplayMessage(Messages.Text(17));
        Hide();
        SetModalResult(mrOk);
        SetFocus(main_.Window().Handle());
        return;
    }
    // 2. Empty fields get their stored values back.
    bool missing = false;
    const auto refill = [&](TEdit& field, int message, const std::string& stored, bool empty) {
        if (!empty)
            return;
        missing = true;
        main_.DisplayMessage(Messages.Text(message));
        field.SetText(stored);
        SetFocus(field.Handle());
    };
    refill(EditName, 10, entry->Name, EditName.Text().empty());
    refill(EditIP, 11, entry->IP, EditIP.Text().empty());
    refill(EditPass, 12, entry->Pass, EditPass.Text().empty());
    refill(EditPort, 13, std::to_string(entry->Port), !ValidPort(EditPort.Text()));
    // 3. The dialog stays open.
    if (missing)
        return;
    // 4. Into the entry.
    entry->IP = EditIP.Text();
    entry->Name = EditName.Text();
    entry->Pass = EditPass.Text();
    entry->StoredPass.clear();
    entry->Port = std::stoi(EditPort.Text());
    entry->RecorderType = static_cast<std::uint8_t>(std::max(ComboType.ItemIndex(), 0));
    entry->iChannel = entry->RecorderType == RecorderSingle ? 0 : ChannelInp.Value();
    entry->RegAllways = RegAllways.Checked();
    Hide();
    SetModalResult(mrOk);
}

void TFormDevice::ButtonCancelClick()
{
    Hide();
    SetModalResult(mrCancel);
}

void TFormDevice::FormClose()
{
    main_.DialogShown(MonitorDialog::Device, false);
    main_.DrawLists();
}
