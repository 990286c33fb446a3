#include "streams/IniFile.h"
#include "lang/LanguageTables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <string>
#include <vector>

namespace {

std::string Joined(std::span<const LanguageKey> keys)
{
    std::string text;
    for (const LanguageKey& entry : keys)
        text += std::string(entry.section) + "/" + entry.key + " ";
    return text;
}

// A language file holding every key of the list with a value of its own,
// except the one at `missing` (-1: none).
IniDocument FileWith(std::span<const LanguageKey> keys, int missing = -1)
{
    IniDocument file;
    for (int j = 0; j < static_cast<int>(keys.size()); ++j)
        if (j != missing)
            file.WriteString(keys[j].section, keys[j].key, "T " + std::string(keys[j].key));
    return file;
}

struct Routine {
    const char* name;
    std::span<const LanguageKey> (*keys)();
    std::size_t reads;
};

const Routine kRoutines[] = {{"TranslateMainForm", MainFormLanguageKeys, 121},
                             {"TranslateFormView", FormViewLanguageKeys, 33},
                             {"TranslateFormAdd", FormAddLanguageKeys, 20},
                             {"TranslateFormDevice", FormDeviceLanguageKeys, 17},
                             {"TranslateFormSettings", FormSettingsLanguageKeys, 12},
                             {"TranslateAboutBox", AboutBoxLanguageKeys, 1}};

TEST(LanguageTablesTest, EachKeyMissingFromTheFileTakesItsDefaultAndNoOtherReadChanges)
{
    for (const Routine& routine : kRoutines) {
        SCOPED_TRACE(routine.name);
        const std::span<const LanguageKey> keys = routine.keys();
        ASSERT_EQ(keys.size(), routine.reads);
        for (int missing = 0; missing < static_cast<int>(keys.size()); ++missing) {
            const IniDocument file = FileWith(keys, missing);
            for (int j = 0; j < static_cast<int>(keys.size()); ++j) {
                const LanguageKey& entry = keys[j];
                std::string expected = "T " + std::string(entry.key);
                if (j == missing)
                    expected =
                        entry.target == LanguageTarget::Message ? std::string(BuiltInMessage(entry.key)) : "";
                ASSERT_EQ(ReadLanguageText(file, entry), expected) << entry.section << "/" << entry.key;
            }
        }
    }
}

TEST(LanguageTablesTest, DialogReadsAreTheDialogsKeysInOrder)
{
    EXPECT_EQ(
        Joined(FormViewLanguageKeys()),
        "View/ShowColHeadList View/ViewDeviceListChB View/GroupBox2 View/ViewStateCheckBox "
        "View/ViewNameCheckBox "
        "View/ViewIPCheckBox View/ViewRegStartCheckBox View/OKBtn View/CancelBtn View/ShowColHeadActiveList "
        "View/GroupBox1 View/StateActiveBox View/CallActiveBox View/NameActiveBox View/IPActiveBox "
        "View/InOutActiveBox View/IDActiveBox View/TimeActiveBox View/DateActiveBox View/TelNumActiveBox "
        "View/CardActiveBox View/LocNumActiveBox View/ConNumActiveBox View/ViewMonitorListChB "
        "View/RadioGroup1 "
        "View/FTPViewNo View/FTPViewBasic View/FTPViewAll View/PageControl1->Pages[0] "
        "View/PageControl1->Pages[1] View/PageControl1->Pages[2] View/FormView Strings/VW10 ");
    EXPECT_EQ(
        Joined(FormAddLanguageKeys()),
        "FormAdd/LabelName FormAdd/LabelIPNumber FormAdd/LabelPassWord FormAdd/LabelPort FormAdd/Label4 "
        "FormAdd/RegDirect FormAdd/RegAllways FormAdd/ButtonAdd FormAdd/ButtonCancel FormAdd/FormAdd "
        "Strings/AD10 Strings/AD11 Strings/AD12 Strings/AD13 Strings/AD14 Strings/AD15 Strings/AD16 "
        "Strings/AD17 Strings/AD18 Strings/AD19 ");
    EXPECT_EQ(Joined(FormDeviceLanguageKeys()),
              "FormDevice/FormDevice FormDevice/LabelName FormDevice/LabelIPNumber FormDevice/LabelPassWord "
              "FormDevice/LabelPort FormDevice/LabelType FormDevice/RegAllways FormDevice/ButtonOK "
              "FormDevice/ButtonCancel Strings/DV10 Strings/DV11 Strings/DV12 Strings/DV13 Strings/DV14 "
              "Strings/DV15 Strings/DV16 Strings/DV17 ");
    EXPECT_EQ(Joined(FormSettingsLanguageKeys()),
              "FormSettings/FormSettings FormSettings/Label2 FormSettings/LabelFTPTimeout "
              "FormSettings/LogFTPtoFile "
              "FormSettings/Label3 FormSettings/LabelAudioBufferSize FormSettings/LabelBufferSizeSetting "
              "FormSettings/Label1 FormSettings/OKBtn FormSettings/CancelBtn Strings/SM10 Strings/SM11 ");
    EXPECT_EQ(Joined(AboutBoxLanguageKeys()), "AboutBox/AboutBox ");
    // Pages by number, the dialog itself last.
    const LanguageKey& page1 = FormViewLanguageKeys()[29];
    EXPECT_EQ(page1.target, LanguageTarget::PageCaption);
    EXPECT_EQ(page1.index, 1);
    EXPECT_EQ(FormViewLanguageKeys()[31].target, LanguageTarget::FormCaption);
}

TEST(LanguageTablesTest, MainWindowReadsCaptionHintsMenusColumnsAndMessages)
{
    const std::span<const LanguageKey> keys = MainFormLanguageKeys();
    int count[7] = {};
    for (const LanguageKey& entry : keys)
        ++count[static_cast<int>(entry.target)];
    EXPECT_EQ(count[static_cast<int>(LanguageTarget::FormCaption)], 1);
    EXPECT_EQ(count[static_cast<int>(LanguageTarget::Hint)], 9);
    EXPECT_EQ(count[static_cast<int>(LanguageTarget::MenuCaption)], 34);
    EXPECT_EQ(count[static_cast<int>(LanguageTarget::ColumnTitle)], 11);
    EXPECT_EQ(count[static_cast<int>(LanguageTarget::Message)], 66);
    EXPECT_STREQ(keys[0].section, "Monitor");
    EXPECT_STREQ(keys[0].key, "MainForm");
    EXPECT_STREQ(keys[1].key, "ToolButton7");
    EXPECT_STREQ(keys[10].key, "File1");
    EXPECT_STREQ(keys[43].key, "Stop1");

    // Columns: list and column number of each View key.
    struct Column {
        const char* key;
        const char* list;
        int column;
    };
    const Column columns[] = {{"ViewNameCheckBox", "ListView2", 1}, {"ViewIPCheckBox", "ListView2", 2},
                              {"CallActiveBox", "ListView1", 1},    {"NameActiveBox", "ListView1", 2},
                              {"IPActiveBox", "ListView1", 3},      {"TimeActiveBox", "ListView1", 6},
                              {"DateActiveBox", "ListView1", 7},    {"TelNumActiveBox", "ListView1", 8},
                              {"CardActiveBox", "ListView1", 9},    {"LocNumActiveBox", "ListView1", 10},
                              {"ConNumActiveBox", "ListView1", 11}};
    for (std::size_t j = 0; j < std::size(columns); ++j) {
        const LanguageKey& entry = keys[44 + j];
        EXPECT_STREQ(entry.section, "View");
        EXPECT_STREQ(entry.key, columns[j].key);
        EXPECT_STREQ(entry.control, columns[j].list);
        EXPECT_EQ(entry.index, columns[j].column);
    }
    // Messages MMF10..MMF75 in numeric order, numbered as the window keeps them.
    for (int number = 10; number <= 75; ++number) {
        const LanguageKey& entry = keys[55 + number - 10];
        EXPECT_EQ(entry.key, "MMF" + std::to_string(number));
        EXPECT_EQ(entry.index, number);
    }
}

TEST(LanguageTablesTest, BuiltInTextsStandAsTheWindowsShowThem)
{
    // The 85 keys of the language files, and the two that say a settings file could not be read.
    EXPECT_EQ(BuiltInMessages().size(), 87u);
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"MMF10", "Cannot change Device properties when Device active"},
        {"MMF16", "Got a Hangup but dont know the state: "},
        {"MMF35", "LastRecording"},
        {"MMF36", " Registration Succeeded"},
        {"MMF38", "  Error: "},
        {"MMF42", "  Reg<<: "},
        {"MMF55", " Active Devices "},
        {"MMF62", " Recieved: "},
        {"MMF75", "Removing the device will remove all the device's channels, do you want to proceed ?"},
        {"AD10", "No entry for Name"},
        {"AD17", "Registering "},
        {"AD18", ""},
        {"AD19", ""},
        {"DV15", "name already exists"},
        {"DV17", "Cannot change device when active"},
        {"SM10", "Cannot change settings when playing"},
        {"XX10", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuiltInMessage(c.key), c.text) << c.key;
}

