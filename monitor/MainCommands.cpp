// Commands of the main window's menus, tool bar and pop-up menus that are
// not registration or listening: devices, Allert, views, settings, help,
// update and about.
#include "Monitormain.h"

#include "DialogShells.h"
#include "FormAdd.h"
#include "FormDevice.h"
#include "FormSettings.h"
#include "FormView.h"
#include "Language.h"
#include "ListView.h"
#include "MainViewRules.h"
#include "Menus.h"
#include "RecorderStates.h"
#include "ToolBar.h"

void TMonitorMainForm::CreateCommands()
{
    auto on = [this](const char* name, std::function<void()> action) {
        if (auto* item = Find<TMenuItem>(name))
            item->OnClick = std::move(action);
    };
    on("Newdevice1", [this] { NewDeviceCommand(); });
    on("Opendevice1", [this] { OpenDeviceCommand(); });
    on("Removedevice1", [this] { RemoveDeviceCommand(); });
    on("AllertMainSub", [this] { AllertCommand(true); });
    on("AllertPopSub", [this] { AllertCommand(true); });
    on("RemoveAllertMainSub", [this] { AllertCommand(false); });
    on("RemoveAllertPopSub", [this] { AllertCommand(false); });
    on("Decivelist1", [this] { ViewCommand(0); });
    on("Activelist1", [this] { ViewCommand(1); });
    on("Monitorlist1", [this] { ViewCommand(2); });
    on("MenuAudio", [this] { SettingsCommand(); });
    on("Contents1", [this] { help_.ShowContents(); });
    on("Help2", [this] { Application().HelpCommand(Handle(), HELP_CONTEXT, 10); });
    on("Tarnholm1", [this] { help_.ShowMakerPage(); });
    on("Update1", [this] { UpdateCommand(); });
    for (const char* name : {"Edit1", "AllertMain"})
        if (auto* item = Find<TMenuItem>(name))
            item->OnPopup = [this] { AllertEnablingRule(); };
    if (auto* popup = Find<TPopupMenu>("PopupMenu2"))
        popup->OnPopup = [this] { AllertEnablingRule(); };
    if (auto* devices = Find<TListView>("ListView2"))
        devices->OnDblClick = [this] { OpenDeviceCommand(); };
    if (auto* toolBar = Find<TToolBar>("ToolBar1")) {
        const std::pair<const char*, std::function<void()>> buttons[] = {
            {"ToolButton7", [this] { NewDeviceCommand(); }},
            {"ToolButton6", [this] { OpenDeviceCommand(); }},
            {"ToolButton4", [this] { RemoveDeviceCommand(); }},
            {"ToolButtonAllert", [this] { DropDownSubmenu("AllertMain"); }},
        };
        for (const auto& [name, action] : buttons)
            if (const int button = toolBar->FindButton(name); button >= 0)
                toolBar->SetButtonAction(button, action);
    }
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
    for (const char* name : {"Newdevice1", "RegisterMain", "RegisterselectedMainSub", "RegisterAllMainSub",
                             "RegisterselectedPop", "RegisterAllPop"})
        if (TMenuItem* item = Find<TMenuItem>(name))
            item->SetEnabled(enabled);
    for (int button : {ToolButtonNewDevice, ToolButtonRegister})
        if (button >= 0)
            ToolBar1.SetButtonEnabled(button, enabled);
}

void TMonitorMainForm::SetMonitorCommandsEnabled(bool enabled)
{
    if (ToolButtonMonitor >= 0)
        ToolBar1.SetButtonEnabled(ToolButtonMonitor, enabled);
    for (const char* name : {"Monitor1", "Monitor2"})
        if (TMenuItem* item = Find<TMenuItem>(name))
            item->SetEnabled(enabled);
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
        if (selected->State > Allert) {
            if (!AskDenyOrConfirm(messages_.Text(72)))
                return;
            UnlinkActiveEntryOf(*selected);
        } else if (!AskDenyOrConfirm(messages_.Text(74))) {
            return;
        }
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
    for (const char* name : {"AllertMainSub", "AllertPopSub", "RemoveAllertMainSub", "RemoveAllertPopSub"})
        if (auto* item = Find<TMenuItem>(name))
            item->SetEnabled(true);
    DrawList();
    DrawActiveList();
}

void TMonitorMainForm::AllertEnablingRule()
{
    const AllertEnabling enabling = ::AllertEnablingRule(SelectedDevice());
    auto set = [this](std::initializer_list<const char*> names, std::optional<bool> enabled) {
        if (!enabled)
            return;
        for (const char* name : names)
            if (auto* item = Find<TMenuItem>(name))
                item->SetEnabled(*enabled);
    };
    set({"AllertMainSub", "AllertPopSub"}, enabling.allert);
    set({"RemoveAllertMainSub", "RemoveAllertPopSub"}, enabling.removeAllert);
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
    const UINT command = TrackPopupMenu(item->Submenu(), TPM_RETURNCMD | TPM_LEFTBUTTON | TPM_NONOTIFY,
                                        static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at)), 0, Handle(),
                                        nullptr);
    if (command != 0)
        MainMenu1.Command(command);
}
