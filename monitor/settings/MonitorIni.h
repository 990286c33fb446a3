#pragma once

// "Monitor.ini": the recorder list and the main window's layout.
//
//   [List]            Count=2
//   [0] .. [Count-1]  Name, IP, Pass, Port, RecorderType, iChannel,
//                     RegDirect, RegAllways, State, PrevState
//   [ListColumns]     Count, Col:j, WidthCol:j   (device list)
//   [ActiveColumns]   Count, Col:j, WidthCol:j   (active list)
//   [Tools]           StatusBar, ToolBar, ToolBHeight
//   [MainForm]        Left, Top, Width, Height, WindowState, Panel1W,
//                     ListView1H, Language

#include "recorders/RecorderList.h"
#include "settings/StoredPassword.h"

#include <vector>

class IniDocument;

struct ListColumnLayout {
    int width = 0;
    int tag = 0; // written as `Col:j`, never read back
};

// What the file keeps of the main window. The loader changes only what the
// file holds, so the caller fills it with the window's designed values first.
struct MonitorLayout {
    bool statusBar = true;
    bool toolBar = true;
    int toolBHeight = 23;
    int left = 100;
    int top = 100;
    int width = 600;
    int height = 400;
    int windowState = 0; // 0 normal, 1 minimised, 2 maximised
    int panel1W = 180;
    int listView1H = 180;
    std::vector<ListColumnLayout> deviceColumns; // the device list's columns
    std::vector<ListColumnLayout> activeColumns; // the active list's columns
    int language = 0;
};

// Loads the recorders of sections [0] to [Count-1], ending at the first
// missing section; with a `Count` that is no number of entries, every section
// from [0] on up to the first missing one. Returns the lines the monitor pane
// shows about what was found: a damaged `Count`, and recorders whose stored
// password this account cannot read. Protected passwords are left for
// ReadStoredPassword, but the first is read at once; when it cannot be, the
// file comes from another account or computer and every one is read.
std::vector<std::string> LoadMonitorIni(const IniDocument& ini, RecorderList& list, MonitorLayout& layout,
                                        const PasswordProtector& protector);

// Unprotects the entry's stored password if it is not read yet (the
// system's protection takes a while a call, so a long list is not read at
// start-up). False when the password is unknown: this account cannot read it.
bool ReadStoredPassword(Recorder& entry, const PasswordProtector& protector);

// The pane line for an entry whose stored password cannot be read here.
std::string UnreadablePasswordLine(const Recorder& entry);

// What the user is told of the entries whose passwords were not saved: their
// names, the first `named` of them and the number of the others.
std::string UnsavedPasswordsMessage(const std::vector<std::string>& names,
                                    std::size_t named = static_cast<std::size_t>(-1));

// What the user is told of a file that is there but cannot be read: at the start its list is
// not loaded, and then not saved at the close; at the close the list is not saved.
inline constexpr char kMonitorIniUnreadableAtStart[] =
    "Monitor.ini could not be read (another program may hold it): the recorder list is empty and will not "
    "be saved when the monitor closes";
inline constexpr char kMonitorIniNotSaved[] = "Monitor.ini was not saved: it could not be read at the start";
inline constexpr char kMonitorIniUnreadableAtClose[] =
    "Monitor.ini could not be read (another program may hold it): the recorder list was not saved";

// Writes every key, section by section, leaving everything else in the file.
// An entry whose stored password could not be read writes it back unchanged.
// Returns the names of entries whose password could not be protected; they are
// written without a `Pass` key.
std::vector<std::string> SaveMonitorIni(IniDocument& ini, const RecorderList& list,
                                        const MonitorLayout& layout, const PasswordProtector& protector);

// The recorder type from the stored `RecorderType` and the older `TypeIndex`.
std::uint8_t RecorderTypeFromKeys(int recorderType, int typeIndex);
