// Commands of the main window's menus, tool bar and pop-up menus that are
// not registration or listening: devices, Allert, views, settings, help,
// update and about.
#include "main/Monitormain.h"

#include "dialogs/FormAdd.h"
#include "dialogs/FormDevice.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormUpdater.h"
#include "dialogs/FormView.h"
#include "dialogs/Language.h"
#include "widgets/ListView.h"
#include "main/MainViewRules.h"
#include "windowing/Menus.h"
#include "recorders/RecorderStates.h"
#include "widgets/ToolBar.h"

void TMonitorMainForm::CreateCommands()
{
    // The Allert items follow the selected device whenever they show.
    for (const char* name : {"Edit1", "AllertMain"})
        MenuItem(name).OnPopup = [this] { AllertEnablingRule(); };
    if (auto* popup = Find<TPopupMenu>("PopupMenu2"))
        popup->OnPopup = [this] { AllertEnablingRule(); };
    ListView2.OnDblClick = [this] { OpenDeviceCommand(); };
}

void TMonitorMainForm::RunCommand(MainCommand command)
{
    switch (command) {
    case MainCommand::None:
        break;
    case MainCommand::NewDevice:
        NewDeviceCommand();
        break;
    case MainCommand::OpenDevice:
        OpenDeviceCommand();
        break;
    case MainCommand::RemoveDevice:
        RemoveDeviceCommand();
        break;
    case MainCommand::Exit:
        Close();
        break;
    case MainCommand::Monitor:
        MonitorCommand();
        break;
    case MainCommand::Stop:
        StopCommand();
        break;
    case MainCommand::RegisterSelected:
        sessions_.RegisterSelectedCommand(SelectedDevice());
        break;
    case MainCommand::RegisterAll:
        sessions_.RegisterAllCommand();
        break;
    case MainCommand::Allert:
        AllertCommand(true);
        break;
    case MainCommand::RemoveAllert:
        AllertCommand(false);
        break;
    case MainCommand::ViewDeviceList:
        ViewCommand(0);
        break;
    case MainCommand::ViewActiveList:
        ViewCommand(1);
        break;
    case MainCommand::ViewMonitorList:
        ViewCommand(2);
        break;
    case MainCommand::ToolBar:
        Toolbar2Click();
        break;
    case MainCommand::StatusBar:
        Statusbar2Click();
        break;
    case MainCommand::Settings:
        SettingsCommand();
        break;
    case MainCommand::LanguageAmerican:
        MenuLanguageClick(0);
        break;
    case MainCommand::LanguageEnglish:
        MenuLanguageClick(1);
        break;
    case MainCommand::LanguageDutch:
        MenuLanguageClick(4);
        break;
    case MainCommand::HelpContents:
        help_.ShowContents();
        break;
    case MainCommand::Help:
        Application().HelpCommand(Handle(), HELP_CONTEXT, 10);
        break;
    case MainCommand::Update:
        UpdateCommand();
        break;
    case MainCommand::MakerPage:
        help_.ShowMakerPage();
        break;
    case MainCommand::About:
        About1Click();
        break;
    case MainCommand::ReplayRecording:
        listening_.ReplayLastRecording();
        break;
    case MainCommand::RegisterSubmenu:
        DropDownSubmenu("RegisterMain");
        break;
    case MainCommand::AllertSubmenu:
        DropDownSubmenu("AllertMain");
        break;
    }
}

void TMonitorMainForm::SetRuleEnabled(EnableRule rule, bool enabled)
{
    for (const auto& [itemRule, item] : ruledItems_)
        if (itemRule == rule)
            item->SetEnabled(enabled);
    for (const ToolButtonEntry& entry : ToolButtonEntries())
        if (entry.name && entry.rule == rule)
            if (const int button = ToolBar1.FindButton(entry.name); button >= 0)
                ToolBar1.SetButtonEnabled(button, enabled);
}

void TMonitorMainForm::MonitorCommand()
{
    const int row = ListView1.SelectedRow();
    sessions_.MonitorCommand(row >= 0 ? static_cast<Recorder*>(ListView1.RowData(row)) : nullptr);
}

void TMonitorMainForm::StopCommand()
{
    sessions_.StopCommand();
}

void TMonitorMainForm::SetRegistrationCommandsEnabled(bool enabled)
{
    SetRuleEnabled(EnableRule::Registration, enabled);
}

void TMonitorMainForm::SetMonitorCommandsEnabled(bool enabled)
{
    SetRuleEnabled(EnableRule::Monitor, enabled);
}

Recorder* TMonitorMainForm::SelectedDevice() const
{
    const int row = ListView2.SelectedRow();
    return row < 0 ? nullptr : static_cast<Recorder*>(ListView2.RowData(row));
}

bool TMonitorMainForm::RegistrationCommandsEnabled() const
{
    const TMenuItem* item = Find<TMenuItem>("RegisterMain");
    return item && item->Enabled();
}

