#pragma once

// TXKTIniCtrl: the settings component. Reads and writes named settings in
// an INI file or in the registry (itAuto: the registry) behind one set of
// operations: values, colours, fonts, points, rectangles, numbered lists,
// name=value lists and the published properties of objects; with Encoded,
// string values are scrambled with EncKey. Every operation opens the store,
// works and closes it again; only the remembered section lives on.

#include "text/DateTime.h"
#include "common/Xktcustomcomponent.h"
#include "app/Xktinictrl_names.h"
#include "app/IniStore.h"
#include "common/Xktprocs.h"

#include "graphics/Colors.h"
#include "support/Geometry.h"
#include "support/WinHandles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFont;
class TStringList;

enum class TXKTRegRootKey : std::uint8_t {
    rpClassesRoot,
    rpCurrentUser,
    rpLocalMachine,
    rpUsers,
    rpCurrentConfig,
    rpDynData
};
enum class TXKTIniTarget : std::uint8_t { itIniFile, itRegistry, itAuto };
// How a component keeps its settings through a settings component.
enum class TXKTIniUse : std::uint8_t { ioUseLink, ioUseGlobal, ioNone };

class TXKTIniCtrl;
using TXKTIniCtrlEvent =
    std::function<void(TObject& sender, TXKTIniCtrl& iniCtrl, const std::string& section)>;

// The root key of `root`; null for any other value.
HKEY XKTGetRootKey(TXKTRegRootKey root);

class TXKTIniCtrl : public TXKTCustomComponent {
    CLASSLIB_CLASS_PUBLISHED(TXKTIniCtrl, TXKTCustomComponent)
public:
    explicit TXKTIniCtrl(TComponent* owner = nullptr, std::string name = {});

    bool AlphaCounter() const { return alphaCounter_; }
    void SetAlphaCounter(bool value);
    bool Common() const { return naming_.Common; }
    void SetCommon(bool value) { naming_.Common = value; }
    const std::string& IniFile() const { return iniFile_; }
    void SetIniFile(const std::string& value);
    TXKTPathPrefix IniPrefix() const { return iniPrefix_; }
    void SetIniPrefix(TXKTPathPrefix value) { iniPrefix_ = value; }
    std::uint8_t MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(std::uint8_t value);
    bool NetUser() const { return naming_.NetUser; }
    void SetNetUser(bool value);
    const std::string& User() const { return naming_.User; }
    void SetUser(const std::string& value) { naming_.User = value; }
    const std::string& RegPath() const { return regPath_; }
    void SetRegPath(const std::string& value) { regPath_ = value; }
    TXKTRegRootKey RegRoot() const { return regRoot_; }
    void SetRegRoot(TXKTRegRootKey value) { regRoot_ = value; }
    TXKTIniTarget Target() const { return target_; }
    void SetTarget(TXKTIniTarget value) { target_ = value; }
    std::uint16_t EncKey() const { return encKey_; }
    void SetEncKey(std::uint16_t value) { encKey_ = value; }
    bool Encoded() const { return encoded_; }
    void SetEncoded(bool value) { encoded_ = value; }

    // Registry for itRegistry and itAuto.
    bool UsesRegistry() const { return target_ != TXKTIniTarget::itIniFile; }
    std::string GetIniName();
    std::string GetRegPath() const;
    std::string GetSectionName(const std::string& section);
    std::string GetCounterIdent(int index) const { return XKTIniCounterIdent(index, alphaCounter_); }
    std::string GetNetUserName() const;
    // Makes the derived name of `section` the remembered one.
    void SetSection(const std::string& section);

    void DeleteKey(const std::string& section, const std::string& ident);
    void EraseSection(const std::string& section);
    void ReadSection(const std::string& section, TStringList& list);
    void ReadSections(TStringList& list);
    void ReadSectionValues(const std::string& section, TStringList& list);

    bool ReadBool(const std::string& section, const std::string& ident, bool def);
    int ReadInteger(const std::string& section, const std::string& ident, int def);
    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def);
    double ReadFloat(const std::string& section, const std::string& ident, double def);
    TDateTime ReadDate(const std::string& section, const std::string& ident, TDateTime def);
    TDateTime ReadDateTime(const std::string& section, const std::string& ident, TDateTime def);
    TDateTime ReadTime(const std::string& section, const std::string& ident, TDateTime def);
    TColor ReadColor(const std::string& section, const std::string& ident, TColor def);
    bool ReadFont(const std::string& section, const std::string& ident, TFont& font);
    TPoint ReadPoint(const std::string& section, const std::string& ident, const TPoint& def);
    TRect ReadRect(const std::string& section, const std::string& ident, const TRect& def);
    void ReadStrings(const std::string& section, const std::string& ident, TStringList& list);
    void ReadStringsExt(const std::string& section, const std::string& ident, TStringList& list, int count);
    void ReadColorList(const std::string& section, TStringList& list);
    void ReadObject(const std::string& section, TObject& object);

    void WriteBool(const std::string& section, const std::string& ident, bool value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    void WriteFloat(const std::string& section, const std::string& ident, double value);
    void WriteDate(const std::string& section, const std::string& ident, TDateTime value);
    void WriteDateTime(const std::string& section, const std::string& ident, TDateTime value);
    void WriteTime(const std::string& section, const std::string& ident, TDateTime value);
    void WriteColor(const std::string& section, const std::string& ident, TColor value);
    void WriteFont(const std::string& section, const std::string& ident, TFont& font);
    void WritePoint(const std::string& section, const std::string& ident, const TPoint& value);
    void WriteRect(const std::string& section, const std::string& ident, const TRect& value);
    void WriteStrings(const std::string& section, const std::string& ident, const TStringList& list);
    void WriteStringsExt(const std::string& section, const std::string& ident, const TStringList& list,
                         int count);
    void WriteColorList(const std::string& section, const TStringList& list);
    void WriteObject(const std::string& section, const TObject& object);

private:
    // The effective store, opened for reading or for writing.
    std::unique_ptr<TXKTIniStore> Open(bool write);
    // Scrambled and put in its stored form, or back.
    std::string Scramble(const std::string& text) const;
    std::string Unscramble(const std::string& stored) const;

    bool alphaCounter_ = false;
    std::string iniFile_;
    TXKTPathPrefix iniPrefix_ = TXKTPathPrefix::ppWindows;
    std::uint8_t maxEntries_ = 16;
    std::string regPath_;
    TXKTRegRootKey regRoot_ = TXKTRegRootKey::rpCurrentUser;
    TXKTIniTarget target_ = TXKTIniTarget::itAuto;
    std::uint16_t encKey_ = 31529;
    bool encoded_ = false;
    TXKTIniNaming naming_;
};
