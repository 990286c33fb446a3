#include "app/Xktinictrl.h"

#include "text/AnsiText.h"
#include "persistence/PropertyTable.h"
#include "persistence/StringList.h"
#include "app/Xktclass.h"
#include "common/Xktprocs_system.h"
#include "app/Xktinictrl_regIniFile.h"
#include "common/Xktstrings.h"
#include "common/Xktstrings_font.h"
#include "app/Xktsysin.h"

#include "support/Exceptions.h"
#include "text/Format.h"
#include "text/NumberText.h"

#include <algorithm>
#include <filesystem>

namespace {

bool Blank(const std::string& text)
{
    return text.find_first_not_of(" \t") == std::string::npos;
}

std::string ProgramPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return ToAnsi(std::wstring_view(path, length));
}

void Fill(TStringList& list, const std::vector<std::string>& lines)
{
    list.Clear();
    for (const std::string& line : lines)
        list.Add(line);
}

} // namespace

void TXKTIniCtrl::PublishProperties(TPropertyTable& table)
{
    table.Property("About", &TXKTIniCtrl::About, &TXKTIniCtrl::SetAbout);
    table.Property("AlphaCounter", &TXKTIniCtrl::AlphaCounter, &TXKTIniCtrl::SetAlphaCounter).Default = 0;
    table.Property("Common", &TXKTIniCtrl::Common, &TXKTIniCtrl::SetCommon).Default = 1;
    table.Property("IniFile", &TXKTIniCtrl::IniFile, &TXKTIniCtrl::SetIniFile);
    table
        .Enumeration("IniPrefix", &TXKTIniCtrl::IniPrefix, &TXKTIniCtrl::SetIniPrefix,
                     {"ppWindows", "ppSystem", "ppProgram", "ppFixed"})
        .Default = 0;
    table.Property("MaxEntries", &TXKTIniCtrl::MaxEntries, &TXKTIniCtrl::SetMaxEntries).Default = 16;
    table.Property("NetUser", &TXKTIniCtrl::NetUser, &TXKTIniCtrl::SetNetUser).Default = 0;
    table.Property("User", &TXKTIniCtrl::User, &TXKTIniCtrl::SetUser);
    table.Property("RegPath", &TXKTIniCtrl::RegPath, &TXKTIniCtrl::SetRegPath);
    table
        .Enumeration(
            "RegRoot", &TXKTIniCtrl::RegRoot, &TXKTIniCtrl::SetRegRoot,
            {"rpClassesRoot", "rpCurrentUser", "rpLocalMachine", "rpUsers", "rpCurrentConfig", "rpDynData"})
        .Default = 1;
    table
        .Enumeration("Target", &TXKTIniCtrl::Target, &TXKTIniCtrl::SetTarget,
                     {"itIniFile", "itRegistry", "itAuto"})
        .Default = 2;
    table.Property("EncKey", &TXKTIniCtrl::EncKey, &TXKTIniCtrl::SetEncKey).Default = 31529;
    table.Property("Encoded", &TXKTIniCtrl::Encoded, &TXKTIniCtrl::SetEncoded).Default = 0;
}

HKEY XKTGetRootKey(TXKTRegRootKey root)
{
    switch (root) {
    case TXKTRegRootKey::rpClassesRoot:
        return HKEY_CLASSES_ROOT;
    case TXKTRegRootKey::rpCurrentUser:
        return HKEY_CURRENT_USER;
    case TXKTRegRootKey::rpLocalMachine:
        return HKEY_LOCAL_MACHINE;
    case TXKTRegRootKey::rpUsers:
        return HKEY_USERS;
    case TXKTRegRootKey::rpCurrentConfig:
        return HKEY_CURRENT_CONFIG;
    case TXKTRegRootKey::rpDynData:
        return HKEY_DYN_DATA;
    }
    return nullptr;
}

TXKTIniCtrl::TXKTIniCtrl(TComponent* owner, std::string name) : TXKTCustomComponent(owner, std::move(name)) {}

void TXKTIniCtrl::SetAlphaCounter(bool value)
{
    if (alphaCounter_ == value)
        return;
    alphaCounter_ = value;
    maxEntries_ = XKTIniAlphaCap(maxEntries_);
}

void TXKTIniCtrl::SetIniFile(const std::string& value)
{
    iniFile_ = XKTIniFileName(value);
}

void TXKTIniCtrl::SetMaxEntries(std::uint8_t value)
{
    maxEntries_ = XKTIniSetMaxEntries(maxEntries_, value, alphaCounter_);
}