TEST(LanguageTablesTest, FileNamesByLanguageNumber)
{
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "Lng_US.lng"},  {1, "Lng_UK.lng"},   {2, "Lng_DE.lng"}, {3, "Lng_FR.lng"},
                 {4, "Lng_NL.lng"},  {5, "Lng_IT.lng"},   {6, "Lng_ES.lng"}, {7, "LNG_US.INI"},
                 {-1, "LNG_US.INI"}, {1000, "LNG_US.INI"}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFileName(c.index), c.name) << c.index;
    EXPECT_EQ(LanguageFilePath("C:\\Prog", 2), "C:\\Prog\\Lng_DE.lng");
}

TEST(LanguageTablesTest, ValuesAreReadAsTheyStand)
{
    const IniDocument file(
        "[Strings]\r\nMMF10=\r\nMMF38=\"  Fehler: \"\r\n[View]\r\nPageControl1->Pages[1]=Aktive Liste\r\n"
        "[Menu]\r\nFile1=\r\n");
    const LanguageKey message10{"Strings", "MMF10", LanguageTarget::Message, nullptr, 10};
    const LanguageKey message38{"Strings", "MMF38", LanguageTarget::Message, nullptr, 38};
    const LanguageKey page{"View", "PageControl1->Pages[1]", LanguageTarget::PageCaption, "PageControl1", 1};
    const LanguageKey menu{"Menu", "File1", LanguageTarget::MenuCaption, "File1", -1};
    EXPECT_EQ(ReadLanguageText(file, message10), ""); // present but empty: empty, not the built-in text
    EXPECT_EQ(ReadLanguageText(file, message38), "  Fehler: ");
    EXPECT_EQ(ReadLanguageText(file, page), "Aktive Liste");
    EXPECT_EQ(ReadLanguageText(file, menu), "");
}

