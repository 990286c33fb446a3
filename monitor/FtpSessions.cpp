// TMonitorMainForm: the registration session (`FtpClient1`) and the
// listening session (`FtpClient2`) with a recorder's FTP server, their
// connect loops, the Register, Monitor and Stop commands and the clients'
// event handlers.

#include "Monitormain.h"

#include "ConnectTimeout.h"
#include "FileStream.h"
#include "FtpClient.h"
#include "ListView.h"
#include "PrintableText.h"
#include "Menus.h"
#include "RecorderStates.h"
#include "StatusBar.h"
#include "ToolBar.h"

#include <ctime>

namespace {

// Panels of the status bar the sessions write.
const int kRegistrationPanel = 1;
const int kMonitoringPanel = 3;

std::uint32_t CalendarSeconds()
{
    return static_cast<std::uint32_t>(std::time(nullptr));
}

} // namespace

void TMonitorMainForm::CreateFtpClients()
{
    for (TFtpClient* client : {&FtpClient1, &FtpClient2}) {
        client->UserName = kRecorderUser;
        client->SetTimeout(1);
    }
    FtpClient1.ShareLocalFile = false;
    // The recording is read by live listening while it grows.
    FtpClient2.ShareLocalFile = true;

    FtpClient1.OnSessionConnected = [this](TFtpClient& client) {
        Line(client.HostName + " " + Messages.Text(41), PaneLevel::Basic);
    };
    FtpClient2.OnSessionConnected = [this](TFtpClient& client) {
        Line(client.HostName + " " + Messages.Text(65), PaneLevel::Basic);
    };
    FtpClient1.OnCommand = [this](TFtpClient&, const std::string& command) {
        CommandSent(command, "  Reg>> ", RegCmdStage, RegCommand);
    };
    FtpClient2.OnCommand = [this](TFtpClient&, const std::string& command) {
        CommandSent(command, "  Mon>> ", MonCmdStage, MonCommand);
    };
    FtpClient1.OnResponse = [this](TFtpClient& client) {
        Line("  " + Messages.Text(42) + PrintableText(client.LastResponse()), PaneLevel::All);
    };
    FtpClient2.OnResponse = [this](TFtpClient& client) {
        Line("  " + Messages.Text(64) + PrintableText(client.LastResponse()), PaneLevel::All);
    };
    FtpClient1.OnSessionClosed = [this](TFtpClient&, unsigned error) { FtpClient1SessionClosed(error); };
    FtpClient2.OnSessionClosed = [this](TFtpClient&, unsigned error) { FtpClient2SessionClosed(error); };
    FtpClient1.OnBgException = [this](TFtpClient&, const std::string& message) {
        Line(Messages.Text(52) + message, PaneLevel::Always);
    };
    FtpClient2.OnProgress = [this](TFtpClient&, std::int64_t bytes) { FtpClient2Progress(bytes); };
    FtpClient2.OnRequestDone = [this](TFtpClient&, bool succeeded) { FtpClient2RequestDone(succeeded); };
}

void TMonitorMainForm::Line(const std::string& text, PaneLevel level)
{
    Memo1LinesAdd(text, ShowAt(level));
}

void TMonitorMainForm::CommandSent(const std::string& command, const char* prefix, std::uint8_t& stage,
                                   FtpCommandTrace& trace)
{
    trace.word = CommandWord(command);
    trace.line = CommandSentLine(prefix, command);
    if (const std::uint8_t moved = CommandStage(command))
        stage = moved;
    Line(trace.line, PaneLevel::All);
}

void TMonitorMainForm::SetRegistrationCommandsEnabled(bool enabled)
{
    for (const char* name : {"Newdevice1", "RegisterMain", "RegisterselectedMainSub", "RegisterAllMainSub",
                             "RegisterselectedPop", "RegisterAllPop"})
        if (TMenuItem* item = Find<TMenuItem>(name))
            item->SetEnabled(enabled);
    for (int button : {ToolButtonNewDevice, ToolButtonRegister})
        if (button >= 0)
            ToolBar1.SetButtonEnabled(button, enabled);
}

