#include "lang/LanguageTables.h"

#include "streams/IniFile.h"

#include <algorithm>
#include <array>

namespace {

using enum LanguageTarget;

const std::array<const char*, 7> kFileNames = {"Lng_US.lng", "Lng_UK.lng", "Lng_DE.lng", "Lng_FR.lng",
                                               "Lng_NL.lng", "Lng_IT.lng", "Lng_ES.lng"};

// Section `Strings`: every message key and its built-in text, exactly as the
// windows show them (blanks at either end included).
const BuiltInMessageText kMessages[] = {
    {"MMF10", "Cannot change Device properties when Device active"},
    {"MMF11", "Cannot change Device properties when FTP active"},
    {"MMF12", "No device selected"},
    {"MMF13", "Cannot remove device when active"},
    {"MMF14", "No device selected"},
    {"MMF15", "No device selected"},
    {"MMF16", "Got a Hangup but dont know the state: "},
    {"MMF17", "Got an UDP but dont know the state: "},
    {"MMF18", "No Device in Active List selected"},
    {"MMF19", "Cannot start monitoring when settings are being made"},
    {"MMF20", "Cannot start monitoring when settings are being made"},
    {"MMF21", "Cannot start monitoring when settings are being made"},
    {"MMF22", "Cannot start monitoring when settings are being made"},
    {"MMF23", "Cannot start monitoring when settings are being made"},
    {"MMF24", "bMessageShow"},
    {"MMF25", "FTP not ready"},
    {"MMF26", "Cannot put device on Allert when not registered"},
    {"MMF27", "Device already on Allert"},
    {"MMF28", "Device already on Allert"},
    {"MMF29", "No device selected"},
    {"MMF30", "Cannot Remove Allert when not on Allert"},
    {"MMF31", "Cannot Remove Allert when not on Allert"},
    {"MMF32", "No device selected"},
    {"MMF33", "No device selected"},
    {"MMF34", "Cannot change settings when playing"},
    {"MMF35", "LastRecording"},
    {"MMF36", " Registration Succeeded"},
    {"MMF37", " Registration Failed"},
    {"MMF38", "  Error: "},
    {"MMF39", "Cannot Register while monitoring"},
    {"MMF40", " Registration disconnected"},
    {"MMF41", " Registration connected"},
    {"MMF42", "  Reg<<: "},
    {"MMF43", "  HangUp"},
    {"MMF44", "  Active"},
    {"MMF45", "Monitor "},
    {"MMF46", "  Acknowledge"},
    {"MMF47", "Cannot Monitor while registering"},
    {"MMF48", "  Monitoring started"},
    {"MMF49", "  Monitor disconnected"},
    {"MMF50", "  miliseconds delay"},
    {"MMF51", "Buffer queued "},
    {"MMF52", "FTPClient Exception: "},
    {"MMF53", "  Monitoring stopped"},
    {"MMF54", "  Monitoring stopped"},
    {"MMF55", " Active Devices "},
    {"MMF56", " Devices"},
    {"MMF57", "Registering "},
    {"MMF58", "Monitoring"},
    {"MMF59", " Device Active"},
    {"MMF60", " Device"},
    {"MMF61", "Monitor connection could not be established"},
    {"MMF62", " Recieved: "},
    {"MMF63", " Bytes"},
    {"MMF64", "  Mon<<: "},
    {"MMF65", "Monitor connected"},
    {"MMF66", "User not known"},
    {"MMF67", "Port not known"},
    {"MMF68", "Password not known"},
    {"MMF69", "Register"},
    {"MMF70", "Retry"},
    {"MMF71", "Registration aborted"},
    {"MMF72", "Device is Active, do you really want to remove the device ?"},
    {"MMF73", "Cannot add new device when registering"},
    {"MMF74", "Are you sure you want to remove this device ?"},
    {"MMF75", "Removing the device will remove all the device's channels, do you want to proceed ?"},
    {"AD10", "No entry for Name"},
    {"AD11", "No entry for IP Number"},
    {"AD12", "No entry for Password"},
    {"AD13", "No entry for Port"},
    {"AD14", "No Type selected"},
    {"AD15", "A device with that Name already exists"},
    {"AD16", "A device with that IP Number already exists"},
    {"AD17", "Registering "},
    {"AD18", ""},
    {"AD19", ""},
    {"DV10", "No entry for Name"},
    {"DV11", "No entry for IP Number"},
    {"DV12", "No entry for Password"},
    {"DV13", "No entry for Port"},
    {"DV14", "No Type selected"},
    {"DV15", "name already exists"},
    {"DV16", "IP already exists"},
    {"DV17", "Cannot change device when active"},
    {"VW10", "The view settings were not saved: MonSettings.ini could not be read"},
    {"SM10", "Cannot change settings when playing"},
    {"SM11", "The FTP and audio settings were not saved: MonSettings.ini could not be read"},
};

const char* const kMainHints[] = {"ToolButton7",        "ToolButton6",      "ToolButton4",
                                  "ToolButtonRegister", "ToolButtonAllert", "ToolButtonMonitor",
                                  "ToolButtonStop",     "ListView2",        "ListView1"};

const char* const kMainMenus[] = {"File1",
                                  "Edit1",
                                  "View1",
                                  "Settings1",
                                  "Help1",
                                  "Newdevice1",
                                  "Opendevice1",
                                  "Removedevice1",
                                  "Exit1",
                                  "Monitor1",
                                  "Stop2",
                                  "RegisterMain",
                                  "RegisterselectedMainSub",
                                  "RegisterAllMainSub",
                                  "AllertMain",
                                  "AllertMainSub",
                                  "RemoveAllertMainSub",
                                  "Decivelist1",
                                  "Activelist1",
                                  "Monitorlist1",
                                  "Toolbar2",
                                  "Statusbar2",
                                  "MenuAudio",
                                  "MenuLanguage",
                                  "Help2",
                                  "Tarnholm1",
                                  "About1",
                                  "Allert2",
                                  "AllertPopSub",
                                  "RemoveAllertPopSub",
                                  "RegisterselectedPop",
                                  "RegisterAllPop",
                                  "Monitor2",
                                  "Stop1"};

struct ColumnKey {
    const char* key;
    const char* list;
    int column;
};
// Column titles, keyed by the view dialog's check box of that column.
const ColumnKey kMainColumns[] = {{"ViewNameCheckBox", "ListView2", 1}, {"ViewIPCheckBox", "ListView2", 2},
                                  {"CallActiveBox", "ListView1", 1},    {"NameActiveBox", "ListView1", 2},
                                  {"IPActiveBox", "ListView1", 3},      {"TimeActiveBox", "ListView1", 6},
                                  {"DateActiveBox", "ListView1", 7},    {"TelNumActiveBox", "ListView1", 8},
                                  {"CardActiveBox", "ListView1", 9},    {"LocNumActiveBox", "ListView1", 10},
                                  {"ConNumActiveBox", "ListView1", 11}};

const char* const kViewCaptions[] = {"ShowColHeadList",
                                     "ViewDeviceListChB",
                                     "GroupBox2",
                                     "ViewStateCheckBox",
                                     "ViewNameCheckBox",
                                     "ViewIPCheckBox",
                                     "ViewRegStartCheckBox",
                                     "OKBtn",
                                     "CancelBtn",
                                     "ShowColHeadActiveList",
                                     "GroupBox1",
                                     "StateActiveBox",
                                     "CallActiveBox",
                                     "NameActiveBox",
                                     "IPActiveBox",
                                     "InOutActiveBox",
                                     "IDActiveBox",
                                     "TimeActiveBox",
                                     "DateActiveBox",
                                     "TelNumActiveBox",
                                     "CardActiveBox",
                                     "LocNumActiveBox",
                                     "ConNumActiveBox",
                                     "ViewMonitorListChB",
                                     "RadioGroup1",
                                     "FTPViewNo",
                                     "FTPViewBasic",
                                     "FTPViewAll"};
const char* const kViewPages[] = {"PageControl1->Pages[0]", "PageControl1->Pages[1]",
                                  "PageControl1->Pages[2]"};

const char* const kAddCaptions[] = {"LabelName", "LabelIPNumber", "LabelPassWord", "LabelPort",   "Label4",
                                    "RegDirect", "RegAllways",    "ButtonAdd",     "ButtonCancel"};
const char* const kDeviceCaptions[] = {"LabelName", "LabelIPNumber", "LabelPassWord", "LabelPort",
                                       "LabelType", "RegAllways",    "ButtonOK",      "ButtonCancel"};
const char* const kSettingsCaptions[] = {
    "Label2", "LabelFTPTimeout", "LogFTPtoFile", "Label3", "LabelAudioBufferSize", "LabelBufferSizeSetting",
    "Label1", "OKBtn",           "CancelBtn"};

// The number of a message key: "MMF26" -> 26.
int MessageNumber(std::string_view key)
{
    const std::size_t digits = key.find_first_of("0123456789");
    int number = 0;
    for (char c : key.substr(digits))
        number = number * 10 + (c - '0');
    return number;
}

void AddCaptions(std::vector<LanguageKey>& keys, const char* section, std::span<const char* const> names,
                 LanguageTarget target)
{
    for (const char* name : names)
        keys.push_back({section, name, target, name, -1});
}

void AddMessages(std::vector<LanguageKey>& keys, std::string_view prefix)
{
    for (const BuiltInMessageText& message : kMessages) {
        const std::string_view key = message.key;
        if (key.substr(0, key.find_first_of("0123456789")) == prefix)
            keys.push_back({"Strings", message.key, Message, nullptr, MessageNumber(key)});
    }
}

std::vector<LanguageKey> BuildMainForm()
{
    std::vector<LanguageKey> keys;
    keys.push_back({"Monitor", "MainForm", FormCaption, nullptr, -1});
    AddCaptions(keys, "Hint", kMainHints, Hint);
    AddCaptions(keys, "Menu", kMainMenus, MenuCaption);
    for (const ColumnKey& column : kMainColumns)
        keys.push_back({"View", column.key, ColumnTitle, column.list, column.column});
    AddMessages(keys, "MMF");
    return keys;
}

std::vector<LanguageKey> BuildFormView()
{
    std::vector<LanguageKey> keys;
    AddCaptions(keys, "View", kViewCaptions, Caption);
    for (int page = 0; page < 3; ++page)
        keys.push_back({"View", kViewPages[page], PageCaption, "PageControl1", page});
    keys.push_back({"View", "FormView", FormCaption, nullptr, -1});
    AddMessages(keys, "VW");
    return keys;
}

std::vector<LanguageKey> BuildFormAdd()
{
    std::vector<LanguageKey> keys;
    AddCaptions(keys, "FormAdd", kAddCaptions, Caption);
    keys.push_back({"FormAdd", "FormAdd", FormCaption, nullptr, -1});
    AddMessages(keys, "AD");
    return keys;
}

std::vector<LanguageKey> BuildFormDevice()
{
    std::vector<LanguageKey> keys;
    keys.push_back({"FormDevice", "FormDevice", FormCaption, nullptr, -1});
    AddCaptions(keys, "FormDevice", kDeviceCaptions, Caption);
    AddMessages(keys, "DV");
    return keys;
}

std::vector<LanguageKey> BuildFormSettings()
{
    std::vector<LanguageKey> keys;
    keys.push_back({"FormSettings", "FormSettings", FormCaption, nullptr, -1});
    AddCaptions(keys, "FormSettings", kSettingsCaptions, Caption);
    AddMessages(keys, "SM");
    return keys;
}

const LanguageKey kAboutBox[] = {{"AboutBox", "AboutBox", FormCaption, nullptr, -1}};

} // namespace

