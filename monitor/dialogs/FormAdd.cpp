#include "dialogs/FormAdd.h"

#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "widgets/Label.h"
#include "dialogs/Language.h"
#include "widgets/MaskEdit.h"
#include "dialogs/MainWindowPort.h"
#include "dialogs/RecorderDialogFields.h"
#include "recorders/RecorderList.h"
#include "edit/Xktstdca.h"

TFormAdd::TFormAdd(MainWindowPort& main)
    : TForm(&main.Window(), "FormAdd", DialogParams(L"TFormAdd", "Add new device", 300, 310)),
      RecorderFields(AddRecorderFields(*this, {"Name     ", "Label4", "Channels", "Lines"})),
      RegDirect(AddControl<TCheckBox>(*this, "RegDirect", "  Register directly", 12, 184, 260)),
      RegAllways(AddControl<TCheckBox>(*this, "RegAllways", "  Always register at startup", 12, 206, 260)),
      ButtonAdd(AddControl<TButton>(*this, "ButtonAdd", "Add", 60, 240)),
      ButtonCancel(AddControl<TButton>(*this, "ButtonCancel", "Cancel", 160, 240)), main_(main)
{
    SetHelpContext(20);
    RegDirect.SetChecked(true);
    RegAllways.SetChecked(true);
    for (auto [control, context] : {std::pair<TWinControl*, int>{&RegDirect, 500},
                                    {&RegAllways, 510},
                                    {&ButtonAdd, 520},
                                    {&ButtonCancel, 530}})
        control->SetHelpContext(context);
    ComboType.OnChange = [this] { ComboTypeChange(); };
    ButtonAdd.OnClick = [this] { ButtonAddClick(); };
    ButtonAdd.SetDefault(true);
    SetDefaultButton(&ButtonAdd);
    ButtonCancel.OnClick = [this] { ButtonCancelClick(); };
    SetCancelButton(&ButtonCancel);
    RegisterEntry = [this](Recorder& entry) { main_.Register(entry); };
}

void TFormAdd::ClearEntries()
{
    EditName.SetText("");
    EditIP.SetText("");
    EditPass.SetText("");
    EditPort.SetText("");
    RegDirect.SetChecked(true);
    RegAllways.SetChecked(true);
}

void TFormAdd::PrepareNewDevice(const std::string& folder, std::int32_t languageIndex)
{
    TLanguage(folder, languageIndex).TranslateFormAdd(*this);
    main_.DialogShown(MonitorDialog::Add, true);
    ComboType.SetItemIndex(RecorderSingle);
    EditPort.SetText("21");
    ComboTypeChange();
}

void TFormAdd::ComboTypeChange()
{
    // The count of a new recorder starts at its channel limit.
    ChannelInp.SetValue(ApplyChannelRules(ComboType.ItemIndex(), ChannelL, LinesL, ChannelInp));
}

void TFormAdd::FormShow()
{
    SetFocus(EditName.Handle());
}

void TFormAdd::FormClose()
{
    main_.DialogShown(MonitorDialog::Add, false);
    main_.DrawLists();
}

void TFormAdd::ButtonAddClick()
{
    // 1. Every empty field is named, one message after the other.
    const std::pair<bool, int> empties[] = {{EditName.Text().empty(), 10},
                                            {EditIP.Text().empty(), 11},
                                            {EditPass.Text().empty(), 12},
                                            {!ValidPort(EditPort.Text()), 13},
                                            {ComboType.ItemIndex() < 0, 14}};
    for (auto [empty, message] : empties)
        if (empty)
            main_.DisplayMessage(Messages.Text(message));
    if (!ValidPort(EditPort.Text()))
        EditPort.SetText("");

    // 2. Names and IP numbers already in the list.
    for (const Recorder* entry : main_.Recorders()) {
        if (EditName.Text() == entry->Name) {
            main_.DisplayMessage(Messages.Text(15));
            EditName.SetText("");
            SetFocus(EditName.Handle());
        }
        if (EditIP.Text() == entry->IP) {
            main_.DisplayMessage(Messages.Text(16));
            EditIP.SetText("");
            SetFocus(EditIP.Handle());
        }
    }

    // 3. Anything missing keeps the dialog open.
    if (EditName.Text().empty() || EditIP.Text().empty() || EditPass.Text().empty() ||
        EditPort.Text().empty() || ComboType.ItemIndex() < 0)
        return;

    // 4. One entry per channel. The fields are taken once: the first
    // channel's registration runs other code (Cancel empties the fields).
    const std::string name = EditName.Text();
    const std::string ip = EditIP.Text();
    const std::string password = EditPass.Text();
    const std::int32_t port = std::stoi(EditPort.Text());
    const auto type = static_cast<std::uint8_t>(ComboType.ItemIndex());
    const bool regDirect = RegDirect.Checked();
    const bool regAllways = RegAllways.Checked();
    bool firstRegistered = false;
    for (std::int32_t i = 1; i <= ChannelInp.Value(); ++i) {
        Recorder& entry = main_.Recorders().Add();
        entry.Name = name + "(" + std::to_string(i) + ")";
        entry.IP = ip;
        entry.User = "[PVJD]";
        entry.Pass = password;
        entry.Port = port;
        entry.RecorderType = type;
        entry.iChannel = type == RecorderSingle ? 0 : i;
        entry.RegDirect = regDirect;
        entry.RegAllways = regAllways;
        if (i > 1 && firstRegistered) {
            entry.State = Registered;
            entry.PrevState = Unregistered;
        }
        if (i == 1 && regDirect) {
            main_.RegistrationStarting(Messages.Text(17));
            if (RegisterEntry)
                RegisterEntry(entry);
            firstRegistered = entry.State >= Registered;
        }
    }

    // 5. Done: the dialog closes.
    SetModalResult(mrOk);
    Hide();

    // 6. A registration still under way keeps its panel and commands.
    main_.NewEntriesAdded();
}

void TFormAdd::ButtonCancelClick()
{
    // The main window's Stop command, with all its effects: it also aborts
    // a registration that Add started and that is still connecting.
    main_.StopCommand();
    Hide();
    ClearEntries();
    SetModalResult(mrCancel);
}
