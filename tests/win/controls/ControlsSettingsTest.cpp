// The settings component over an INI file in a temp folder and over a test
// key under the current user (both removed afterwards).

#include "text/AnsiText.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "graphics/GraphicsObjects.h"
#include "persistence/PropertyTable.h"
#include "streams/Registry.h"
#include "persistence/StringList.h"
#include "parts/Xktbevel.h"
#include "app/ControlSetStartup.h"
#include "app/Xktinictrl.h"
#include "edit/Xktmemo.h"
#include "meters/Xktprogress.h"
#include "labels/Xktsimplelabel.h"
#include "panels/Xktsimplepanel.h"
#include "buttons/Xktspeedbutton.h"
#include "edit/Xktstdca.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// One key and one folder per process: ctest runs the tests of this file side by side.
const std::string kTestKey = "Software\\SonveloTests\\Settings" + std::to_string(GetCurrentProcessId());

// Gives each test an empty folder and an absent registry key, and leaves the test to build its own
// component. Values are written through TXKTIniCtrl, then checked by reading them back through it,
// or past it with IniText and RegistryKey where the stored form matters. Tests that cover both
// stores call UseIni first and SetTarget afterwards, because UseIni itself selects the INI file.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("ControlsSettingsTest" + std::to_string(GetCurrentProcessId()));
        // Process ids get reused, so a run that was cut short can have left a folder and key of
        // the same name. Both are cleared before the test writes anything; an absent folder or key
        // is no error at this point.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        RegDeleteTreeW(HKEY_CURRENT_USER, ToWide(kTestKey).c_str());
    }
    // Runs after the test body has returned, so the components local to it are already destroyed
    // when the folder and key go.
    void TearDown() override
    {
        std::filesystem::remove_all(folder_);
        RegDeleteTreeW(HKEY_CURRENT_USER, ToWide(kTestKey).c_str());
        // The parent key is shared by test processes running side by side. RegDeleteKeyW refuses a
        // key that still has subkeys, so the call fails harmlessly while another process has its
        // own key there, and the last one to finish removes the parent.
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\SonveloTests");
    }

    // A component on the INI file Test.ini of the temp folder.
    void UseIni(TXKTIniCtrl& ini)
    {
        ini.SetTarget(TXKTIniTarget::itIniFile);
        ini.SetIniPrefix(TXKTPathPrefix::ppFixed);
        // The full path is passed, so the component writes the very file that IniText opens.
        ini.SetIniFile((folder_ / "Test.ini").string());
    }
    std::string IniText() const
    {
        // Binary mode keeps the carriage returns. Text mode would turn "\r\n" into "\n" and the
        // exact comparisons of the file content would fail.
        std::ifstream in(folder_ / "Test.ini", std::ios::binary);
        // A file that was never written gives an empty string, not an error.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Set in SetUp; both the component's file and IniText are resolved against it.
    std::filesystem::path folder_;
};

TEST_F(SettingsTest, RegistryStoreKeepsSectionsAsSubkeysAndRootAtThePath)
{
    TXKTIniCtrl ini;
    ASSERT_EQ(ini.EncKey(), 31529);
    // The target stays on automatic throughout this test: setting a registry path is enough to
    // send the writes to the registry, as the direct key reads below show.
    ASSERT_EQ(ini.Target(), TXKTIniTarget::itAuto);
    ini.SetRegPath(kTestKey);
    // The path comes back with a trailing backslash although it was set without one.
    EXPECT_EQ(ini.GetRegPath(), std::string(kTestKey) + "\\");

    ini.WriteString("Main", "Name", "x");
    // "#ROOT" is no subkey name: its values land directly in the key of the path, next to the
    // subkeys that stand for ordinary sections.
    ini.WriteString("#ROOT", "Name", "at the path");
    ini.WriteInteger("Main", "Count", -12);
    ini.WriteBool("Main", "On", true);
    // Opened without the component, so a matching mistake in its writing and reading cannot hide a
    // wrong location.
    EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Main").ReadString("Name"), "x");
    EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, kTestKey).ReadString("Name"), "at the path");
    // Booleans are stored as text, true being "1".
    EXPECT_EQ(RegistryKey::Open(HKEY_CURRENT_USER, std::string(kTestKey) + "\\Main").ReadString("On"), "1");
    EXPECT_EQ(ini.ReadInteger("Main", "Count", 0), -12);
    EXPECT_TRUE(ini.ReadBool("Main", "On", false));
    EXPECT_EQ(ini.ReadString("Main", "Missing", "dflt"), "dflt");

    TStringList list;
    ini.ReadSections(list);
    // Only subkeys count as sections, so the value written under "#ROOT" adds no entry.
    EXPECT_EQ(list.Text(), "Main\r\n");
    ini.ReadSectionValues("Main", list);
    // Name, Count and On. The list still held "Main" from the call before, so 3 also shows that it
    // is refilled and not appended to, which would give 4.
    EXPECT_EQ(list.Count(), 3);
    ini.DeleteKey("Main", "Count");
    ini.ReadSection("Main", list);
    EXPECT_EQ(list.Count(), 2);
    ini.EraseSection("Main");
    ini.ReadSections(list);
    EXPECT_EQ(list.Count(), 0);
    // Erasing the section removed its subkey only; the value at the path is still there.
    EXPECT_EQ(ini.ReadString("#ROOT", "Name", ""), "at the path");
}

