#pragma once

// MainMenuTable: the items of the main window's menus and tool bar, each
// with its name, caption, help context, shortcut, command and enable rule.
// The window builds its menus and buttons from it and switches the items of
// a rule on and off together.

#include "windowing/Menus.h"

#include <span>

// What an item or button runs.
enum class MainCommand {
    None,
    NewDevice,
    OpenDevice,
    RemoveDevice,
    Exit,
    Monitor,
    Stop,
    RegisterSelected,
    RegisterAll,
    Allert,
    RemoveAllert,
    ViewDeviceList,
    ViewActiveList,
    ViewMonitorList,
    ToolBar,
    StatusBar,
    Settings,
    LanguageAmerican,
    LanguageEnglish,
    LanguageDutch,
    HelpContents,
    Help,
    Update,
    MakerPage,
    About,
    ReplayRecording,
    // A tool button's drop-down: the submenu of Register, of Allert.
    RegisterSubmenu,
    AllertSubmenu,
};

// Which state switches an item on and off.
enum class EnableRule {
    Always,       // enabled from the start; nothing switches it
    Registration, // off while a registration runs
    Monitor,      // on while a call is listed and no listening is requested
    Allert,       // by the selected device's state (Allert)
    RemoveAllert, // by the selected device's state (Remove Allert)
};

// The menus of the window.
enum class MenuOf { Main, Calls, Devices };

struct MenuEntry {
    MenuOf menu;
    const char* parent; // name of the parent item; null for the menu's top level
    const char* name;   // "-" as caption makes a separator
    const char* caption;
    int helpContext;
    MainCommand command;
    EnableRule rule;
    TShortCut shortCut;
};

struct ToolButtonEntry {
    const char* name; // null for a separator
    const char* caption;
    int image;
    MainCommand command;
    EnableRule rule;
    bool dropDown;
    bool startsRow; // a separator that may start the second row
};

// In the order the menus show them; parents come before their items.
std::span<const MenuEntry> MainMenuEntries();
// In the order of the bar.
std::span<const ToolButtonEntry> ToolButtonEntries();
