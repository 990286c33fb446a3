#pragma once

// TMonitorMainForm: the call monitor's main window and the owner of its
// run-time state (recorder lists, timers, monitor pane, menus).

#include "Application.h"
#include "DpapiProtector.h"
#include "FileStream.h"
#include "Form.h"
#include "FtpSessionRules.h"
#include "HelpService.h"
#include "LanguageTables.h"
#include "MonitorIni.h"
#include "NotificationHandler.h"
#include "RecorderList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TAboutBox;
class TFtpClient;
class TFormAdd;
class TFormDevice;
class TFormSettings;
class TFormUpdater;
class TFormView;
class TListView;
class TMainMenu;
class TMemo;
class TMenuItem;
class TNMUDP;
class TPanel;
class TPopupMenu;
class TSonvelo;
class TStatusBar;
class TTimer;
class TToolBar;

// The one process-wide debug switch, decided once at start-up.
bool DebugMode();

// Where the player of the listening session stands.
enum class TPlayState : std::uint8_t {
    Idle,              // nothing played yet
    StopBeforePlay,    // a stop was asked for before the next play
    Playing,
    Stopped,
};

// Which protocol lines the monitor pane shows.
enum class TFtpMessageLevel { None, Basic, All };
// The level a protocol line is added at.
enum class PaneLevel { Always, Basic, All };

// The dialogs the program entry creates after the main window.
struct MonitorDialogs {
    TFormSettings* settings = nullptr;
    TFormView* view = nullptr;
    TFormAdd* add = nullptr;
    TFormDevice* device = nullptr;
    TAboutBox* about = nullptr;
    TFormUpdater* updater = nullptr;
};

class TMonitorMainForm : public TForm {
public:
    TMonitorMainForm();
    ~TMonitorMainForm() override;

    // Hands over the dialogs created after the window (not owned).
    void SetDialogs(const MonitorDialogs& dialogs) { dialogs_ = dialogs; }
    // The player control: live playback and the settings dialog's device list.
    TSonvelo& Player() { return Sonvelo1; }

    // A line for the monitor pane and, while SaveFtpLog is set, for "VirAre.log".
    void Memo1LinesAdd(const std::string& text, bool show);
    // Whether a line of this level is shown with the current FtpMessageLevel.
    bool ShowAt(PaneLevel level) const;
    // The self-closing message window.
    void DisplayMessage(const std::string& text);
    // The OK/Cancel question; true for OK.
    bool AskDenyOrConfirm(const std::string& text);
    void DrawList();
    void DrawActiveList();

    // One datagram of the notification socket (see NotificationHandler.h).
    void NMUDP1DataReceived(std::string_view bytes, std::uint16_t fromPort, const std::string& fromIP);
    // Automatic listening gate for an entry that went on a call while on alert.
    void Monitor(Recorder& entry);

    // FTP sessions with the recorders (FtpSessions.cpp).
    // One registration session: log in, list into "Reg.fil", quit.
    void Register(Recorder& entry);
    // Registers every entry flagged for it, one session per recorder address.
    void RegisterAll();
    // The connect loops with their retries; true when logged in.
    bool RegisterConnect();
    bool MonitorConnect();
    // Start a listening session: by the Monitor command, or automatically.
    void Connect(Recorder& entry);
    void ConnectAllert(Recorder& entry);
    // End the listening session.
    void DisConnect();
    void DisConnectAllert();
    void MonitorCommand();
    void StopCommand();
    void RegisterAllCommand();
    void RegisterSelectedCommand();
    // A block of the listening download is in the recording file.
    void FtpClient2Progress(std::int64_t bytes);
    // Live listening (LiveListening.cpp): the player is fed whole chunks of
    // the growing recording from a second, read-only stream.
    void StartPlayTimerTimer();
    void PlayTimerTimer();
    void RealPlayStartTimerTimer();
    void ReadandQueueBuffer();
    void Sonvelo1BufferHandled();
    void Sonvelo1Stop();
    void StopPlaying();
    // The download of the listening session ended: its read stream and any
    // pending start go; the player plays out what it holds.
    void ListeningFeedEnded();
    // Debug replay of the last downloaded recording.
    void Simulate1Click();
    // Last command of each session: its first four characters and its pane line.
    struct FtpCommandTrace {
        std::string word;
        std::string line;
    };
    FtpCommandTrace RegCommand;
    FtpCommandTrace MonCommand;
    std::string RegErrorCode;
    std::string MonErrorCode;
    // Read stream on the growing recording of the listening session.
    std::unique_ptr<TFileStream> RecordingStream;