TEST_F(SettingsTest, IniSectionsTakeTheUserPrefixAndTheRememberedSection)
{
    TXKTIniCtrl ini;
    UseIni(ini);
    // No section has been used yet, so an empty name falls back to "Common".
    EXPECT_EQ(ini.GetSectionName(""), "Common");
    ini.SetCommon(false);
    ini.SetUser("Kim");
    ini.WriteString("Main", "A", "1");
    // The empty name now means the section used last, "Main", so B joins A under [Kim.Main]. The
    // user prefix is put in front once Common is off.
    ini.WriteString("", "B", "2");
    EXPECT_EQ(IniText(), "[Kim.Main]\r\nA=1\r\nB=2\r\n");
    EXPECT_EQ(ini.ReadString("", "A", ""), "1");
}

TEST_F(SettingsTest, NumberedListsKeepMaxEntriesAndReplaceTheSection)
{
    // Both stores must give the same results, so the whole body runs once per target with a new
    // component.
    for (const TXKTIniTarget target : {TXKTIniTarget::itIniFile, TXKTIniTarget::itRegistry}) {
        TXKTIniCtrl ini;
        UseIni(ini);
        ini.SetRegPath(kTestKey);
        ini.SetTarget(target);
        // A stray entry that WriteStrings has to remove: if it survived, the section would hold 17
        // keys below instead of 16.
        ini.WriteString("List", "Other", "goes");
        TStringList lines;
        // Four more lines than the default limit of 16 entries, so line16 to line19 are dropped.
        for (int i = 0; i < 20; ++i)
            lines.Add("line" + std::to_string(i));
        ini.WriteStrings("List", "ident", lines);

        TStringList keys;
        ini.ReadSection("List", keys);
        ASSERT_EQ(keys.Count(), 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_GE(keys.IndexOf("ident" + std::to_string(i)), 0) << i;
        TStringList read;
        ini.ReadStrings("List", "ident", read);
        EXPECT_EQ(read.Count(), 16);
        // Entries are read by counting up from 0, not in the order of the key names, where ident10
        // would sort before ident2.
        EXPECT_EQ(read[15], "line15");

        // Reading stops at the first missing entry.
        ini.DeleteKey("List", "ident3");
        ini.ReadStrings("List", "ident", read);
        // ident0, ident1 and ident2 are returned; ident4 to ident15 are still stored but not
        // reached. The 16 lines from the earlier read are replaced.
        EXPECT_EQ(read.Count(), 3);
    }
}

// With letters as counters there are only 26 suffixes, A to Z, so the entry limit cannot exceed 26
// while they are on.
TEST_F(SettingsTest, AlphaCounterLimitsTheEntries)
{
    TXKTIniCtrl ini;
    UseIni(ini);
    ini.SetMaxEntries(40);
    ini.SetAlphaCounter(true);
    // Switching letters on cuts an existing limit of 40 down to 26.
    EXPECT_EQ(ini.MaxEntries(), 26);
    ini.SetMaxEntries(30);
    // A limit set while letters are on is capped as well: 30 becomes 26.
    EXPECT_EQ(ini.MaxEntries(), 26);
    ini.SetAlphaCounter(false);
    ini.SetMaxEntries(40);
    ini.SetAlphaCounter(true);
    ini.SetAlphaCounter(false);
    // The cut is lasting. Switching letters off again does not bring back the 40.
    EXPECT_EQ(ini.MaxEntries(), 26);

    ini.SetAlphaCounter(true);
    TStringList lines;
    lines.Add("a");
    lines.Add("b");
    ini.WriteStrings("Abc", "key", lines);
    EXPECT_EQ(IniText(), "[Abc]\r\nkeyA=a\r\nkeyB=b\r\n");
}

TEST_F(SettingsTest, ScrambledValuesWithAnyByteSurviveBothStores)
{
    std::string awkward = std::string("\0 zero, \r\n breaks, \x10 escape ", 30);
    // The counter is an int because an unsigned char would wrap before reaching 256 and the loop
    // would not end.
    for (int c = 1; c < 256; ++c)
        awkward += static_cast<char>(c);
    for (const TXKTIniTarget target : {TXKTIniTarget::itIniFile, TXKTIniTarget::itRegistry}) {
        TXKTIniCtrl ini;
        UseIni(ini);
        ini.SetRegPath(kTestKey);
        ini.SetTarget(target);
        ini.SetEncoded(true);
        ini.WriteString("Secret", "Value", awkward);
        ini.WriteString("Secret", "Word", "password");
        // Written after the awkward value so that a line break leaking from it into the INI file
        // would show up as damage to its neighbours.
        ini.WriteString("Secret", "After", "still here");
        EXPECT_EQ(ini.ReadString("Secret", "Value", ""), awkward);
        EXPECT_EQ(ini.ReadString("Secret", "Word", ""), "password");
        EXPECT_EQ(ini.ReadString("Secret", "After", ""), "still here");
        // The default is returned as passed; it is not run through the unscrambling.
        EXPECT_EQ(ini.ReadString("Secret", "Missing", "as given"), "as given");
        ini.SetEncoded(false);
        // With Encoded off the stored text comes back as it is, which proves that the earlier
        // write did scramble it.
        EXPECT_NE(ini.ReadString("Secret", "Word", ""), "password");
    }
}

TEST_F(SettingsTest, ObjectsAndColourListsInBothStores)
{
    for (const TXKTIniTarget target : {TXKTIniTarget::itIniFile, TXKTIniTarget::itRegistry}) {
        TXKTIniCtrl ini;
        UseIni(ini);
        ini.SetRegPath(kTestKey);
        ini.SetTarget(target);
        TXKTBevel bevel;
        bevel.SetWidthOuter(4);
        bevel.SetMode(TXKTBevelMode::bmEdge);
        ini.WriteObject("Bevel", bevel);
        // A second bevel that was not changed, so the values checked below can only have come from
        // the store.
        TXKTBevel loaded;
        ini.ReadObject("Bevel", loaded);
        EXPECT_EQ(loaded.WidthOuter(), 4);
        EXPECT_EQ(loaded.Mode(), TXKTBevelMode::bmEdge);

        TStringList colors;
        colors.Add("Red=clRed");
        colors.Add("plain");
        colors.Add("Red=clMaroon");
        colors.Add("Sky=$FFCC00");
        // "plain" has no name and value and is left out, and the second Red does not replace the
        // first. Four lines in, two stored: Red=clRed and Sky=$FFCC00.
        ini.WriteColorList("Colors", colors);
        TStringList read;
        ini.ReadColorList("Colors", read);
        EXPECT_EQ(read.Count(), 2);
        // Looked up by text, so the order of the entries is left open.
        EXPECT_GE(read.IndexOf("Red=clRed"), 0);
        EXPECT_GE(read.IndexOf("Sky=$FFCC00"), 0);
    }
}

TEST_F(SettingsTest, TypedValuesGoThroughTheirTextForms)
{
    TXKTIniCtrl ini;
    UseIni(ini);
    // Scrambling stays on for the whole test, so the typed methods are exercised together with it.
    ini.SetEncoded(true);
    ini.WriteFloat("Typed", "Float", -2.5);
    ini.WriteColor("Typed", "Color", clAqua);
    ini.WritePoint("Typed", "Point", TPoint{3, -4});
    ini.WriteRect("Typed", "Rect", TRect{1, 2, 30, 40});
    TFont font;
    font.SetName("Arial");
    font.SetSize(13);
    font.SetColor(clRed);
    ini.WriteFont("Typed", "Font", font);
    const TDateTime when = EncodeDate(2026, 12, 13) + EncodeTime(17, 5, 30, 0);
    ini.WriteDate("Typed", "Date", when);
    ini.WriteDateTime("Typed", "DateTime", when);
    ini.WriteTime("Typed", "Time", when);

    // WriteDate drops the time of day: 17:05:30 is gone and the date alone is left.
    EXPECT_EQ(ini.ReadDate("Typed", "Date", 0), EncodeDate(2026, 12, 13));
    EXPECT_EQ(ini.ReadDateTime("Typed", "DateTime", 0), when);
    // Times are fractions of a day, and adding one to a date of many thousand days costs low bits.
    // The tolerance of 1e-9 day is less than a tenth of a millisecond.
    EXPECT_NEAR(ini.ReadTime("Typed", "Time", 0), EncodeTime(17, 5, 30, 0), 1e-9);
    EXPECT_EQ(ini.ReadDateTime("Typed", "Missing", when), when);
    // Exact comparison works because -2.5 has an exact binary form.
    EXPECT_EQ(ini.ReadFloat("Typed", "Float", 0), -2.5);
    EXPECT_EQ(ini.ReadColor("Typed", "Color", clBlack), clAqua);
    EXPECT_EQ(ini.ReadPoint("Typed", "Point", {}), (TPoint{3, -4}));
    EXPECT_EQ(ini.ReadRect("Typed", "Rect", {}).Bottom, 40);
    TFont read;
    EXPECT_TRUE(ini.ReadFont("Typed", "Font", read));
    EXPECT_EQ(read.Name(), "Arial");
    EXPECT_EQ(read.Size(), 13);
    EXPECT_EQ(read.Color(), clRed);
    // A missing font is reported through the result, as there is no default argument to return.
    EXPECT_FALSE(ini.ReadFont("Typed", "NoFont", read));
    // Defaults where nothing is stored; a value that does not parse is the conversion error.
    EXPECT_EQ(ini.ReadFloat("Typed", "Missing", 1.25), 1.25);
    ini.WriteString("Typed", "Bad", "1,2,x");
    EXPECT_THROW(ini.ReadFloat("Typed", "Bad", 0), EConvertError);
    EXPECT_THROW(ini.ReadColor("Typed", "Bad", clBlack), EConvertError);
    // The default stands in for a missing value only; it does not cover up one that is stored but
    // unreadable.
    EXPECT_THROW(ini.ReadDate("Typed", "Bad", when), EConvertError);
    EXPECT_THROW(ini.ReadTime("Typed", "Bad", when), EConvertError);
}

FormParams SettingsFormParams()
{
    FormParams params;
    params.className = L"TControlsSettingsTestForm";
    params.caption = "Settings";
    params.width = 300;
    params.height = 200;
    return params;
}

// The values the settings keep: every published ordinal, float and string.
void ExpectSameValues(const TObject& a, const TObject& b)
{
    // The table comes from the runtime class of the first object and is used to read both, so the
    // two must be of the same class.
    const TPropertyTable table = GetPropList(a.ClassType());
    int compared = 0;
    for (const TPropInfo& info : table.Properties()) {
        // Object properties are passed over, and so are those without a setter, which loading
        // could not fill.
        if (info.Kind == TTypeKind::tkClass || !info.Set)
            continue;
        EXPECT_TRUE(info.Get(a) == info.Get(b)) << info.Name;
        ++compared;
    }
    // Without this a table that is empty or skipped throughout would pass, since the loop would
    // compare nothing.
    EXPECT_GT(compared, 5);
}

TEST_F(SettingsTest, PlacedControlsSaveAndLoadTheirPublishedValues)
{
    // Declared before the forms, so it is destroyed after them.
    TXKTControlSet set;
    // Each control twice: one changed from its defaults, one fresh that loads
    // it, on forms of their own (a loaded speed button would release the
    // saved one of its group).
    TForm form{nullptr, "Saved", SettingsFormParams()};
    TForm loadedForm{nullptr, "Loaded", SettingsFormParams()};
    const struct {
        const char* what;
        std::function<TControl&(TForm& form, const std::string& name)> make;
        // Each change has to move values away from their defaults: the loaded control starts from
        // the defaults, and an unchanged value would match even if nothing were saved. The casts
        // inside are unchecked, so make and change of one entry must name the same class.
        std::function<void(TControl&)> change;
    } cases[] = {
        {"panel",
         [](TForm& form, const std::string& name) -> TControl& {
             return TComponent::Create<TXKTSimplePanel>(form, &form, name);
         },
         [](TControl& control) {
             auto& panel = static_cast<TXKTSimplePanel&>(control);
             panel.SetBounds(3, 4, 150, 60);
             panel.About = "about";
             panel.SetLocked(true);
             panel.SetUseDockManager(false);
             panel.SetCtl3D(false);
             panel.SetColor(clRed);
         }},
        {"progress",
         [](TForm& form, const std::string& name) -> TControl& {
             return TComponent::Create<TXKTProgress>(form, &form, name);
         },
         [](TControl& control) {
             auto& progress = static_cast<TXKTProgress&>(control);
             // The range goes first, so that 1000 lies within -20 to 5000 when the value is set.
             progress.SetMaxValue(5000);
             progress.SetMinValue(-20);
             progress.SetUserValue(1000);
             progress.SetStyle(TXKTProgressStyle::pgBar);
             progress.SetDelta(5);
             progress.SetDirection(TXKTMeterDirection::mdVertical);
             progress.SetBar3D(TXKTBorderStyle::lsDoubleRaised);
             progress.SetStep(25);
         }},
        {"label",
         [](TForm& form, const std::string& name) -> TControl& {
             return TComponent::Create<TXKTSimpleLabel>(form, &form, name);
         },
         [](TControl& control) {
             auto& label = static_cast<TXKTSimpleLabel&>(control);
             label.SetCaption("Home page");
             label.SetAlignment(TXKTAlignment::agBottomRight);
             label.SetJump("http://example.invalid/");
             label.SetJumpMode(TXKTJumpModes::jmApplication);
             label.SetTwinkleColor(clNone - 1);
             label.SetOptions(
                 TXKTLabelOptions{TXKTLabelOption::loPathEllipsis, TXKTLabelOption::loEditControl});
             label.SetTransparent(false);
         }},
        {"speed button",
         [](TForm& form, const std::string& name) -> TControl& {
             return TComponent::Create<TXKTSpeedButton>(form, &form, name);
         },
         [](TControl& control) {
             auto& button = static_cast<TXKTSpeedButton&>(control);
             button.SetCaption("&Download");
             button.SetStyle(TXKTUserButtonStyle::ubsWinXPTool);
             button.SetGroupIndex(3);
             // Pressed only after the group index is set, so the button already belongs to group
             // 3.
             button.SetPressed(true);
             button.SetEnterColor(clLime);
             button.HideHint = false;
             button.SetDropDownComboWidth(16);
         }},
        {"spin edit",
         [](TForm& form, const std::string& name) -> TControl& {
             return TComponent::Create<TXKTSpinEdit>(form, &form, name, 0, 0);
         },
         [](TControl& control) {
             auto& spin = static_cast<TXKTSpinEdit&>(control);
             spin.SetMinValue(1);
             spin.SetMaxValue(30);
             spin.SetSuffix("pcs"); // an INI line keeps no leading blank
             // Lies within the range of 1 to 30 set above.
             spin.SetValue(12);
             spin.SetEditorEnabled(false);
         }},
        {"memo",
         [](TForm& form, const std::string& name) -> TControl& {
             return TComponent::Create<TXKTMemo>(form, &form, name);
         },
         [](TControl& control) {
             auto& memo = static_cast<TXKTMemo&>(control);
             memo.SetText("first, second"); // nor a line break
             memo.SetWordWrap(false);
             memo.SetTabChars(3);
             memo.SetScrollBars(TXKTScrollKind::skBoth);
             memo.SetReadOnly(true);
         }},
    };
    for (const TXKTIniTarget target : {TXKTIniTarget::itIniFile, TXKTIniTarget::itRegistry}) {
        TXKTIniCtrl ini;
        UseIni(ini);
        ini.SetRegPath(kTestKey);
        ini.SetTarget(target);
        for (const auto& test : cases) {
            // Names the control in each failure message, including those raised inside
            // ExpectSameValues.
            SCOPED_TRACE(test.what);
            const std::string name =
                std::string("Saved") + std::to_string(static_cast<int>(target)) + test.what[0];
            TControl& saved = test.make(form, name);
            test.change(saved);
            // The case name serves as the section, so each control type has its own within a
            // store.
            ini.WriteObject(test.what, saved);
            // Created after the save and left unchanged, so whatever matches the saved control's
            // altered values was brought in by ReadObject.
            TControl& loaded = test.make(loadedForm, name);
            ini.ReadObject(test.what, loaded);
            ExpectSameValues(saved, loaded);
        }
    }
}

} // namespace
