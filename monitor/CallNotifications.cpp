// TMonitorMainForm: the notification socket `NMUDP1`, its handler and the
// automatic listening gate.

#include "Monitormain.h"

#include "FtpClient.h"
#include "Menus.h"
#include "RecorderStates.h"
#include "StatusBar.h"
#include "ToolBar.h"
#include "UdpSocket.h"

#include <functional>

namespace {

// The window's side of the notification rules.
class MainFormSink : public NotificationSink {
public:
    MainFormSink(TMonitorMainForm& form, TNMUDP& udp, std::function<void(const std::string&)> message)
        : form_(form), udp_(udp), message_(std::move(message))
    {
    }

    void PaneLine(const std::string& text) override { form_.Memo1LinesAdd(text, form_.ShowAt(PaneLevel::Always)); }
    void PaneLineAll(const std::string& text) override { form_.Memo1LinesAdd(text, form_.ShowAt(PaneLevel::All)); }
    bool SendAcknowledge(const std::string& address, std::string_view text) override
    {
        return udp_.SendBuffer(address, kNotificationPort, text);
    }
    void ShowMessage(const std::string& text) override { message_(text); }
    void ListsChanged() override
    {
        form_.DrawList();
        form_.DrawActiveList();
    }
    void EndListening(Recorder& /*entry*/) override { form_.DisConnect(); }
    void RequestMonitor(Recorder& entry) override { form_.Monitor(entry); }

private:
    TMonitorMainForm& form_;
    TNMUDP& udp_;
    std::function<void(const std::string&)> message_;
};

} // namespace

void TMonitorMainForm::CreateNotificationSocket()
{
    const auto always = [this](const std::string& text) { Memo1LinesAdd(text, ShowAt(PaneLevel::Always)); };
    NMUDP1.OnDataReceived = [this](std::string_view bytes, std::uint16_t fromPort, const std::string& fromIP) {
        NMUDP1DataReceived(bytes, fromPort, fromIP);
    };
    NMUDP1.OnStatus = [always](const std::string& status) { always("NMUDP1Status" + status); };
    NMUDP1.OnInvalidHost = [always](const std::string&) { always("NMUDP1InvalidHost(bool &handled)"); };
    // Without the port the monitor still runs: it only hears no notifications.
    try {
        NMUDP1.Listen(kNotificationPort);
    } catch (const SocketError& error) {
        always(std::string("NMUDP1Status") + error.what());
    }
}

void TMonitorMainForm::NMUDP1DataReceived(std::string_view bytes, std::uint16_t fromPort, const std::string& fromIP)
{
    MainFormSink sink(*this, NMUDP1, [this](const std::string& text) { NotificationMessage(text); });
    HandleNotificationDatagram(bytes, fromPort, fromIP, TheList, ActiveList, sink, notificationTexts_);
}

void TMonitorMainForm::NotificationMessage(const std::string& text)
{
    // The message window runs a nested message loop in which further
    // datagrams arrive: their messages go to the pane instead of nesting.
    if (notificationMessageOpen_) {
        Memo1LinesAdd(text, ShowAt(PaneLevel::Always));
        return;
    }
    notificationMessageOpen_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{notificationMessageOpen_};
    DisplayMessage(text);
}

void TMonitorMainForm::Monitor(Recorder& entry)
{
    const char* const refusal = "Cannot start monitoring when settings are being made";
    bool refused = false;
    for (std::uint8_t open : {AddDialogOpen, DeviceDialogOpen, ViewDialogOpen, SettingsDialogOpen, AboutDialogOpen}) {
        if (open) {
            NotificationMessage(refusal);
            refused = true;
        }
    }
    if (refused)
        return;
    const TMenuItem* registerMain = Find<TMenuItem>("RegisterMain");
    if ((registerMain && !registerMain->Enabled()) || FtpClient1.Connected()) {
        Memo1LinesAdd("Cannot Monitor while registering", ShowAt(PaneLevel::Always));
        return;
    }
    ListeningRequested(entry);
    if (TransferStarted) {
        NotificationMessage("FTP not ready");
        return;
    }
    StatusBar1.SetPanelText(3, "Monitoring");
    MonitorRequested = true;
    if (ToolButtonMonitor >= 0)
        ToolBar1.SetButtonEnabled(ToolButtonMonitor, false);
    for (const char* name : {"Monitor1", "Monitor2"})
        if (TMenuItem* item = Find<TMenuItem>(name))
            item->SetEnabled(false);
    MonitoredRecord = &entry;
    ConnectAllert(entry);
}
