#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "dialogs/FormAdd.h"
#include "dialogs/FormDevice.h"
#include "widgets/Label.h"
#include "widgets/ListView.h"
#include "widgets/MaskEdit.h"
#include "widgets/Memo.h"
#include "windowing/Menus.h"
#include "win/support/MessageWindowCatcher.h"
#include "main/Monitormain.h"
#include "widgets/StatusBar.h"
#include "runtime/Timer.h"
#include "widgets/ToolBar.h"
#include "edit/Xktstdca.h"
#include "win/monitor/InsideModal.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// The main window and the two dialogs, in process; the program folder holds
// no language file, so the dialogs keep their built-in texts.
class RecorderDialogs : public ::testing::Test {
protected:
    RecorderDialogs()
    {
        window.SetExeDir(std::filesystem::temp_directory_path().string() + "\\NoLanguageHere\\");
        // The start-up registration would draw the list again (no row selected)
        // under a dialog opened before its timer fired.
        window.Find<TTimer>("RegAllatStartupTimer")->SetEnabled(false);
    }

    void Fill(const char* name, const char* ip, const char* password, const char* port, int type)
    {
        add.ClearEntries();
        add.PrepareNewDevice(window.ExeDir(), 2);
        add.EditName.SetText(name);
        add.EditIP.SetText(ip);
        add.EditPass.SetText(password);
        add.EditPort.SetText(port);
        add.ComboType.SetItemIndex(type);
        add.ComboTypeChange();
    }
    bool RegisterCommandEnabled()
    {
        TToolBar& toolBar = *window.Find<TToolBar>("ToolBar1");
        return toolBar.ButtonEnabled(toolBar.FindButton("ToolButtonRegister")) &&
               window.Find<TMenuItem>("RegisterAllPop")->Enabled();
    }
    std::string RegistrationPanel() { return window.Find<TStatusBar>("StatusBar1")->PanelText(1); }
    // A listed entry, its row selected, as the edit dialog's entry.
    Recorder& AddEntryToEdit()
    {
        Recorder& entry = window.TheList().Add();
        entry.Name = "Lab(1)";
        entry.IP = "10.0.0.9";
        entry.Pass = "pw";
        entry.Port = 21;
        window.DrawList();
        window.Find<TListView>("ListView2")->SelectRow(0);
        window.SetEditedRecord(&entry);
        return entry;
    }

    MessageWindowCatcher messages;
    TMonitorMainForm window;
    TFormAdd add{window};
    TFormDevice device{window};
};

TEST_F(RecorderDialogs, AMultiRecorderBecomesEightChannelsAndOnlyTheFirstRegisters)
{
    std::vector<std::string> registered;
    add.RegisterEntry = [&](Recorder& entry) {
        registered.push_back(entry.Name);
        EXPECT_EQ(RegistrationPanel(), "Registering ");
        EXPECT_FALSE(RegisterCommandEnabled());
        entry.State = Registered;
    };
    Fill("Office", "10.0.0.7", "secret", "2121", RecorderMulti);
    EXPECT_EQ(add.ChannelInp.Value(), 8);
    EXPECT_TRUE(window.DialogOpen(MonitorDialog::Add));
    EXPECT_EQ(ShowModalAndRun(add, [&] { add.ButtonAddClick(); }), mrOk);

    EXPECT_EQ(messages.Take(), Texts{});
    EXPECT_EQ(registered, Texts{"Office(1)"});
    ASSERT_EQ(window.TheList().Count(), 8u);
    for (int i = 1; i <= 8; ++i) {
        const Recorder& entry = window.TheList()[i - 1];
        EXPECT_EQ(entry.Name, "Office(" + std::to_string(i) + ")");
        EXPECT_EQ(entry.iChannel, i);
        EXPECT_EQ(entry.IP, "10.0.0.7");
        EXPECT_EQ(entry.Pass, "secret");
        EXPECT_EQ(entry.Port, 2121);
        EXPECT_EQ(entry.User, "[PVJD]");
        EXPECT_EQ(entry.RecorderType, RecorderMulti);
        EXPECT_TRUE(entry.RegDirect && entry.RegAllways);
        EXPECT_EQ(entry.State, Registered);
        EXPECT_EQ(entry.PrevState, Unregistered);
    }
    EXPECT_EQ(RegistrationPanel(), " ");
    EXPECT_TRUE(RegisterCommandEnabled());
    EXPECT_FALSE(window.DialogOpen(MonitorDialog::Add));
}