void TMonitorMainForm::SetMonitorCommandsEnabled(bool enabled)
{
    if (ToolButtonMonitor >= 0)
        ToolBar1.SetButtonEnabled(ToolButtonMonitor, enabled);
    for (const char* name : {"Monitor1", "Monitor2"})
        if (TMenuItem* item = Find<TMenuItem>(name))
            item->SetEnabled(enabled);
}

// ---- registration

bool TMonitorMainForm::RegisterConnect()
{
    const std::string& host = FtpClient1.HostName;
    for (std::int32_t attempt = 1;; ++attempt) {
        const std::int32_t timeout = ConnectTimeoutAt(CalendarSeconds(), attempt);
        if (attempt >= 2)
            Line(host + "  " + Messages.Text(70) + " " + std::to_string(attempt - 1) + " " + std::to_string(timeout)
                     + " sec",
                 PaneLevel::All);
        FtpClient1.SetTimeout(timeout);
        if (FtpClient1.Connect())
            return true;
        if (attempt >= Retries + 1 || AbortRequested)
            return false;
    }
}

void TMonitorMainForm::Register(Recorder& entry)
{
    if (FtpClient1.Connected())
        return;
    if (FtpClient2.Connected()) {
        Line(Messages.Text(39), PaneLevel::Always);
        return;
    }
    Line("", PaneLevel::Always);
    RegResult = ResultPending;
    RegCmdStage = StageNone;
    RegCommand = {};
    FtpClient1.HostName = entry.IP;
    FtpClient1.Port = std::to_string(entry.Port);
    FtpClient1.PassWord = entry.Pass;
    FtpClient1.LocalFileName = ExeDir + kRegistrationFile;
    const std::string host = entry.IP;
    Line(Messages.Text(69) + "  " + host, PaneLevel::Always);

    if (!PasswordKnown(entry)) {
        RegResult = ResultFailed;
        RegistrationFailed(entry);
    } else if (RegisterConnect()) {
        // The listing only proves the session works; nobody reads it. Why it
        // failed (a listing without end is cut short) shows in the pane.
        if (!FtpClient1.Dir())
            Line(host + "  " + Messages.Text(38) + PrintableText(FtpClient1.ErrorMessage()), PaneLevel::Always);
        FtpClient1.SetTimeout(1);
        FtpClient1.Quit();
        RegResult = ResultSucceeded;
        Line(host + " " + Messages.Text(36), PaneLevel::Always);
        RegistrationSucceeded(entry);
    } else {
        const std::string error = PrintableText(FtpClient1.ErrorMessage());
        RegResult = ResultFailed;
        FtpClient1.SetTimeout(1);
        FtpClient1.Quit();
        RegistrationFailed(entry);
        Line(host + " " + Messages.Text(37), PaneLevel::Always);
        Line(host + "  " + Messages.Text(38) + error, PaneLevel::Basic);
        if (AbortRequested)
            Line(host + "  " + Messages.Text(71), PaneLevel::Always);
    }
    DrawList();
    DrawActiveList();
}

void TMonitorMainForm::RegisterAll()
{
    SetRegistrationCommandsEnabled(false);
    StatusBar1.SetPanelText(kRegistrationPanel, Messages.Text(57));
    // By index: the list may change while a session waits.
    for (std::size_t i = 0; i < TheList.Count() && !AbortRequested; ++i) {
        RegResult = ResultPending;
        Recorder& entry = TheList[i];
        if (!entry.RegAllways)
            continue;
        const Recorder* before = i > 0 ? &TheList[i - 1] : nullptr;
        if (!before || before->IP != entry.IP)
            Register(entry);
        else
            TakeOverRegistration(entry, *before);
    }
    if (FtpClient1.Connected())
        return;
    StatusBar1.SetPanelText(kRegistrationPanel, "");
    SetRegistrationCommandsEnabled(true);
}

void TMonitorMainForm::RegisterAllCommand()
{
    AbortRequested = false;
    StatusBar1.SetPanelText(kRegistrationPanel, Messages.Text(57));
    SetRegistrationCommandsEnabled(false);
    RegisterAll();
}

void TMonitorMainForm::RegisterSelectedCommand()
{
    AbortRequested = false;
    StatusBar1.SetPanelText(kRegistrationPanel, Messages.Text(57));
    SetRegistrationCommandsEnabled(false);
    const int row = ListView2.SelectedRow();
    if (row >= 0 && ListView2.RowData(row))
        Register(*static_cast<Recorder*>(ListView2.RowData(row)));
    else
        DisplayMessage(Messages.Text(33));
    if (!FtpClient1.Connected()) {
        StatusBar1.SetPanelText(kRegistrationPanel, "");
        SetRegistrationCommandsEnabled(true);
    }
}