std::string LanguageFileName(int languageIndex)
{
    if (languageIndex < 0 || languageIndex >= static_cast<int>(kFileNames.size()))
        return "LNG_US.INI";
    return kFileNames[languageIndex];
}

std::string LanguageFilePath(const std::string& folder, int languageIndex)
{
    return folder + "\\" + LanguageFileName(languageIndex);
}

std::span<const LanguageKey> MainFormLanguageKeys()
{
    static const std::vector<LanguageKey> keys = BuildMainForm();
    return keys;
}

std::span<const LanguageKey> FormViewLanguageKeys()
{
    static const std::vector<LanguageKey> keys = BuildFormView();
    return keys;
}

std::span<const LanguageKey> FormAddLanguageKeys()
{
    static const std::vector<LanguageKey> keys = BuildFormAdd();
    return keys;
}

std::span<const LanguageKey> FormDeviceLanguageKeys()
{
    static const std::vector<LanguageKey> keys = BuildFormDevice();
    return keys;
}

std::span<const LanguageKey> FormSettingsLanguageKeys()
{
    static const std::vector<LanguageKey> keys = BuildFormSettings();
    return keys;
}

std::span<const LanguageKey> AboutBoxLanguageKeys()
{
    return kAboutBox;
}

std::span<const BuiltInMessageText> BuiltInMessages()
{
    return kMessages;
}

