#include "main/MainMenuTable.h"

#include "windows/ToolImages.h"

namespace {

using C = MainCommand;
using R = EnableRule;

const MenuEntry kMenuEntries[] = {
    {MenuOf::Main, nullptr, "File1", "&File", 110, C::None, R::Always, {}},
    {MenuOf::Main, "File1", "Newdevice1", "&New device", 20, C::NewDevice, R::Registration, {}},
    {MenuOf::Main, "File1", "Opendevice1", "Open device", 30, C::OpenDevice, R::Always, {}},
    {MenuOf::Main, "File1", "Removedevice1", "&Remove device", 70, C::RemoveDevice, R::Always, {}},
    {MenuOf::Main, "File1", "N1", "-", 0, C::None, R::Always, {}},
    {MenuOf::Main, "File1", "Exit1", "E&xit", 350, C::Exit, R::Always, {}},
    {MenuOf::Main, nullptr, "Edit1", "&Edit", 120, C::None, R::Always, {}},
    {MenuOf::Main, "Edit1", "Monitor1", "&Monitor", 220, C::Monitor, R::Monitor, {}},
    {MenuOf::Main, "Edit1", "Stop2", "&Stop", 430, C::Stop, R::Always, {}},
    {MenuOf::Main, "Edit1", "RegisterMain", "&Register", 1, C::None, R::Registration, {}},
    {MenuOf::Main,
     "RegisterMain",
     "RegisterselectedMainSub",
     "Register &Selected",
     0,
     C::RegisterSelected,
     R::Registration,
     {}},
    {MenuOf::Main,
     "RegisterMain",
     "RegisterAllMainSub",
     "Register &All",
     0,
     C::RegisterAll,
     R::Registration,
     {}},
    {MenuOf::Main, "Edit1", "AllertMain", "&Allert", 400, C::None, R::Always, {}},
    {MenuOf::Main, "AllertMain", "AllertMainSub", "&Allert", 0, C::Allert, R::Allert, {}},
    {MenuOf::Main,
     "AllertMain",
     "RemoveAllertMainSub",
     "&Remove Allert",
     0,
     C::RemoveAllert,
     R::RemoveAllert,
     {}},
    {MenuOf::Main, nullptr, "View1", "&View", 130, C::None, R::Always, {}},
    {MenuOf::Main, "View1", "Decivelist1", "Device list", 320, C::ViewDeviceList, R::Always, {}},
    {MenuOf::Main, "View1", "Activelist1", "Active list", 390, C::ViewActiveList, R::Always, {}},
    {MenuOf::Main, "View1", "Monitorlist1", "Monitor list", 300, C::ViewMonitorList, R::Always, {}},
    {MenuOf::Main, "View1", "N2", "-", 0, C::None, R::Always, {}},
    {MenuOf::Main, "View1", "Toolbar2", "Toolbar", 440, C::ToolBar, R::Always, {}},
    {MenuOf::Main, "View1", "Statusbar2", "Statusbar", 290, C::StatusBar, R::Always, {}},
    {MenuOf::Main, nullptr, "Settings1", "&Settings", 330, C::None, R::Always, {}},
    {MenuOf::Main, "Settings1", "MenuAudio", "Ftp / Audio", 310, C::Settings, R::Always, {}},
    {MenuOf::Main, "Settings1", "MenuLanguage", "Language", 420, C::None, R::Always, {}},
    {MenuOf::Main, "MenuLanguage", "MenuAmerican", "American", 0, C::LanguageAmerican, R::Always, {}},
    {MenuOf::Main, "MenuLanguage", "MenuEnglish", "English", 0, C::LanguageEnglish, R::Always, {}},
    {MenuOf::Main, "MenuLanguage", "MenuDutch", "Nederlands", 0, C::LanguageDutch, R::Always, {}},
    {MenuOf::Main, nullptr, "Help1", "&Help", 160, C::None, R::Always, {}},
    {MenuOf::Main, "Help1", "Contents1", "Contents", 0, C::HelpContents, R::Always, {}},
    {MenuOf::Main, "Help1", "Help2", "Help", 360, C::Help, R::Always, {}},
    {MenuOf::Main, "Help1", "Update1", "Update", 0, C::Update, R::Always, {}},
    {MenuOf::Main, "Help1", "Tarnholm1", "Tarnholm", 370, C::MakerPage, R::Always, {}},
    {MenuOf::Main, "Help1", "About1", "About", 380, C::About, R::Always, {}},
    {MenuOf::Main, nullptr, "Debug1", "Debug", 0, C::None, R::Always, {}},
    {MenuOf::Main, "Debug1", "Simulate1", "Play last recording again", 0, C::ReplayRecording, R::Always,
     TShortCut{VK_F8, true}},
    // Pop-up menu of the active list, the status bar and the pane.
    {MenuOf::Calls, nullptr, "Monitor2", "&Monitor", 0, C::Monitor, R::Monitor, {}},
    {MenuOf::Calls, nullptr, "Stop1", "&Stop", 0, C::Stop, R::Always, {}},
    // Pop-up menu of the device list.
    {MenuOf::Devices, nullptr, "Allert2", "Allert", 0, C::None, R::Always, {}},
    {MenuOf::Devices, "Allert2", "AllertPopSub", "&Allert", 0, C::Allert, R::Allert, {}},
    {MenuOf::Devices,
     "Allert2",
     "RemoveAllertPopSub",
     "&Remove Allert",
     0,
     C::RemoveAllert,
     R::RemoveAllert,
     {}},
    {MenuOf::Devices,
     nullptr,
     "RegisterselectedPop",
     "Register &Selected",
     0,
     C::RegisterSelected,
     R::Registration,
     {}},
    {MenuOf::Devices, nullptr, "RegisterAllPop", "Register &All", 0, C::RegisterAll, R::Registration, {}},
};

// Two rows: the device commands, then registration and listening.
const ToolButtonEntry kToolButtons[] = {
    {"ToolButton7", "New device", kNewDeviceImage, C::NewDevice, R::Registration, false, false},
    {"ToolButton6", "Open device", kOpenDeviceImage, C::OpenDevice, R::Always, false, false},
    {"ToolButton4", "Remove device", kRemoveDeviceImage, C::RemoveDevice, R::Always, false, false},
    {nullptr, nullptr, -1, C::None, R::Always, false, true},
    {"ToolButtonRegister", "Register", kRegisterImage, C::RegisterSubmenu, R::Registration, true, false},
    {"ToolButtonAllert", "Allert", kAllertImage, C::AllertSubmenu, R::Always, true, false},
    {nullptr, nullptr, -1, C::None, R::Always, false, false},
    {"ToolButtonMonitor", "Monitor", kMonitorImage, C::Monitor, R::Monitor, false, false},
    {"ToolButtonStop", "Stop", kStopImage, C::Stop, R::Always, false, false},
};

} // namespace

std::span<const MenuEntry> MainMenuEntries()
{
    return kMenuEntries;
}

std::span<const ToolButtonEntry> ToolButtonEntries()
{
    return kToolButtons;
}