void TMonitorMainForm::FtpClient1SessionClosed(unsigned error)
{
    const std::string& host = FtpClient1.HostName;
    RegErrorCode = std::to_string(error);
    Line(host + " " + Messages.Text(40), PaneLevel::Basic);
    Line(host + "  " + Messages.Text(38) + RegErrorCode, PaneLevel::All);
    if (RegResult == ResultFailed)
        Line(SessionClosedDiagnostic(RegCmdStage, host, RegErrorCode, false, Messages), PaneLevel::All);
}

// ---- listening

bool TMonitorMainForm::ListeningCancelled() const
{
    return !listeningEntry_ || listeningEntry_->State != Monitoring;
}

bool TMonitorMainForm::MonitorConnect()
{
    const std::string& host = FtpClient2.HostName;
    Line(Messages.Text(45) + "  " + host, PaneLevel::Always);
    for (std::int32_t attempt = 1;; ++attempt) {
        if (attempt >= 2)
            Line(host + "  " + Messages.Text(70) + " " + std::to_string(attempt - 1), PaneLevel::All);
        FtpClient2.SetTimeout(ConnectTimeoutAt(CalendarSeconds(), attempt));
        if (FtpClient2.Connect())
            return true;
        // A hang-up or Stop meanwhile ended the call: no more attempts.
        if (attempt >= Retries + 1 || ListeningCancelled())
            return false;
    }
}

void TMonitorMainForm::Connect(Recorder& entry)
{
    StartListening(entry, false);
}

void TMonitorMainForm::ConnectAllert(Recorder& entry)
{
    StartListening(entry, true);
}

void TMonitorMainForm::StartListening(Recorder& entry, bool automatic)
{
    if (FtpClient2.Connected())
        return;
    if (!PasswordKnown(entry)) {
        MonResult = ResultFailed;
        StatusBar1.SetPanelText(kMonitoringPanel, " ");
        MonitorRequested = false;
        AlertSession = false;
        SetMonitorCommandsEnabled(true);
        DrawList();
        DrawActiveList();
        return;
    }
    MonResult = ResultPending;
    entry.State = Monitoring;
    Line("", PaneLevel::Always);
    DrawList();
    DrawActiveList();
    MonCmdStage = StageNone;
    MonErrorCode.clear();
    MonCommand = {};
    FtpClient2.HostName = entry.IP;
    FtpClient2.HostFileName = ChannelFileName(entry.iChannel);
    FtpClient2.PassWord = entry.Pass;
    FtpClient2.Port = std::to_string(entry.Port);
    listeningEntry_ = &entry;
    const std::string host = entry.IP;

    const bool connected = MonitorConnect();
    if (connected && ListeningCancelled()) {
        // The call ended while the session was being set up: no download for it.
        MonResult = ResultSucceeded;
        FtpClient2.SetTimeout(1);
        FtpClient2.Quit();
        Line(host + "  " + Messages.Text(53), PaneLevel::Basic);
        return;
    }
    if (connected) {
        MonResult = ResultSucceeded;
        if (automatic)
            AlertSession = true;
        FtpClient2.LocalFileName = ExeDir + RecordingFileName(Messages.Text(35));
        Line(host + "  " + Messages.Text(48), PaneLevel::Always);
        // A download that hears nothing for the settings' time-out ends as a broken one.
        FtpClient2.SetTimeout(TimeOut);
        if (!FtpClient2.Get())
            FtpClient2RequestDone(false);
        return;
    }

    const std::string error = PrintableText(FtpClient2.ErrorMessage());
    MonResult = ResultFailed;
    // A refused login leaves the connection open: close it, or no later
    // session could start (and its diagnostic shows now).
    FtpClient2.SetTimeout(1);
    FtpClient2.Quit();
    if (!automatic)
        Line(host + "  " + Messages.Text(61), PaneLevel::Always);
    Line(host + "  " + Messages.Text(38) + error, PaneLevel::Always);
    ListeningEnded(entry);
    StatusBar1.SetPanelText(kMonitoringPanel, " ");
    MonitorRequested = false;
    AlertSession = false;
    TransferStarted = false;
    SetMonitorCommandsEnabled(true);
    DrawList();
    DrawActiveList();
}