    // Fields other windows share (see the guards on each).
    RecorderList TheList;
    ActiveRecorderList ActiveList;
    std::string ExeDir;             // program folder with a trailing "\"
    std::int32_t LanguageIndex = 0;
    // Message texts MMF10..MMF75 of the last translation (built-in English at first).
    MessageTexts Messages{"MMF", 10, 75};
    // Context help, help contents and the maker's web page.
    HelpService Help{TApplication::ExeDir()};
    Recorder* EditedRecord = nullptr;    // not owned: entry of TheList
    Recorder* MonitoredRecord = nullptr; // not owned: entry of TheList
    std::vector<char> ChunkBuffer;
    std::int32_t ChunkSize = 0;
    std::int32_t NeedBytes = 0;
    // The player's buffers, all free after it was opened.
    int PlayerBuffers = 0;
    TPlayState PlayState = TPlayState::Idle;
    std::int32_t OutputDevice = 0;
    std::int32_t Retries = 0;
    std::int32_t TimeOut = 0;
    bool SaveFtpLog = false;
    TFtpMessageLevel FtpMessageLevel = TFtpMessageLevel::Basic;
    // Listening and registration guards: blocking FTP calls and modal windows
    // run nested message loops, so timers, notifications and commands can
    // re-enter while these are set.
    bool TransferStarted = false;
    bool Playing = false;
    bool AlertSession = false;
    bool MonitorRequested = false;
    bool AbortRequested = false;
    std::uint8_t RegCmdStage = 0;
    std::uint8_t MonCmdStage = 0;
    std::uint8_t RegResult = 0;
    std::uint8_t MonResult = 0;
    std::uint8_t AddDialogOpen = 0;
    std::uint8_t DeviceDialogOpen = 0;
    std::uint8_t ViewDialogOpen = 0;
    std::uint8_t SettingsDialogOpen = 0;
    std::uint8_t AboutDialogOpen = 0;
    std::uint8_t ConfirmResult = 0;

protected:
    void FormClose() override;
    void FormActivate() override;
    void Resized() override;

private:
    void CreateMenus();
    void CreateLayout();
    void LoadMonitorIniFile();
    void ApplyLayout(const MonitorLayout& layout);
    MonitorLayout CurrentLayout() const;
    void SaveMonitorIniFile();
    // Passwords of "Monitor.ini": each one is protected or read once a run.
    DpapiProtector dpapi_;
    RememberingProtector passwords_{dpapi_};
    // False, with the reason in the pane, for an entry whose stored password
    // cannot be read here: no session is started with it.
    bool PasswordKnown(const Recorder& entry);

    void RegAllatStartupTimerTimer();
    void Toolbar2Click();
    void Statusbar2Click();
    void About1Click();
    // Language items: store the number and translate the window.
    void MenuLanguageClick(std::int32_t languageIndex);
    // Commands of the menus and tool bar (MainCommands.cpp).
    void CreateCommands();
    // Pictures of the lists and their resizing (MainViews.cpp).
    void CreateViews();
    Recorder* SelectedDevice() const;
    bool RegistrationCommandsEnabled() const;
    void NewDeviceCommand();
    void OpenDeviceCommand();
    void RemoveDeviceCommand();
    void UnlinkActiveEntryOf(const Recorder& entry);
    void AllertCommand(bool putOn);
    void AllertEnablingRule();
    void ViewCommand(int page);
    void SettingsCommand();
    void UpdateCommand();
    // A tool button's drop-down: the submenu of its menu item.
    void DropDownSubmenu(const char* itemName);
    void CreateNotificationSocket();
    // The self-closing message of the notification path: never two at once.
    void NotificationMessage(const std::string& text);
    void CreateFtpClients();
    void Line(const std::string& text, PaneLevel level);
    void CommandSent(const std::string& command, const char* prefix, std::uint8_t& stage, FtpCommandTrace& trace);
    void SetRegistrationCommandsEnabled(bool enabled);
    void SetMonitorCommandsEnabled(bool enabled);
    void StartListening(Recorder& entry, bool automatic);
    // The listening session's call ended (hang-up, Stop) while it was set up.
    bool ListeningCancelled() const;
    void EndFtpListening();
    void ListeningFlagsCleared();
    // Stop command; the recorder closing the session leaves the player playing.
    void StopListening(bool leavePlayerPlaying);
    void FtpClient1SessionClosed(unsigned error);
    void FtpClient2SessionClosed(unsigned error);
    void FtpClient2RequestDone(bool succeeded);
    void CreatePlayer();
    // Appends a marker to "VirAre.log" without a line break.
    void LogMarker(const char* marker);
    // The player ran empty while the download still runs.
    bool PlayerRanDry() const;

    MonitorDialogs dialogs_;
    bool notificationMessageOpen_ = false;
    int ToolButtonMonitor = -1; // index of the Monitor tool button
    int ToolButtonNewDevice = -1;
    int ToolButtonRegister = -1;
    Recorder* listeningEntry_ = nullptr; // not owned: entry of the current listening session
    bool stopRequested_ = false;         // the player's Stop was called since Play

    // Components; owned by the window through its component list.
    TMainMenu& MainMenu1;
    TMenuItem& File1;
    TMenuItem& Exit1;
    TMenuItem& View1;
    TMenuItem& Toolbar2;
    TMenuItem& Statusbar2;
    TMenuItem& Help1;
    TMenuItem& About1;
    TMenuItem& Debug1;
    TMenuItem& Simulate1;
    TStatusBar& StatusBar1;
    TPanel& Panel1;
    TToolBar& ToolBar1;
    TListView& ListView2;
    TPanel& Panel2;
    TListView& ListView1;
    TMemo& Memo1;
    TTimer& RegAllatStartupTimer;
    TTimer& StartPlayTimer;
    TTimer& PlayTimer;
    TTimer& RealPlayStartTimer;
    TNMUDP& NMUDP1;
    TSonvelo& Sonvelo1;
    TFtpClient& FtpClient1; // registration session
    TFtpClient& FtpClient2; // listening session
};