void TMonitorMainForm::NewDeviceCommand()
{
    if (!RegistrationCommandsEnabled()) {
        DisplayMessage(messages_.Text(73));
        return;
    }
    if (!dialogs_.add)
        return;
    dialogs_.add->ClearEntries();
    dialogs_.add->PrepareNewDevice(exeDir_, languageIndex_);
    dialogs_.add->ShowModal();
}

void TMonitorMainForm::OpenDeviceCommand()
{
    if (dialogs_.device)
        dialogs_.device->ApplyLanguage(exeDir_, languageIndex_);
    Recorder* selected = SelectedDevice();
    if (!selected) {
        DisplayMessage(messages_.Text(12));
        return;
    }
    editedRecord_ = selected;
    const bool registering = !RegistrationCommandsEnabled();
    if (selected->State < Active && !registering) {
        if (dialogs_.device)
            dialogs_.device->ShowModal();
        return;
    }
    if (selected->State > Allert)
        DisplayMessage(messages_.Text(10));
    if (registering)
        DisplayMessage(messages_.Text(11));
}

void TMonitorMainForm::UnlinkActiveEntryOf(const Recorder& entry)
{
    // The first call of that recorder; a listened one ends its session first.
    for (Recorder* active : activeList_) {
        if (active->IP != entry.IP)
            continue;
        if (active->State == Monitoring)
            StopCommand();
        activeList_.Unlink(active);
        return;
    }
}

void TMonitorMainForm::RemoveDeviceCommand()
{
    Recorder* selected = SelectedDevice();
    if (!selected) {
        DisplayMessage(messages_.Text(14));
        return;
    }
    if (selected->RecorderType != RecorderSingle) {
        if (!AskDenyOrConfirm(messages_.Text(75)))
            return;
        // Every channel of the recorder, from the end of the list.
        const std::string ip = selected->IP;
        for (std::size_t j = theList_.Count(); j-- > 0;) {
            Recorder& entry = theList_[j];
            if (entry.IP != ip)
                continue;
            if (entry.State > Allert)
                UnlinkActiveEntryOf(entry);
            theList_.Unlink(&entry);
        }
    } else {
        // The question goes by the state the entry is in; what is done, by the one it is in once
        // answered: a call may have come meanwhile.
        if (!AskDenyOrConfirm(messages_.Text(selected->State > Allert ? 72 : 74)))
            return;
        if (selected->State > Allert)
            UnlinkActiveEntryOf(*selected);
        theList_.Unlink(selected);
    }
    DrawList();
    DrawActiveList();
}

void TMonitorMainForm::AllertCommand(bool putOn)
{
    Recorder* selected = SelectedDevice();
    if (!selected) {
        DisplayMessage(messages_.Text(putOn ? 29 : 32));
        return;
    }
    const StateOutcome outcome = putOn ? PutOnAllert(*selected) : RemoveAllert(*selected);
    if (!outcome.messageKey.empty())
        DisplayMessage(messages_.Text(outcome.messageKey));
    SetRuleEnabled(EnableRule::Allert, true);
    SetRuleEnabled(EnableRule::RemoveAllert, true);
    DrawList();
    DrawActiveList();
}

void TMonitorMainForm::AllertEnablingRule()
{
    const AllertEnabling enabling = ::AllertEnablingRule(SelectedDevice());
    if (enabling.allert)
        SetRuleEnabled(EnableRule::Allert, *enabling.allert);
    if (enabling.removeAllert)
        SetRuleEnabled(EnableRule::RemoveAllert, *enabling.removeAllert);
}

void TMonitorMainForm::ViewCommand(int page)
{
    if (!dialogs_.view)
        return;
    dialogs_.view->SelectPage(page);
    TLanguage(exeDir_, languageIndex_).TranslateFormView(*dialogs_.view);
    dialogs_.view->ShowModal();
}

void TMonitorMainForm::SettingsCommand()
{
    if (listening_.Playing()) {
        DisplayMessage(messages_.Text(34));
        return;
    }
    if (!dialogs_.settings)
        return;
    TLanguage(exeDir_, languageIndex_).TranslateFormSettings(*dialogs_.settings);
    dialogs_.settings->ShowModal();
}

void TMonitorMainForm::UpdateCommand()
{
    StopCommand();
    TFormUpdater updater(this);
    // OK: new program files wait for the copier, which needs the program ended.
    if (updater.ShowModal() == mrOk)
        Close();
}

void TMonitorMainForm::DropDownSubmenu(const char* itemName)
{
    TMenuItem* item = Find<TMenuItem>(itemName);
    if (!item || !item->Submenu())
        return;
    if (item->OnPopup)
        item->OnPopup();
    // Below the click that pressed the tool button.
    const DWORD at = GetMessagePos();
    const UINT command =
        TrackPopupMenu(item->Submenu(), TPM_RETURNCMD | TPM_LEFTBUTTON | TPM_NONOTIFY,
                       static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at)), 0, Handle(), nullptr);
    if (command != 0)
        MainMenu1.Command(command);
}