void TMonitorMainForm::EndFtpListening()
{
    if (!FtpClient2.Connected())
        return;
    FtpClient2.AbortXfer();
    FtpClient2.SetTimeout(1);
    FtpClient2.Quit();
    // Whatever QUIT left open.
    FtpClient2.Abort();
}

void TMonitorMainForm::ListeningFlagsCleared()
{
    if (FtpClient2.Connected())
        return;
    StatusBar1.SetPanelText(kMonitoringPanel, " ");
    MonitorRequested = false;
    TransferStarted = false;
    SetMonitorCommandsEnabled(true);
}

void TMonitorMainForm::DisConnect()
{
    if (AlertSession) {
        DisConnectAllert();
        return;
    }
    if (MonitoredRecord && MonitoredRecord->State == Monitoring) {
        ListeningEnded(*MonitoredRecord);
        DrawList();
        DrawActiveList();
    }
    EndFtpListening();
    ListeningFlagsCleared();
    ListeningFeedEnded();
}

void TMonitorMainForm::DisConnectAllert()
{
    DrawActiveList();
    EndFtpListening();
    ListeningFlagsCleared();
    AlertSession = false;
    ListeningFeedEnded();
}

void TMonitorMainForm::MonitorCommand()
{
    StatusBar1.SetPanelText(kMonitoringPanel, Messages.Text(58));
    MonitorRequested = true;
    SetMonitorCommandsEnabled(false);
    const int row = ListView1.SelectedRow();
    Recorder* entry = row >= 0 ? static_cast<Recorder*>(ListView1.RowData(row)) : nullptr;
    if (!entry) {
        DisplayMessage(Messages.Text(18));
        StatusBar1.SetPanelText(kMonitoringPanel, " ");
        MonitorRequested = false;
        SetMonitorCommandsEnabled(true);
        return;
    }
    MonitoredRecord = entry;
    ListeningRequested(*entry);
    if (!FtpClient2.Connected())
        Connect(*entry);
}

void TMonitorMainForm::StopCommand()
{
    StopListening(false);
}

void TMonitorMainForm::StopListening(bool leavePlayerPlaying)
{
    // The recorder closing the session leaves the player playing what it holds.
    if (!leavePlayerPlaying)
        StopPlaying();
    AbortRequested = true;
    const std::string host = FtpClient2.HostName;
    if (AlertSession) {
        if (MonitoredRecord && MonitoredRecord->State == Monitoring) {
            ListeningEnded(*MonitoredRecord);
            DrawList();
            DrawActiveList();
        }
        if (FtpClient2.Connected()) {
            DisConnectAllert();
            Line(host + "  " + Messages.Text(53), PaneLevel::Basic);
            return;
        }
    } else if (FtpClient2.Connected()) {
        DisConnect();
        Line(host + "  " + Messages.Text(54), PaneLevel::Basic);
        return;
    }
    StatusBar1.SetPanelText(kMonitoringPanel, " ");
    MonitorRequested = false;
    if (ActiveList.Count() > 0)
        SetMonitorCommandsEnabled(true);
}

void TMonitorMainForm::FtpClient2SessionClosed(unsigned error)
{
    StopListening(true);
    TransferStarted = false;
    AlertSession = false;
    MonErrorCode = std::to_string(error);
    const std::string& host = FtpClient2.HostName;
    Line("", PaneLevel::Always);
    Line(host + "  " + Messages.Text(49), PaneLevel::Basic);
    if (MonResult == ResultFailed)
        Line(SessionClosedDiagnostic(MonCmdStage, host, MonErrorCode, true, Messages), PaneLevel::All);
}

void TMonitorMainForm::FtpClient2RequestDone(bool succeeded)
{
    if (succeeded)
        return;
    // A refused or broken download ends the session instead of leaving it
    // "Monitoring" with nothing coming.
    Line(FtpClient2.HostName + "  " + Messages.Text(38) + PrintableText(FtpClient2.ErrorMessage()), PaneLevel::Always);
    StopListening(true);
}
