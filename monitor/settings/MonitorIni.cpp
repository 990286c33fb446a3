#include "settings/MonitorIni.h"

#include "streams/IniFile.h"
#include "recorders/RecorderStates.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

void LoadColumns(const IniDocument& ini, const char* section, int defaultCount, int defaultWidth,
                 std::vector<ListColumnLayout>& columns)
{
    if (!ini.SectionExists(section))
        return;
    const int count = ini.ReadInteger(section, "Count", defaultCount);
    // Only the list's own columns can take a width.
    const int existing = std::min(count, static_cast<int>(columns.size()));
    for (int j = 0; j < existing; ++j)
        columns[j].width = ini.ReadInteger(section, "WidthCol:" + std::to_string(j), defaultWidth);
}

void SaveColumns(IniDocument& ini, const char* section, const std::vector<ListColumnLayout>& columns)
{
    ini.WriteInteger(section, "Count", static_cast<int>(columns.size()));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        ini.WriteInteger(section, "Col:" + std::to_string(j), columns[j].tag);
        ini.WriteInteger(section, "WidthCol:" + std::to_string(j), columns[j].width);
    }
}

} // namespace

std::uint8_t RecorderTypeFromKeys(int recorderType, int typeIndex)
{
    if (recorderType != -1 || typeIndex == -1)
        return static_cast<std::uint8_t>(recorderType);
    if (typeIndex <= 2)
        return RecorderSingle;
    if (typeIndex == 3)
        return RecorderMulti;
    return RecorderISDN;
}

std::string UnreadablePasswordLine(const Recorder& entry)
{
    return entry.IP + "  The stored password of " + entry.Name +
           " cannot be read under this Windows account (Monitor.ini comes from another user or computer):"
           " enter it again in the edit dialog";
}

std::string UnsavedPasswordsMessage(const std::vector<std::string>& names, std::size_t named)
{
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < named; ++i)
        list += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > named)
        list += " and " + std::to_string(names.size() - named) + " more";
    return "The passwords of these recorders could not be protected and were not saved in Monitor.ini: " +
           list + ". Enter them again in the edit dialog.";
}

bool ReadStoredPassword(Recorder& entry, const PasswordProtector& protector)
{
    if (!entry.StoredPass.empty()) {
        if (auto pass = DecodeStoredPassword(entry.StoredPass, protector))
            entry.Pass = std::move(*pass);
        else
            entry.UnreadablePass = entry.StoredPass;
        entry.StoredPass.clear();
    }
    return !entry.PassUnknown();
}

std::vector<std::string> LoadMonitorIni(const IniDocument& ini, RecorderList& list, MonitorLayout& layout,
                                        const PasswordProtector& protector)
{
    std::vector<std::string> notes;
    if (ini.SectionExists("List")) {
        const std::string countText = ini.ReadString("List", "Count", "");
        int count = 0;
        const bool countValid = ParseIniInteger(countText, count) && count >= 0;
        const std::size_t first = list.Count();
        const Recorder* unreadableBefore = nullptr;
        // Protected passwords are read when first needed, but the first one
        // now: when it cannot be read the file comes from another account or
        // computer, and every recorder is checked for the pane.
        bool readAll = false;
        bool firstProtected = true;
        for (int i = 0; !countValid || i < count; ++i) {
            const std::string section = std::to_string(i);
            if (!ini.SectionExists(section))
                break;
            auto entry = std::make_unique<Recorder>();
            entry->Name = ini.ReadString(section, "Name", "ERROR");
            entry->IP = ini.ReadString(section, "IP", "ERROR");
            std::string storedPass = ini.ReadString(section, "Pass", "ERROR");
            if (IsProtectedPassword(storedPass)) {
                entry->StoredPass = std::move(storedPass);
                if (firstProtected || readAll)
                    readAll = !ReadStoredPassword(*entry, protector) || readAll;
                firstProtected = false;
            } else if (auto pass = DecodeStoredPassword(storedPass, protector)) {
                entry->Pass = std::move(*pass);
            } else {
                entry->UnreadablePass = std::move(storedPass);
            }
            entry->Port = ini.ReadInteger(section, "Port", 21);
            entry->RecorderType = RecorderTypeFromKeys(ini.ReadInteger(section, "RecorderType", -1),
                                                       ini.ReadInteger(section, "TypeIndex", -1));
            entry->iChannel = ini.ReadInteger(section, "iChannel", 0);
            if (entry->RecorderType == RecorderSingle)
                entry->iChannel = 0;
            entry->PrevState = ini.ReadInteger(section, "PrevState", 0);
            entry->RegDirect = ini.ReadBool(section, "RegDirect", false);
            entry->RegAllways = ini.ReadBool(section, "RegAllways", true);
            entry->State = Unregistered;
            const Recorder& added = list.Add(std::move(entry));
            // One line per recorder: its channels follow each other with one address.
            if (added.PassUnknown()) {
                if (!unreadableBefore || unreadableBefore->IP != added.IP)
                    notes.push_back(UnreadablePasswordLine(added));
                unreadableBefore = &added;
            }
        }
        const std::string loaded = std::to_string(list.Count() - first);
        if (!countValid)
            notes.insert(notes.begin(), "Monitor.ini: the recorder count \"" + countText +
                                            "\" of [List] is not valid; the " + loaded +
                                            " recorder sections from [0] on were loaded");
        else if (list.Count() - first < static_cast<std::size_t>(count))
            notes.insert(notes.begin(), "Monitor.ini: [List] counts " + std::to_string(count) +
                                            " recorders, but section [" + loaded + "] is missing; " + loaded +
                                            " were loaded");
    }
    if (ini.SectionExists("Tools")) {
        layout.statusBar = ini.ReadBool("Tools", "StatusBar", true);
        layout.toolBar = ini.ReadBool("Tools", "ToolBar", true);
        layout.toolBHeight = ini.ReadInteger("Tools", "ToolBHeight", 23);
    }
    if (ini.SectionExists("MainForm")) {
        const int left = ini.ReadInteger("MainForm", "Left", 100);
        const int width = ini.ReadInteger("MainForm", "Width", 600);
        const int top = ini.ReadInteger("MainForm", "Top", 100);
        const int height = ini.ReadInteger("MainForm", "Height", 400);
        layout.windowState = ini.ReadInteger("MainForm", "WindowState", 0);
        if (layout.windowState != 2) {
            layout.left = left;
            layout.width = width;
            layout.top = top;
            layout.height = height;
        }
        layout.panel1W = ini.ReadInteger("MainForm", "Panel1W", 180);
        layout.listView1H = ini.ReadInteger("MainForm", "ListView1H", 180);
    }
    LoadColumns(ini, "ListColumns", 4, 50, layout.deviceColumns);
    LoadColumns(ini, "ActiveColumns", 10, 25, layout.activeColumns);
    layout.language = ini.ReadInteger("MainForm", "Language", 0);
    return notes;
}

