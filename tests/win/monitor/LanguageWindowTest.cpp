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

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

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

enum class FileEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The text as a file of the encoding, with its byte-order mark.
std::string Encoded(const std::wstring& text, FileEncoding encoding)
{
    const auto convert = [&text](UINT codePage) {
        const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                             0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                            nullptr, nullptr);
        return bytes;
    };
    switch (encoding) {
    case FileEncoding::Ansi:
        return convert(CP_ACP);
    case FileEncoding::Utf8:
        return "\xEF\xBB\xBF" + convert(CP_UTF8);
    case FileEncoding::Utf16LE:
    case FileEncoding::Utf16BE: {
        const bool big = encoding == FileEncoding::Utf16BE;
        std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
        for (wchar_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += big ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    }
    }
    return {};
}

// What the main window shows of one read.
std::string Shown(TMonitorMainForm& window, const LanguageKey& entry)
{
    switch (entry.target) {
    case LanguageTarget::FormCaption:
        return window.Caption();
    case LanguageTarget::Hint:
        if (auto* control = window.Find<TWinControl>(entry.control))
            return control->Hint();
        return window.Find<TToolBar>("ToolBar1")
            ->ButtonHint(window.Find<TToolBar>("ToolBar1")->FindButton(entry.control));
    case LanguageTarget::MenuCaption:
        return window.Find<TMenuItem>(entry.control)->Caption();
    case LanguageTarget::ColumnTitle:
        return ColumnTitle(*window.Find<TListView>(entry.control), entry.index);
    case LanguageTarget::Message:
        return window.Messages().Text(entry.index);
    default:
        return "<not a target of the main window>";
    }
}

// A language file saved as Unicode, with its byte-order mark, gives the
// window what the system's profile reader gives for each of its keys.
TEST_F(MainWindowLanguage, AFileWithAByteOrderMarkReadsAsTheSystemsProfileReader)
{
    std::wstring text;
    const char* section = "";
    for (const LanguageKey& entry : MainFormLanguageKeys()) {
        if (std::string_view(section) != entry.section) {
            section = entry.section;
            text += L"[" + std::wstring(section, section + std::strlen(section)) + L"]\r\n";
        }
        const std::wstring key(entry.key, entry.key + std::strlen(entry.key));
        // Texts of the code page, one beyond it, and blanks kept by quotes.
        const std::wstring value = key == L"MMF38"   ? L"\"  Fehler: \""
                                   : key == L"Edit1" ? L"\u0142\u00f3d\u017a"
                                                     : L"T " + key + L" Ger\u00e4t \u20ac";
        if (key != L"MMF40") // missing: the built-in text
            text += key + L"=" + value + L"\r\n";
    }
    const struct {
        const char* name;
        FileEncoding encoding;
        int language; // a file of its own: the profile reader keeps files it read
    } cases[] = {{"UTF-16 LE", FileEncoding::Utf16LE, 2},
                 {"UTF-8", FileEncoding::Utf8, 3},
                 {"UTF-16 BE", FileEncoding::Utf16BE, 5},
                 {"ANSI", FileEncoding::Ansi, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(LanguageFileName(c.language).c_str(), Encoded(text, c.encoding));
        TLanguage(window.ExeDir(), c.language).TranslateMainForm(window, window.Messages());
        const std::string path = LanguageFilePath(folder_.string(), c.language);
        for (const LanguageKey& entry : MainFormLanguageKeys()) {
            char platform[1024] = {};
            const std::string fallback(ReadLanguageText(IniDocument(), entry));
            GetPrivateProfileStringA(entry.section, entry.key, fallback.c_str(), platform, sizeof platform,
                                     path.c_str());
            EXPECT_EQ(Shown(window, entry), platform) << entry.section << "/" << entry.key;
        }
        EXPECT_EQ(window.Caption(), "T MainForm Ger\xE4t \x80") << "a text of the ANSI code page";
        EXPECT_EQ(window.Messages().Text(38), "  Fehler: ");
        EXPECT_EQ(window.Messages().Text(40), " Registration disconnected");
    }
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