std::string_view BuiltInMessage(std::string_view key)
{
    const auto found = std::find_if(std::begin(kMessages), std::end(kMessages),
                                    [key](const BuiltInMessageText& message) { return key == message.key; });
    return found == std::end(kMessages) ? std::string_view() : std::string_view(found->text);
}

std::string ReadLanguageText(const IniDocument& file, const LanguageKey& entry)
{
    const std::string_view fallback =
        entry.target == Message ? BuiltInMessage(entry.key) : std::string_view();
    return file.ReadString(entry.section, entry.key, fallback);
}

MessageTexts::MessageTexts(std::string prefix, int first, int last)
    : prefix_(std::move(prefix)), first_(first), texts_(static_cast<std::size_t>(last - first + 1))
{
    for (int number = first; number <= last; ++number)
        texts_[static_cast<std::size_t>(number - first)] =
            std::string(BuiltInMessage(prefix_ + std::to_string(number)));
}

const std::string& MessageTexts::Text(int number) const
{
    static const std::string kNone;
    if (number < first_ || number > Last())
        return kNone;
    return texts_[static_cast<std::size_t>(number - first_)];
}

const std::string& MessageTexts::Text(std::string_view key) const
{
    static const std::string kNone;
    const std::size_t digits = key.find_first_of("0123456789");
    if (digits == std::string_view::npos || key.substr(0, digits) != prefix_ ||
        key.find_first_not_of("0123456789", digits) != std::string_view::npos)
        return kNone;
    return Text(MessageNumber(key));
}

void MessageTexts::SetText(int number, std::string text)
{
    if (number >= first_ && number <= Last())
        texts_[static_cast<std::size_t>(number - first_)] = std::move(text);
}
