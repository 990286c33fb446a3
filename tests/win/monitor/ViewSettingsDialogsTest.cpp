// The view and settings dialogs on a main window in this process, each test
// with "MonSettings.ini" in a folder of its own; and where the main window's
// reused dialogs open.
#include "windows/AboutBox.h"
#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "win/support/ControlTestSupport.h"
#include "widgets/Edit.h"
#include "ftp/FtpClient.h"
#include "dialogs/FormAdd.h"
#include "dialogs/FormDevice.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormView.h"
#include "streams/IniFile.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "main/Monitormain.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"
#include "win/support/MessageWindowCatcher.h"
#include "win/monitor/InsideModal.h"
#include "win/support/TestFiles.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

class SettingsFolder {
public:
    SettingsFolder()
    {
        static int counter = 0;
        folder_ =
            std::filesystem::temp_directory_path() /
            ("MonSettingsTest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(folder_);
    }
    ~SettingsFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // As the main window keeps its folder: with a trailing backslash.
    std::string Dir() const { return folder_.string() + "\\"; }
    void Write(const std::string& text) const
    {
        std::ofstream(folder_ / "MonSettings.ini", std::ios::binary) << text;
    }
    IniDocument Read() const { return IniFile(folder_ / "MonSettings.ini").Document(); }
    std::string Text() const { return ReadWholeFile((folder_ / "MonSettings.ini").wstring()); }
    // The file opened as another program may hold it: no one else may read or write it.
    FileHandle Hold() const
    {
        FileHandle held = HoldFile((folder_ / "MonSettings.ini").wstring());
        EXPECT_TRUE(held) << "cannot hold the file";
        return held;
    }

private:
    std::filesystem::path folder_;
};

// The main window with its program folder moved to a test folder.
class DialogsOnMainWindow : public ::testing::Test {
protected:
    DialogsOnMainWindow() { window.SetExeDir(folder.Dir()); }

    template <class T>
    T& In(TForm& form, const char* name)
    {
        T* control = form.Find<T>(name);
        EXPECT_NE(control, nullptr) << name;
        return *control;
    }