TEST_F(RecorderDialogs, ARegistrationTurnsOffTheRegistrationCommandsAndNothingElse)
{
    const Texts registrationItems = {"Newdevice1",         "RegisterMain",        "RegisterselectedMainSub",
                                     "RegisterAllMainSub", "RegisterselectedPop", "RegisterAllPop"};
    const Texts otherItems = {"Opendevice1", "Removedevice1", "Stop2", "Stop1", "AllertMainSub", "MenuAudio"};
    const Texts registrationButtons = {"ToolButton7", "ToolButtonRegister"};
    const Texts otherButtons = {"ToolButton6", "ToolButton4", "ToolButtonAllert", "ToolButtonStop"};
    TToolBar& toolBar = *window.Find<TToolBar>("ToolBar1");
    const auto expectEnabled = [&](bool registrationEnabled) {
        for (const std::string& name : registrationItems)
            EXPECT_EQ(window.Find<TMenuItem>(name)->Enabled(), registrationEnabled) << name;
        for (const std::string& name : registrationButtons)
            EXPECT_EQ(toolBar.ButtonEnabled(toolBar.FindButton(name)), registrationEnabled) << name;
        for (const std::string& name : otherItems)
            EXPECT_TRUE(window.Find<TMenuItem>(name)->Enabled()) << name;
        for (const std::string& name : otherButtons)
            EXPECT_TRUE(toolBar.ButtonEnabled(toolBar.FindButton(name))) << name;
    };
    int registrations = 0;
    add.RegisterEntry = [&](Recorder&) {
        ++registrations;
        expectEnabled(false);
    };
    Fill("Office", "10.0.0.7", "pw", "21", RecorderSingle);
    add.ButtonAddClick();
    EXPECT_EQ(registrations, 1);
    expectEnabled(true);
}

TEST_F(RecorderDialogs, TheFirstChannelGoesToTheMainWindowsRegistrationSession)
{
    // Nothing listens on the port: the registration fails and no channel counts as registered.
    Fill("Office", "127.0.0.1", "pw", "1", RecorderMulti);
    add.ChannelInp.SetValue(2);
    add.ButtonAddClick();
    ASSERT_EQ(window.TheList().Count(), 2u);
    EXPECT_EQ(window.TheList()[1].State, Unregistered);
    const std::vector<std::string> lines = window.Find<TMemo>("Memo1")->Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Register  127.0.0.1"), lines.end());
    // The session's texts are the window's translated ones.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "127.0.0.1 " + window.Messages().Text(37)), lines.end());
    EXPECT_EQ(RegistrationPanel(), " ");
    EXPECT_TRUE(RegisterCommandEnabled());
}

TEST_F(RecorderDialogs, SingleRecordersAndRecordersNotRegisteredDirectly)
{
    int registrations = 0;
    add.RegisterEntry = [&](Recorder&) { ++registrations; };
    Fill("Office", "10.0.0.7", "pw", "21", RecorderSingle);
    EXPECT_FALSE(add.ChannelInp.Enabled());
    add.ButtonAddClick();
    ASSERT_EQ(window.TheList().Count(), 1u);
    EXPECT_EQ(window.TheList()[0].Name, "Office(1)");
    EXPECT_EQ(window.TheList()[0].iChannel, 0);
    EXPECT_EQ(window.TheList()[0].State, Unregistered) << "a failed registration leaves state 0";

    Fill("Store", "10.0.0.8", "pw", "21", RecorderISDN);
    add.RegDirect.SetChecked(false);
    add.ButtonAddClick();
    ASSERT_EQ(window.TheList().Count(), 31u);
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(window.TheList()[30].Name, "Store(30)");
    for (std::size_t i = 1; i < 31; ++i)
        EXPECT_EQ(window.TheList()[i].State + window.TheList()[i].PrevState, 0);
}