TEST(LanguageTablesTest, MessageTextsStartWithTheBuiltInTexts)
{
    MessageTexts texts("MMF", 10, 75);
    EXPECT_EQ(texts.Text(10), "Cannot change Device properties when Device active");
    EXPECT_EQ(texts.Text(35), "LastRecording");
    EXPECT_EQ(texts.Text(9), "");
    EXPECT_EQ(texts.Text(76), "");
    texts.SetText(35, "Letzte");
    texts.SetText(76, "outside");
    EXPECT_EQ(texts.Text(35), "Letzte");
    EXPECT_EQ(texts.Text(76), "");
    EXPECT_EQ(MessageTexts("AD", 10, 19).Text(17), "Registering ");
    // By key: only the window's own prefix.
    EXPECT_EQ(texts.Text("MMF35"), "Letzte");
    EXPECT_EQ(texts.Text("MMF26"), "Cannot put device on Allert when not registered");
    for (const char* other : {"AD17", "MMF", "MMF9", "MMF76", "MMF2x", "26"})
        EXPECT_EQ(texts.Text(std::string_view(other)), "") << other;
}

IniDocument ShippedFile(const std::string& name)
{
    std::ifstream file(std::string(SONVELO_LANGUAGE_FILES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return IniDocument(std::string(std::istreambuf_iterator<char>(file), {}));
}

TEST(LanguageTablesTest, EveryShippedFileHoldsEveryKeyAndKeepsTheBlanksMessagesAreJoinedWith)
{
    const IniDocument american = ShippedFile("Lng_US.lng");
    for (int language = 0; language <= 6; ++language) {
        const std::string name = LanguageFileName(language);
        SCOPED_TRACE(name);
        const IniDocument file = ShippedFile(name);
        for (const Routine& routine : kRoutines)
            for (const LanguageKey& entry : routine.keys())
                EXPECT_TRUE(file.ValueExists(entry.section, entry.key)) << entry.section << "/" << entry.key;
        for (const BuiltInMessageText& message : BuiltInMessages()) {
            const std::string builtIn = message.text;
            const std::string text = file.ReadString("Strings", message.key, "");
            ASSERT_EQ(text.empty(), builtIn.empty()) << message.key;
            if (!text.empty()) {
                EXPECT_EQ(text.front() == ' ', builtIn.front() == ' ') << message.key;
                EXPECT_EQ(text.back() == ' ', builtIn.back() == ' ') << message.key;
            }
        }
        // The download file keeps its name in every language.
        EXPECT_EQ(file.ReadString("Strings", "MMF35", ""), "LastRecording");
        if (language >= 2) {
            EXPECT_NE(file.ReadString("Menu", "Exit1", ""), american.ReadString("Menu", "Exit1", ""));
        }
    }
}

} // namespace