    SettingsFolder folder;
    TMonitorMainForm window;
};

// Clicks as the operator makes them, handled once the dialog runs modally.
void PostClicks(std::initializer_list<TWinControl*> controls)
{
    for (TWinControl* control : controls)
        PostMessageW(control->Handle(), BM_CLICK, 0, 0);
}

TEST_F(DialogsOnMainWindow, NoFtpMessagesIsSavedAndFallsBackToBasicAtTheNextStart)
{
    {
        TFormView view(window);
        EXPECT_EQ(window.Pane().Level(), TFtpMessageLevel::Basic);
        PostClicks({&In<TRadioButton>(view, "FTPViewNo"), &In<TButton>(view, "OKBtn")});
        EXPECT_EQ(view.ShowModal(), mrOk);
        EXPECT_EQ(window.Pane().Level(), TFtpMessageLevel::None);
        EXPECT_FALSE(window.DialogOpen(MonitorDialog::View));
    }
    const IniDocument saved = folder.Read();
    EXPECT_EQ(saved.ReadString("ViewFTP", "No", ""), "1");
    EXPECT_EQ(saved.ReadString("ViewFTP", "Basic", ""), "0");
    EXPECT_EQ(saved.ReadString("ViewFTP", "All", ""), "0");

    TMonitorMainForm restarted;
    restarted.SetExeDir(folder.Dir());
    TFormView view(restarted);
    EXPECT_EQ(In<TRadioGroup>(view, "RadioGroup1").ItemIndex(), -1) << "no button is set from the file";
    EXPECT_EQ(restarted.Pane().Level(), TFtpMessageLevel::Basic);
}

TEST_F(DialogsOnMainWindow, HiddenColumnsAreOnePixelWideAndShownOnesGetTheirDefaultWidth)
{
    TListView& active = In<TListView>(window, "ListView1");
    TListView& devices = In<TListView>(window, "ListView2");
    active.SetColumnWidth(6, 77); // the operator widened "Time"
    TFormView view(window);
    // The file's defaults: Call, IP, ID, Date and Card of the active list
    // and IP of the device list are hidden at start.
    for (int column : {1, 3, 5, 7, 9})
        EXPECT_EQ(active.ColumnWidth(column), 1) << column;
    EXPECT_EQ(devices.ColumnWidth(2), 1);
    EXPECT_EQ(active.ColumnWidth(6), 77);

    PostClicks({&In<TCheckBox>(view, "CardActiveBox"), &In<TCheckBox>(view, "ViewIPCheckBox"),
                &In<TCheckBox>(view, "TimeActiveBox"), &In<TButton>(view, "OKBtn")});
    ASSERT_EQ(view.ShowModal(), mrOk);
    EXPECT_EQ(active.ColumnWidth(9), 60) << "Card shown again";
    EXPECT_EQ(devices.ColumnWidth(2), 90) << "IP shown again";
    EXPECT_EQ(active.ColumnWidth(6), 1) << "Time hidden";

    active.SetColumnWidth(9, 45); // resized by the operator: kept
    PostClicks({&In<TCheckBox>(view, "TimeActiveBox"), &In<TButton>(view, "OKBtn")});
    ASSERT_EQ(view.ShowModal(), mrOk);
    EXPECT_EQ(active.ColumnWidth(6), 75) << "a hidden column comes back with its default width";
    EXPECT_EQ(active.ColumnWidth(9), 45);
    EXPECT_EQ(folder.Read().ReadString("ColumnsActive", "ActiveTime", ""), "1");
}

TEST_F(DialogsOnMainWindow, ActiveListHeadersAreSavedButShownAgainAtTheNextStart)
{
    {
        TFormView view(window);
        PostClicks({&In<TCheckBox>(view, "ShowColHeadActiveList"), &In<TButton>(view, "OKBtn")});
        ASSERT_EQ(view.ShowModal(), mrOk);
        EXPECT_NE(GetWindowLongPtrW(In<TListView>(window, "ListView1").Handle(), GWL_STYLE) &
                      LVS_NOCOLUMNHEADER,
                  0);
    }
    EXPECT_EQ(folder.Read().ReadString("ViewList", "ActiveHeaders", ""), "0");
    TFormView view(window);
    EXPECT_TRUE(In<TCheckBox>(view, "ShowColHeadActiveList").Checked());
    EXPECT_EQ(GetWindowLongPtrW(In<TListView>(window, "ListView1").Handle(), GWL_STYLE) & LVS_NOCOLUMNHEADER,
              0);
}

TEST_F(DialogsOnMainWindow, TheMonitorPaneTurnedOnTakesHalfOfTheRightPanel)
{
    TFormView view(window);
    TMemo& pane = In<TMemo>(window, "Memo1");
    TListView& active = In<TListView>(window, "ListView1");
    const int height = In<TPanel>(window, "Panel2").Height();
    EXPECT_FALSE(pane.Visible()) << "hidden by the file's default";
    EXPECT_EQ(active.Height(), height);

    PostClicks({&In<TCheckBox>(view, "ViewMonitorListChB"), &In<TButton>(view, "OKBtn")});
    ASSERT_EQ(view.ShowModal(), mrOk);
    EXPECT_TRUE(pane.Visible());
    EXPECT_EQ(active.Height(), height / 3 * 2);

    active.SetHeight(50);
    PostClicks({&In<TButton>(view, "OKBtn")});
    ASSERT_EQ(view.ShowModal(), mrOk);
    EXPECT_EQ(active.Height(), 50) << "turning it on again changes nothing";
}

TEST_F(DialogsOnMainWindow, SettingsFromTheFileAreClampedIntoTheDialogsRanges)
{
    folder.Write(
        "[FTP]\r\nRetries=1000000\r\nSave=1\r\nTimeOut=-4\r\n[Audio]\r\nBuffers=1\r\nBufferSize=99999\r\n"
        "OutputDevice=40\r\n");
    TFormSettings settings(window, PlayerSettingsPort{});
    EXPECT_EQ(window.Sessions().Retries(), 16);
    EXPECT_EQ(window.Listening().ChunkSize(), 1050);
    EXPECT_EQ(settings.BufferCountValue(), 3);
    EXPECT_EQ(window.Sessions().TimeOut(), 1);
    EXPECT_TRUE(window.Pane().Logging());
    EXPECT_EQ(window.Listening().OutputDevice(), -1) << "no device with that index";
    EXPECT_EQ(In<TEdit>(settings, "MemoFTPTimeOut").Text(), "16");
}

TEST_F(DialogsOnMainWindow, CancelReloadsRetriesWithItsOwnDefaultAndEveryCloseSaves)
{
    TFormSettings settings(window, PlayerSettingsPort{});
    EXPECT_EQ(window.Sessions().Retries(), 3);
    EXPECT_EQ(window.Sessions().TimeOut(), 3);
    for (const char* name : {"FtpClient1", "FtpClient2"})
        EXPECT_EQ(In<TFtpClient>(window, name).Timeout(), 3) << "the time-out reaches both clients";
    PostClicks({&In<TButton>(settings, "CancelBtn")});
    EXPECT_EQ(settings.ShowModal(), mrCancel);
    const IniDocument saved = folder.Read();
    EXPECT_EQ(saved.ReadInteger("FTP", "Retries", 0), 2);
    EXPECT_EQ(saved.ReadInteger("FTP", "TimeOut", 0), 3);
    EXPECT_EQ(saved.ReadInteger("Audio", "Buffers", 0), 8);
    EXPECT_EQ(saved.ReadInteger("Audio", "BufferSize", 0), 768);
    EXPECT_EQ(saved.ReadInteger("Audio", "OutputDevice", 99), -1) << "no device listed";
    EXPECT_EQ(window.Sessions().Retries(), 3) << "Cancel applies nothing";
    EXPECT_FALSE(window.DialogOpen(MonitorDialog::Settings));
}

TEST_F(DialogsOnMainWindow, OkWhilePlayingAppliesNothingButTheCloseSaves)
{
    TFormSettings settings(window, PlayerSettingsPort{});
    window.Listening().SetPlaying(true);
    In<TEdit>(settings, "MemoFTPTimeOut").SetText("9");
    PostClicks({&In<TButton>(settings, "OKBtn")});
    EXPECT_EQ(settings.ShowModal(), mrOk);
    EXPECT_EQ(window.Sessions().Retries(), 3);
    EXPECT_EQ(folder.Read().ReadInteger("FTP", "Retries", 0), 9);
}

// "MonSettings.ini" held by another program while a dialog reads it (made at
// the start, or Cancel) or saves it (every close): nothing is written over it,
// neither the other dialog's keys nor the updater's, and the dialog says so.
TEST_F(DialogsOnMainWindow, AFileThatCannotBeReadIsNotWrittenOverAndTheDialogSaysSo)
{
    const std::string stored = "[ViewList]\r\nViewMonList=1\r\nViewDeviceList=0\r\n[ColumnsActive]\r\n"
                               "ActiveCard=1\r\n[FTP]\r\nRetries=7\r\nSave=1\r\nTimeOut=9\r\n[Audio]\r\n"
                               "Buffers=5\r\n[Update]\r\nPublicKey=04ab\r\n";
    enum class Held { AtTheStart, AtTheClose, AtCancel };
    const struct {
        const char* name;
        bool view; // else the settings dialog
        Held held;
    } cases[] = {
        {"view dialog made while held", true, Held::AtTheStart},
        {"view dialog closed while held", true, Held::AtTheClose},
        {"view dialog cancelled while held", true, Held::AtCancel},
        {"settings dialog made while held", false, Held::AtTheStart},
        {"settings dialog closed while held", false, Held::AtTheClose},
        {"settings dialog cancelled while held", false, Held::AtCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.Write(stored);
        MessageWindowCatcher notices;
        MessageWindowCatcher errorBoxes(L"#32770");
        FileHandle held;
        if (c.held == Held::AtTheStart)
            held = folder.Hold();
        std::unique_ptr<TForm> dialog;
        const MessageTexts* messages = nullptr;
        int told = 0;
        if (c.view) {
            auto view = std::make_unique<TFormView>(window);
            messages = &view->Messages;
            told = 10;
            dialog = std::move(view);
        } else {
            auto settings = std::make_unique<TFormSettings>(window, PlayerSettingsPort{});
            messages = &settings->Messages;
            told = 11;
            dialog = std::move(settings);
        }
        held.Reset();
        if (c.held != Held::AtTheStart)
            held = folder.Hold();
        // Every box of the view changed, and every setting: none of it may reach the file.
        if (c.view) {
            for (const char* name : {"ViewMonitorListChB", "ViewDeviceListChB", "CardActiveBox"})
                In<TCheckBox>(*dialog, name).SetChecked(!In<TCheckBox>(*dialog, name).Checked());
        } else {
            In<TEdit>(*dialog, "MemoFTPTimeOut").SetText("2");
            In<TCheckBox>(*dialog, "LogFTPtoFile").SetChecked(false);
        }
        PostClicks({&In<TButton>(*dialog, c.held == Held::AtCancel ? "CancelBtn" : "OKBtn")});
        dialog->ShowModal();
        held.Reset();
        EXPECT_EQ(folder.Text(), stored);
        EXPECT_EQ(notices.Take(), std::vector<std::string>{messages->Text(told)});
        EXPECT_TRUE(errorBoxes.Take().empty()) << "a failure reported as an error instead";
        EXPECT_EQ(messages->Text(told), BuiltInMessage(c.view ? "VW10" : "SM11"));
    }
}

// The dialogs are made once and shown again and again: each opens centred on
// the main window where it is now, also when it was left off the screen.
TEST_F(DialogsOnMainWindow, EveryReusedDialogOpensOverTheMainWindowWhereItIsNow)
{
    Recorder& entry = window.TheList().Add();
    entry.Name = "Lab(1)";
    entry.IP = "10.0.0.9";
    window.SetEditedRecord(&entry);
    TFormView view(window);
    TFormSettings settings(window, PlayerSettingsPort{});
    TFormAdd add(window);
    TFormDevice device(window);
    TAboutBox about(&window, nullptr);
    window.Show();
    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    RECT main{};
    GetWindowRect(window.Handle(), &main);
    const int mainWidth = main.right - main.left, mainHeight = main.bottom - main.top;
    ASSERT_GE(work.right - work.left, mainWidth + 40) << "the work area is too small for the test";
    ASSERT_GE(work.bottom - work.top, mainHeight + 40);
    const struct {
        const char* name;
        TForm& dialog;
    } dialogs[] = {
        {"view", view}, {"settings", settings}, {"add", add}, {"device", device}, {"about", about}};
    // The main window near one corner of the work area, then near the other; the dialog left
    // far off the screen between two shows.
    const struct {
        int left, top;
        bool dialogOffScreen;
    } places[] = {{work.left + 10, work.top + 10, false},
                  {work.right - mainWidth - 10, work.bottom - mainHeight - 10, false},
                  {work.left + 20, work.bottom - mainHeight - 20, true}};
    MessageWindowCatcher messages;
    for (const auto& d : dialogs)
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(d.name) + " at " + std::to_string(place.left) + "," +
                         std::to_string(place.top));
            SetWindowPos(window.Handle(), nullptr, place.left, place.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (place.dialogOffScreen)
                SetWindowPos(d.dialog.Handle(), nullptr, -20000, -20000, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The edit dialog opens on a selected device row only.
            window.DrawList();
            In<TListView>(window, "ListView2").SelectRow(0);
            RECT shown{};
            ShowModalAndRun(d.dialog, [&] {
                GetWindowRect(d.dialog.Handle(), &shown);
                PostMessageW(d.dialog.Handle(), WM_CLOSE, 0, 0);
            });
            EXPECT_TRUE(messages.Take().empty());
            RECT now{};
            GetWindowRect(window.Handle(), &now);
            ASSERT_EQ(now.left, place.left);
            EXPECT_NEAR((shown.left + shown.right) / 2, (now.left + now.right) / 2, 1);
            EXPECT_NEAR((shown.top + shown.bottom) / 2, (now.top + now.bottom) / 2, 1);
        }
}

// The player control's device list through its COM interface.
PlayerSettingsPort ControlPort(ISonvelo* control)
{
    PlayerSettingsPort port;
    port.NumberPlayDevices = [control] {
        LONG count = 0;
        return SUCCEEDED(control->get_NumberPlayDevices(&count)) ? static_cast<int>(count) : 0;
    };
    port.GetPlayName = [control](int index) {
        BSTR name = nullptr;
        std::string text;
        if (SUCCEEDED(control->get_GetPlayName(index, &name)) && name) {
            const int length = WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
            text.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
            WideCharToMultiByte(CP_ACP, 0, name, -1, text.data(), length, nullptr, nullptr);
        }
        SysFreeString(name);
        return text;
    };
    port.SetBufferCount = [control](int count) { control->put_BufferCount(count); };
    return port;
}

TEST_F(DialogsOnMainWindow, TheSettingsDialogListsTheDevicesTheControlReports)
{
    ComApartment com;
    ASSERT_EQ(RegisterControlLibrary(), S_OK);
    ComPtr<ISonvelo> control;
    ASSERT_TRUE(CreateControlByProgId(control));
    PlayerSettingsPort port = ControlPort(control.Get());
    std::vector<int> bufferCounts;
    port.SetBufferCount = [&, set = port.SetBufferCount](int count) {
        bufferCounts.push_back(count);
        set(count);
    };
    const int count = port.NumberPlayDevices();
    ASSERT_GT(count, 0) << "the test machine's sound card";

    folder.Write("[Audio]\r\nBuffers=5\r\nOutputDevice=" + std::to_string(count - 1) + "\r\n");
    TFormSettings settings(window, port);
    TComboBox& devices = In<TComboBox>(settings, "ComboBox1");
    ASSERT_EQ(devices.ItemCount(), count);
    for (int j = 0; j < count; ++j)
        EXPECT_EQ(devices.Item(j), port.GetPlayName(j)) << j;
    EXPECT_EQ(devices.ItemIndex(), count - 1);
    EXPECT_EQ(window.Listening().OutputDevice(), count - 1);
    EXPECT_EQ(bufferCounts, std::vector<int>{5}) << "the buffer count goes to the player once";
}

} // namespace
