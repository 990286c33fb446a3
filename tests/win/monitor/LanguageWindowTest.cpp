#include "windows/AboutBox.h"
#include "dialogs/FormAdd.h"
#include "dialogs/FormDevice.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormView.h"
#include "streams/IniFile.h"
#include "dialogs/Language.h"
#include "lang/LanguageTables.h"
#include "widgets/ListView.h"
#include "windowing/Menus.h"
#include "main/Monitormain.h"
#include "widgets/PageControl.h"
#include "win/support/TestFiles.h"
#include "widgets/ToolBar.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <fstream>

namespace {

std::string ColumnTitle(TListView& list, int column)
{
    wchar_t text[128] = {};
    LVCOLUMNW info{};
    info.mask = LVCF_TEXT;
    info.pszText = text;
    info.cchTextMax = 128;
    SendMessageW(list.Handle(), LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info));
    char ansi[256] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, sizeof ansi, nullptr, nullptr);
    return ansi;
}

// The main window built in this process, with a program folder of its own
// for the language files.
class MainWindowLanguage : public ::testing::Test {
protected:
    MainWindowLanguage()
    {
        folder_ =
            std::filesystem::temp_directory_path() /
            ("LanguageTest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()));
        std::filesystem::create_directories(folder_);
        window.SetExeDir(folder_.string() + "\\");
    }
    ~MainWindowLanguage() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    void Write(const char* name, const std::string& text) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << text;
    }
    void Choose(const char* item) { window.Find<TMenuItem>(item)->Click(); }
    const std::string& Menu(const char* name) { return window.Find<TMenuItem>(name)->Caption(); }
    std::string Hint(const char* button)
    {
        TToolBar& toolBar = *window.Find<TToolBar>("ToolBar1");
        return toolBar.ButtonHint(toolBar.FindButton(button));
    }
    // The text of the button's tip, as the tool bar's tip control holds it.
    std::wstring TipText(const char* button)
    {
        TToolBar& toolBar = *window.Find<TToolBar>("ToolBar1");
        HWND tips = reinterpret_cast<HWND>(SendMessageW(toolBar.Handle(), TB_GETTOOLTIPS, 0, 0));
        TBBUTTON info{};
        SendMessageW(toolBar.Handle(), TB_GETBUTTON, static_cast<WPARAM>(ButtonPosition(toolBar, button)),
                     reinterpret_cast<LPARAM>(&info));
        wchar_t text[256] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = toolBar.Handle();
        tool.uId = static_cast<UINT_PTR>(info.idCommand);
        tool.lpszText = text;
        SendMessageW(tips, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
        return text;
    }
    // Buttons by position on the bar: the separators count too.
    static int ButtonPosition(TToolBar& toolBar, const char* button)
    {
        const int index = toolBar.FindButton(button);
        return index + (index >= 3) + (index >= 5);
    }
    std::string Column(const char* list, int column)
    {
        return ColumnTitle(*window.Find<TListView>(list), column);
    }

    TMonitorMainForm window;
    std::filesystem::path folder_;
};

TEST_F(MainWindowLanguage, ALanguageItemRewritesCaptionMenusHintsColumnsAndMessagesFromItsFile)
{
    // Every key of the window with a text naming it.
    IniDocument file;
    for (const LanguageKey& entry : MainFormLanguageKeys())
        file.WriteString(entry.section, entry.key, std::string("nl ") + entry.key);
    Write("Lng_NL.lng", file.Text());

    Choose("MenuDutch");
    EXPECT_EQ(window.LanguageIndex(), 4);
    EXPECT_EQ(window.Caption(), "nl MainForm");
    for (const char* item :
         {"File1", "Newdevice1", "RegisterselectedMainSub", "MenuLanguage", "Tarnholm1", "Stop1"})
        EXPECT_EQ(Menu(item), std::string("nl ") + item);
    EXPECT_EQ(Hint("ToolButton7"), "nl ToolButton7");
    EXPECT_EQ(Hint("ToolButtonStop"), "nl ToolButtonStop");
    EXPECT_EQ(TipText("ToolButtonStop"), L"nl ToolButtonStop") << "the tip shows the hint";
    EXPECT_EQ(window.Find<TListView>("ListView2")->Hint(), "nl ListView2");
    EXPECT_EQ(Column("ListView2", 1), "nl ViewNameCheckBox");
    EXPECT_EQ(Column("ListView2", 2), "nl ViewIPCheckBox");
    EXPECT_EQ(Column("ListView1", 6), "nl TimeActiveBox");
    EXPECT_EQ(Column("ListView1", 11), "nl ConNumActiveBox");
    EXPECT_EQ(window.Messages().Text(10), "nl MMF10");
    EXPECT_EQ(window.Messages().Text(75), "nl MMF75");
    // Not in the tables: the language items, the Debug menu, the icon columns.
    EXPECT_EQ(Menu("MenuDutch"), "Nederlands");
    EXPECT_EQ(Menu("Simulate1"), "Play last recording again");
    EXPECT_EQ(Column("ListView1", 4), "");
}

TEST_F(MainWindowLanguage, AFileWithOnlyStringsEmptiesTheTextsButKeepsTheMessages)
{
    Write("Lng_US.lng", "[Strings]\r\nMMF12=Kein Gerät ausgewählt\r\nMMF13=\r\n");
    Choose("MenuAmerican");
    EXPECT_EQ(window.LanguageIndex(), 0);
    EXPECT_EQ(window.Caption(), "");
    EXPECT_EQ(Menu("File1"), "");
    EXPECT_EQ(Menu("Monitor2"), "");
    EXPECT_EQ(Hint("ToolButtonMonitor"), "");
    EXPECT_EQ(Column("ListView1", 2), "");
    EXPECT_EQ(window.Messages().Text(12), "Kein Gerät ausgewählt");
    EXPECT_EQ(window.Messages().Text(13), "") << "present but empty";
    EXPECT_EQ(window.Messages().Text(62), " Recieved: ") << "missing: the built-in text";

    // A language without a file changes nothing.
    Choose("MenuEnglish");
    EXPECT_EQ(window.LanguageIndex(), 1);
    EXPECT_EQ(Menu("File1"), "");
    EXPECT_EQ(window.Messages().Text(12), "Kein Gerät ausgewählt");
}

TEST_F(MainWindowLanguage, TheShippedFilesTranslateTheWindow)
{
    // The program folder of the build holds the language files next to Monitor.exe.
    char folder[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, ModuleFolder().c_str(), -1, folder, MAX_PATH, nullptr, nullptr);
    window.SetExeDir(folder);
    for (auto [item, file] : {std::pair{"MenuDutch", "Lng_NL.lng"}, {"MenuEnglish", "Lng_UK.lng"}}) {
        Choose(item);
        const IniFile shipped(std::string(folder) + file);
        const IniDocument& texts = shipped.Document();
        ASSERT_TRUE(texts.ValueExists("Menu", "File1")) << file;
        EXPECT_EQ(window.Caption(), texts.ReadString("Monitor", "MainForm", "?"));
        EXPECT_EQ(Menu("Exit1"), texts.ReadString("Menu", "Exit1", "?"));
        EXPECT_EQ(Hint("ToolButtonRegister"), texts.ReadString("Hint", "ToolButtonRegister", "?"));
        EXPECT_EQ(Column("ListView1", 8), texts.ReadString("View", "TelNumActiveBox", "?"));
        EXPECT_EQ(window.Messages().Text(38), texts.ReadString("Strings", "MMF38", "?"));
    }
    EXPECT_EQ(Menu("File1"), "&File");
    Choose("MenuDutch");
    EXPECT_EQ(Menu("File1"), "&Bestand");
    EXPECT_EQ(window.Messages().Text(38), "  Fout: ") << "blanks at both ends kept";
}

TEST_F(MainWindowLanguage, EachDialogTakesItsKeysFromTheFile)
{
    TFormSettings settings(window, PlayerSettingsPort{});
    TFormView view(window);
    TFormAdd add(window);
    TFormDevice device(window);
    TAboutBox about(&window, nullptr);
    IniDocument file;
    for (auto keys : {FormViewLanguageKeys(), FormAddLanguageKeys(), FormDeviceLanguageKeys(),
                      FormSettingsLanguageKeys(), AboutBoxLanguageKeys()})
        for (const LanguageKey& entry : keys)
            file.WriteString(entry.section, entry.key, std::string(entry.section) + " " + entry.key);
    Write("Lng_DE.lng", file.Text());

    const TLanguage german(window.ExeDir(), 2);
    german.TranslateFormView(view);
    german.TranslateFormSettings(settings);
    add.PrepareNewDevice(window.ExeDir(), 2);
    device.ApplyLanguage(window.ExeDir(), 2);
    german.TranslateAboutBox(about);

    // Every caption of each list reaches its control.
    const std::pair<TForm*, std::span<const LanguageKey>> dialogs[] = {
        {&view, FormViewLanguageKeys()},
        {&settings, FormSettingsLanguageKeys()},
        {&add, FormAddLanguageKeys()},
        {&device, FormDeviceLanguageKeys()},
        {&about, AboutBoxLanguageKeys()}};
    for (const auto& [form, keys] : dialogs)
        for (const LanguageKey& entry : keys) {
            const std::string expected = std::string(entry.section) + " " + entry.key;
            if (entry.target == LanguageTarget::FormCaption)
                EXPECT_EQ(form->Caption(), expected);
            else if (entry.target == LanguageTarget::Caption) {
                auto* control = form->Find<TWinControl>(entry.control);
                ASSERT_NE(control, nullptr) << entry.control;
                EXPECT_EQ(control->Caption(), expected);
            }
        }
    EXPECT_EQ(view.Find<TPageControl>("PageControl1")->PageCaption(1), "View PageControl1->Pages[1]");
    EXPECT_EQ(settings.Messages.Text(10), "Strings SM10");
    EXPECT_EQ(settings.Messages.Text(11), "Strings SM11");
    EXPECT_EQ(view.Messages.Text(10), "Strings VW10");
    EXPECT_EQ(add.Messages.Text(17), "Strings AD17");
    EXPECT_EQ(device.Messages.Text(17), "Strings DV17");
}

TEST_F(MainWindowLanguage, WithoutALanguageFileTheDialogsKeepTheBuiltInMessages)
{
    TFormAdd add(window);
    add.PrepareNewDevice(window.ExeDir(), 5); // no "Lng_IT.lng" in the folder
    EXPECT_EQ(add.Caption(), "Add new device");
    EXPECT_EQ(add.Messages.Text(10), "No entry for Name");
    EXPECT_EQ(add.Messages.Text(16), "A device with that IP Number already exists");
}

} // namespace