TEST_F(RecorderDialogs, EmptyAndDuplicateFieldsAreNamedAndNothingIsAdded)
{
    Fill("", "", "", "", RecorderSingle);
    add.ButtonAddClick();
    EXPECT_EQ(messages.Take(), (Texts{"No entry for Name", "No entry for IP Number", "No entry for Password",
                                      "No entry for Port"}));
    EXPECT_EQ(window.TheList().Count(), 0u);

    Recorder& office = window.TheList().Add();
    office.Name = "Office(1)";
    office.IP = "10.0.0.1";

    Fill("Office(1)", "10.0.0.1", "pw", "21", RecorderSingle);
    add.ButtonAddClick();
    EXPECT_EQ(messages.Take(), (Texts{"A device with that Name already exists",
                                      "A device with that IP Number already exists"}));
    EXPECT_EQ(add.EditName.Text(), "");
    EXPECT_EQ(add.EditIP.Text(), "");
    EXPECT_EQ(window.TheList().Count(), 1u);

    // "Office" is not the stored "Office(1)"; a port outside 1..65535 counts as none.
    for (const char* port : {"0", "70000"}) {
        Fill("Office", "10.0.0.2", "pw", port, RecorderSingle);
        add.ButtonAddClick();
        EXPECT_EQ(messages.Take(), Texts{"No entry for Port"}) << port;
        EXPECT_EQ(window.TheList().Count(), 1u);
    }
    Fill("Office", "10.0.0.2", "pw", "65535", RecorderSingle);
    add.ButtonAddClick();
    EXPECT_EQ(messages.Take(), Texts{});
    EXPECT_EQ(window.TheList().Count(), 2u);
}