std::vector<std::string> SaveMonitorIni(IniDocument& ini, const RecorderList& list,
                                        const MonitorLayout& layout, const PasswordProtector& protector)
{
    std::vector<std::string> unprotected;
    // The stored form of each distinct password, made once: the channels of a
    // recorder share theirs. Nothing for a password that cannot be protected.
    std::unordered_map<std::string_view, std::optional<std::string>> storedForms;
    ini.WriteInteger("List", "Count", static_cast<int>(list.Count()));
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const Recorder& entry = list[i];
        const std::string section = std::to_string(i);
        ini.WriteString(section, "Name", entry.Name);
        ini.WriteString(section, "IP", entry.IP);
        const std::optional<std::string>* stored = nullptr;
        if (entry.StoredPass.empty() && !entry.PassUnknown()) {
            auto [form, added] = storedForms.try_emplace(entry.Pass);
            if (added)
                form->second = EncodeStoredPassword(entry.Pass, protector);
            stored = &form->second;
        }
        if (!entry.StoredPass.empty())
            ini.WriteString(section, "Pass", entry.StoredPass);
        else if (entry.PassUnknown())
            ini.WriteString(section, "Pass", entry.UnreadablePass);
        else if (*stored)
            ini.WriteString(section, "Pass", **stored);
        else {
            // The section may have held another entry's password: it goes.
            ini.DeleteKey(section, "Pass");
            unprotected.push_back(entry.Name);
        }
        ini.WriteInteger(section, "Port", entry.Port);
        ini.WriteInteger(section, "RecorderType", entry.RecorderType);
        ini.WriteInteger(section, "iChannel", entry.iChannel);
        ini.WriteBool(section, "RegDirect", entry.RegDirect);
        ini.WriteBool(section, "RegAllways", entry.RegAllways);
        ini.WriteInteger(section, "State", entry.State);
        ini.WriteInteger(section, "PrevState", SavedPrevState(entry.State));
    }
    SaveColumns(ini, "ListColumns", layout.deviceColumns);
    SaveColumns(ini, "ActiveColumns", layout.activeColumns);
    ini.WriteBool("Tools", "StatusBar", layout.statusBar);
    ini.WriteBool("Tools", "ToolBar", layout.toolBar);
    ini.WriteInteger("Tools", "ToolBHeight", layout.toolBHeight);
    ini.WriteInteger("MainForm", "Left", layout.left);
    ini.WriteInteger("MainForm", "Top", layout.top);
    ini.WriteInteger("MainForm", "Width", layout.width);
    ini.WriteInteger("MainForm", "Height", layout.height);
    ini.WriteInteger("MainForm", "WindowState", layout.windowState);
    ini.WriteInteger("MainForm", "Panel1W", layout.panel1W);
    ini.WriteInteger("MainForm", "ListView1H", layout.listView1H);
    ini.WriteInteger("MainForm", "Language", layout.language);
    return unprotected;
}
