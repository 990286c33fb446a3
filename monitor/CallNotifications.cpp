// TMonitorMainForm: the notification socket `NMUDP1`, its handler and the
// automatic listening gate.

#include "Monitormain.h"

#include "FtpClient.h"
#include "Menus.h"
#include "RecorderStates.h"
#include "StatusBar.h"
#include "UdpSocket.h"

#include <functional>
#include <iterator>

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
    NMUDP1.OnStreamInvalid = [always] { always("NMUDP1StreamInvalid"); };
    NMUDP1.OnBufferInvalid = [always] { always("NMUDP1BufferInvalid"); };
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
    HandleNotificationDatagram(bytes, fromPort, fromIP, TheList, ActiveList, sink, Messages);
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
    // The open dialogs' refusals, in this order: add, edit, view, settings, about.
    const std::uint8_t dialogOpen[] = {AddDialogOpen, DeviceDialogOpen, ViewDialogOpen, SettingsDialogOpen,
                                       AboutDialogOpen};
    bool refused = false;
    for (int j = 0; j < static_cast<int>(std::size(dialogOpen)); ++j) {
        if (dialogOpen[j]) {
            NotificationMessage(Messages.Text(19 + j));
            refused = true;
        }
    }
    if (refused)
        return;
    const TMenuItem* registerMain = Find<TMenuItem>("RegisterMain");
    if ((registerMain && !registerMain->Enabled()) || FtpClient1.Connected()) {
        Memo1LinesAdd(Messages.Text(47), ShowAt(PaneLevel::Always));
        return;
    }
    ListeningRequested(entry);
    if (TransferStarted) {
        NotificationMessage(Messages.Text(25));
        return;
    }
    // A session requested earlier may still be connecting (its connect runs
    // this handler again): it keeps its entry and goes on.
    const bool sessionRequested = MonitorRequested || FtpClient2.Connected();
    StatusBar1.SetPanelText(3, Messages.Text(58));
    MonitorRequested = true;
    SetMonitorCommandsEnabled(false);
    if (sessionRequested)
        return;
    MonitoredRecord = &entry;
    ConnectAllert(entry);
}