TEST_F(RecorderDialogs, AnIsdnRecorderBecomesAsManyEntriesAsTheChannelFieldShows)
{
    add.RegisterEntry = [](Recorder&) {};
    Fill("Isdn", "10.0.0.8", "pw", "21", RecorderISDN);
    EXPECT_EQ(add.ChannelInp.Text(), "30");
    add.ButtonAddClick();
    ASSERT_EQ(window.TheList().Count(), 30u);
    EXPECT_EQ(window.TheList()[29].Name, "Isdn(30)");
    EXPECT_EQ(window.TheList()[29].iChannel, 30);

    // A number typed above the maximum is clamped when Add takes the focus.
    Fill("Lab", "10.0.0.9", "pw", "21", RecorderMulti);
    add.ChannelInp.SetText("12");
    add.ChannelInp.Perform(WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(add.ChannelInp.Text(), "8");
}

TEST_F(RecorderDialogs, TypeRulesOfBothDialogs)
{
    const struct {
        int type;
        bool channelLabel;
        bool enabled;
        int addValue;
        int maxValue; // Single's maximum of 1 is refused: the last one stays
    } cases[] = {{RecorderISDN, true, true, 30, 30},
                 {RecorderMulti, false, true, 8, 8},
                 {RecorderSingle, false, false, 1, 8}};
    for (const auto& c : cases) {
        add.ComboType.SetItemIndex(c.type);
        add.ComboTypeChange();
        EXPECT_EQ(add.ChannelL.Visible(), c.channelLabel) << c.type;
        EXPECT_EQ(add.LinesL.Visible(), !c.channelLabel) << c.type;
        EXPECT_EQ(add.ChannelInp.Enabled(), c.enabled) << c.type;
        EXPECT_EQ(add.ChannelInp.Text(), std::to_string(c.addValue)) << c.type;
        EXPECT_EQ(add.ChannelInp.MaxValue(), c.maxValue) << c.type;
        EXPECT_EQ(add.ChannelInp.MinValue(), 1) << c.type;
    }
    // The edit dialog keeps the channel number within the new limit.
    device.ChannelInp.SetValue(12);
    device.ComboType.SetItemIndex(RecorderISDN);
    device.ComboTypeChange();
    EXPECT_EQ(device.ChannelInp.Value(), 12);
    device.ComboType.SetItemIndex(RecorderMulti);
    device.ComboTypeChange();
    EXPECT_EQ(device.ChannelInp.Value(), 8);
}

TEST_F(RecorderDialogs, CancelRunsTheStopCommandAndEmptiesTheFields)
{
    Fill("Office", "10.0.0.7", "pw", "21", RecorderSingle);
    window.Sessions().ClearAbortRequest();
    add.ButtonCancelClick();
    EXPECT_TRUE(window.Sessions().AbortRequested());
    EXPECT_EQ(add.EditName.Text(), "");
    EXPECT_EQ(add.EditPort.Text(), "");
    EXPECT_TRUE(add.RegDirect.Checked());
    EXPECT_EQ(window.TheList().Count(), 0u);
}

TEST_F(RecorderDialogs, EditingFillsFromTheEntryRefillsEmptyFieldsAndStoresOnOK)
{
    Recorder& entry = window.TheList().Add();
    entry.Name = "Lab(3)";
    entry.IP = "10.0.0.9";
    entry.Pass = "pw";
    entry.Port = 2100;
    entry.RecorderType = RecorderISDN;
    entry.iChannel = 3;
    entry.State = Registered;
    window.DrawList();
    window.Find<TListView>("ListView2")->SelectRow(0);
    window.SetEditedRecord(&entry);

    const int result = ShowModalAndRun(device, [&] {
        EXPECT_TRUE(window.DialogOpen(MonitorDialog::Device));
        EXPECT_EQ(device.EditName.Text(), "Lab(3)");
        EXPECT_EQ(device.EditPort.Text(), "2100");
        EXPECT_EQ(device.ChannelInp.Value(), 3);
        EXPECT_TRUE(device.ChannelL.Visible());

        device.EditPort.SetText("");
        device.ButtonOKClick();
        EXPECT_EQ(messages.Take(), Texts{"No entry for Port"});
        EXPECT_EQ(device.EditPort.Text(), "2100");
        EXPECT_EQ(device.EditPass.Text(), "pw");

        device.EditName.SetText("Lab(4)");
        device.ComboType.SetItemIndex(RecorderSingle);
        device.ComboTypeChange();
        device.ButtonOKClick();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(window.DialogOpen(MonitorDialog::Device));
    EXPECT_EQ(entry.Name, "Lab(4)");
    EXPECT_EQ(entry.RecorderType, RecorderSingle);
    EXPECT_EQ(entry.iChannel, 0);
    EXPECT_EQ(entry.State, Registered);
}

TEST_F(RecorderDialogs, OkStoresIntoTheChosenEntryAfterTheListWasDrawnAgain)
{
    Recorder& entry = AddEntryToEdit();
    const int result = ShowModalAndRun(device, [&] {
        // A notification draws the lists while the dialog is open: no row stays selected.
        window.DrawList();
        device.EditName.SetText("Lab(2)");
        device.ButtonOKClick();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(entry.Name, "Lab(2)");
}

TEST_F(RecorderDialogs, AnEntryThatGotACallIsNotChanged)
{
    Recorder& entry = AddEntryToEdit();
    const int result = ShowModalAndRun(device, [&] {
        device.EditName.SetText("Other");
        entry.State = Active;
        device.ButtonOKClick();
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(messages.Take(), Texts{"Cannot change device when active"});
    EXPECT_EQ(entry.Name, "Lab(1)");

    // Without a selected row the dialog closes at once.
    window.DrawList();
    EXPECT_EQ(ShowModalAndRun(device, [] {}), mrCancel);
    EXPECT_EQ(messages.Take(), Texts{"No device selected"});
}

TEST(MaskEdit, ThePortMaskTakesUpToFiveDigits)
{
    TForm form(nullptr, "MaskForm", FormParams{L"TMaskTestForm", "mask"});
    TMaskEdit& port = TComponent::Create<TMaskEdit>(form, &form, "Port", 10, 10, 60);
    port.SetText("12a34567");
    port.SetEditMask("99999;0; ");
    EXPECT_EQ(port.Text(), "12345") << "text that does not fit is cut";
    port.SetText("");
    for (char c : std::string("4x2-1"))
        SendMessageW(port.Handle(), WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(port.Text(), "421");
}

} // namespace