void TXKTIniCtrl::SetNetUser(bool value)
{
    if (value && !naming_.NetUser)
        naming_.User = GetNetUserName();
    naming_.NetUser = value;
}

std::string TXKTIniCtrl::GetIniName()
{
    if (iniFile_.empty())
        iniFile_ = std::filesystem::path(ProgramPath()).replace_extension(".INI").string();
    if (iniPrefix_ == TXKTPathPrefix::ppFixed)
        return iniFile_;
    return XKTCreatePathPrefix(iniPrefix_, true) + std::filesystem::path(iniFile_).filename().string();
}

std::string TXKTIniCtrl::GetRegPath() const
{
    if (Blank(regPath_))
        return XKTApplication().GetDefaultRegPath();
    return XKTSlashAdd(regPath_);
}

std::string TXKTIniCtrl::GetSectionName(const std::string& section)
{
    return naming_.SectionName(section, UsesRegistry(), GetNetUserName());
}

std::string TXKTIniCtrl::GetNetUserName() const
{
    const std::string name = XKTSIUserName();
    return name.empty() ? "(Unknown)" : name;
}

void TXKTIniCtrl::SetSection(const std::string& section)
{
    if (!Blank(section))
        GetSectionName(section);
}

std::unique_ptr<TXKTIniStore> TXKTIniCtrl::Open(bool write)
{
    if (UsesRegistry())
        return std::make_unique<TXKTRegIniFile>(XKTGetRootKey(regRoot_), !write, GetRegPath());
    return std::make_unique<TXKTIniFileStore>(GetIniName());
}

std::string TXKTIniCtrl::Scramble(const std::string& text) const
{
    return encoded_ ? XKTIniStoredScramble(XKTEncode(text, encKey_)) : text;
}

std::string TXKTIniCtrl::Unscramble(const std::string& stored) const
{
    return encoded_ ? XKTDecode(XKTIniLoadedScramble(stored), encKey_) : stored;
}

void TXKTIniCtrl::DeleteKey(const std::string& section, const std::string& ident)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    store->DeleteKey(name, ident);
    store->UpdateFile();
}

void TXKTIniCtrl::EraseSection(const std::string& section)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    store->EraseSection(name);
    store->UpdateFile();
}

void TXKTIniCtrl::ReadSection(const std::string& section, TStringList& list)
{
    const std::string name = GetSectionName(section);
    Fill(list, Open(false)->ReadSection(name));
}

void TXKTIniCtrl::ReadSections(TStringList& list)
{
    Fill(list, Open(false)->ReadSections());
}

void TXKTIniCtrl::ReadSectionValues(const std::string& section, TStringList& list)
{
    const std::string name = GetSectionName(section);
    Fill(list, Open(false)->ReadSectionValues(name));
}

bool TXKTIniCtrl::ReadBool(const std::string& section, const std::string& ident, bool def)
{
    const std::string name = GetSectionName(section);
    return Open(false)->ReadBool(name, ident, def);
}

int TXKTIniCtrl::ReadInteger(const std::string& section, const std::string& ident, int def)
{
    const std::string name = GetSectionName(section);
    return Open(false)->ReadInteger(name, ident, def);
}

std::string TXKTIniCtrl::ReadString(const std::string& section, const std::string& ident,
                                    const std::string& def)
{
    const std::string name = GetSectionName(section);
    return Unscramble(Open(false)->ReadString(name, ident, Scramble(def)));
}

double TXKTIniCtrl::ReadFloat(const std::string& section, const std::string& ident, double def)
{
    return StrToFloat(ReadString(section, ident, FloatToStr(def)));
}

TDateTime TXKTIniCtrl::ReadDate(const std::string& section, const std::string& ident, TDateTime def)
{
    return StrToDate(ReadString(section, ident, DateToStr(def)));
}

TDateTime TXKTIniCtrl::ReadDateTime(const std::string& section, const std::string& ident, TDateTime def)
{
    return StrToDateTime(ReadString(section, ident, DateTimeToStr(def)));
}

TDateTime TXKTIniCtrl::ReadTime(const std::string& section, const std::string& ident, TDateTime def)
{
    return StrToTime(ReadString(section, ident, TimeToStr(def)));
}

TColor TXKTIniCtrl::ReadColor(const std::string& section, const std::string& ident, TColor def)
{
    const std::string text = ReadString(section, ident, ColorToString(def));
    const auto color = StringToColor(text);
    if (!color)
        throw EConvertError(Format(RtlText::InvalidInteger, {text}));
    return *color;
}

bool TXKTIniCtrl::ReadFont(const std::string& section, const std::string& ident, TFont& font)
{
    const std::string text = ReadString(section, ident, "");
    if (text.empty())
        return false;
    XKTStringToFont(text, font);
    return true;
}

TPoint TXKTIniCtrl::ReadPoint(const std::string& section, const std::string& ident, const TPoint& def)
{
    return XKTStringToPoint(ReadString(section, ident, XKTPointToString(def)));
}

TRect TXKTIniCtrl::ReadRect(const std::string& section, const std::string& ident, const TRect& def)
{
    return XKTStringToRect(ReadString(section, ident, XKTRectToString(def)));
}

void TXKTIniCtrl::ReadStrings(const std::string& section, const std::string& ident, TStringList& list)
{
    ReadStringsExt(section, ident, list, maxEntries_);
}

void TXKTIniCtrl::ReadStringsExt(const std::string& section, const std::string& ident, TStringList& list,
                                 int count)
{
    const std::string name = GetSectionName(section);
    auto store = Open(false);
    list.Clear();
    for (int index = 0; index < count; ++index) {
        const std::string value = Unscramble(store->ReadString(name, ident + GetCounterIdent(index), ""));
        if (value.empty())
            break;
        list.Add(value);
    }
}

void TXKTIniCtrl::ReadColorList(const std::string& section, TStringList& list)
{
    Fill(list, Open(false)->ReadSectionValues(section));
}

void TXKTIniCtrl::ReadObject(const std::string& section, TObject& object)
{
    const std::string name = GetSectionName(section);
    XKTLoadObjectProperties(*Open(false), name, object);
}

void TXKTIniCtrl::WriteBool(const std::string& section, const std::string& ident, bool value)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    store->WriteBool(name, ident, value);
    store->UpdateFile();
}

void TXKTIniCtrl::WriteInteger(const std::string& section, const std::string& ident, int value)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    store->WriteInteger(name, ident, value);
    store->UpdateFile();
}

void TXKTIniCtrl::WriteString(const std::string& section, const std::string& ident, const std::string& value)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    store->WriteString(name, ident, Scramble(value));
    store->UpdateFile();
}

void TXKTIniCtrl::WriteFloat(const std::string& section, const std::string& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

void TXKTIniCtrl::WriteDate(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, DateToStr(value));
}

void TXKTIniCtrl::WriteDateTime(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, DateTimeToStr(value));
}

void TXKTIniCtrl::WriteTime(const std::string& section, const std::string& ident, TDateTime value)
{
    WriteString(section, ident, TimeToStr(value));
}

void TXKTIniCtrl::WriteColor(const std::string& section, const std::string& ident, TColor value)
{
    WriteString(section, ident, ColorToString(value));
}

void TXKTIniCtrl::WriteFont(const std::string& section, const std::string& ident, TFont& font)
{
    WriteString(section, ident, XKTFontToString(font));
}

void TXKTIniCtrl::WritePoint(const std::string& section, const std::string& ident, const TPoint& value)
{
    WriteString(section, ident, XKTPointToString(value));
}

void TXKTIniCtrl::WriteRect(const std::string& section, const std::string& ident, const TRect& value)
{
    WriteString(section, ident, XKTRectToString(value));
}

void TXKTIniCtrl::WriteStrings(const std::string& section, const std::string& ident, const TStringList& list)
{
    WriteStringsExt(section, ident, list, maxEntries_);
}

void TXKTIniCtrl::WriteStringsExt(const std::string& section, const std::string& ident,
                                  const TStringList& list, int count)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    store->EraseSection(name);
    const int last = std::min(list.Count(), count);
    for (int index = 0; index < last; ++index)
        store->WriteString(name, ident + GetCounterIdent(index), Scramble(list[index]));
    store->UpdateFile();
}

void TXKTIniCtrl::WriteColorList(const std::string& section, const TStringList& list)
{
    std::vector<std::string> lines;
    for (int index = 0; index < list.Count(); ++index)
        lines.push_back(list[index]);
    auto store = Open(true);
    for (const auto& [name, value] : XKTIniColorListEntries(lines))
        store->WriteString(section, name, value);
    store->UpdateFile();
}

void TXKTIniCtrl::WriteObject(const std::string& section, const TObject& object)
{
    const std::string name = GetSectionName(section);
    auto store = Open(true);
    XKTSaveObjectProperties(*store, name, object);
    store->UpdateFile();
}
