#pragma once

// FtpSessions: the two FTP sessions with a recorder's server. The
// registration session (log in, list into "Reg.fil", quit) with Register,
// Register All and Register Selected; the listening session, whose download
// grows the recording that live listening plays, with the Monitor and Stop
// commands, the automatic start of a call on alert and the end of a call.

#include "network/FtpSessionRules.h"
#include "network/ListeningRules.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

class PasswordProtector;

class ActiveRecorderList;
class LiveListening;
class MessageTexts;
class MonitorPane;
class RecorderList;
class TFtpClient;
struct Recorder;

class FtpSessions {
public:
    // What the sessions tell the main window.
    struct Window {
        std::function<void()> drawList;
        std::function<void()> drawActiveList;
        std::function<void(int panel, const std::string& text)> statusText;
        std::function<void(bool enabled)> registrationCommandsEnabled;
        std::function<void(bool enabled)> monitorCommandsEnabled;
        std::function<void(const std::string& text)> message;
    };

    // `registration` and `listening` are the window's two FTP clients;
    // `folder` is the program folder.
    FtpSessions(TFtpClient& registration, TFtpClient& listening, LiveListening& live, MonitorPane& pane,
                RecorderList& list, const ActiveRecorderList& active, const MessageTexts& messages,
                const std::string& folder, const PasswordProtector& passwords, Window window);

    // From the settings: connect attempts after the first, and the seconds a
    // listening download may hear nothing (the clients' own time-out too).
    std::int32_t Retries() const { return retries_; }
    void SetRetries(std::int32_t retries) { retries_ = retries; }
    std::int32_t TimeOut() const { return timeOut_; }
    void SetTimeOut(std::int32_t seconds);

    // ---- registration
    // One registration session: log in, list into "Reg.fil", quit.
    void Register(Recorder& entry);
    // Registers every entry flagged for it, one session per recorder address.
    void RegisterAll();
    // The commands: Register All, and Register Selected of the device list's selection (or none).
    void RegisterAllCommand();
    void RegisterSelectedCommand(Recorder* selected);
    // A registration the add dialog starts for a new entry; `panelText` goes to the status bar.
    void RegistrationStarting(const std::string& panelText);
    // After the add dialog's registration: the commands come back unless a session still runs.
    void NewEntryRegistered();
    bool Registering() const;
    std::uint8_t RegResult() const { return regResult_; }
    // Stop asked the running registrations to end; cleared when a run starts.
    bool AbortRequested() const { return abortRequested_; }
    void ClearAbortRequest() { abortRequested_ = false; }

    // ---- listening
    // Monitor command for the active list's selection (or none).
    void MonitorCommand(Recorder* selected);
    // The call of an entry on alert, once the gate let it through: a session
    // requested earlier keeps its entry.
    void ListenAutomatically(Recorder& entry);
    // Stop command: the listening session and any registration end.
    void StopCommand();
    // Stop at the program's close: no session starts after it, though the
    // close may still wait on a window while notifications and timers run.
    void Close();
    bool Closed() const { return closed_; }
    // The call of `entry` hung up while in state 5: the listening session ends
    // when it is that entry's; another call's session goes on.
    void CallHungUp(const Recorder& entry);
    // Ends the listening session.
    void DisConnect();
    bool ListeningConnected() const;
    // A listening session was asked for and has not ended.
    bool MonitorRequested() const { return monitorRequested_; }
    void SetMonitorRequested(bool requested) { monitorRequested_ = requested; }
    // The listening session was started automatically by a call on alert.
    bool AlertSession() const { return alertSession_; }

private:
    // Last command of each session: its first four characters and its pane line.
    struct CommandTrace {
        std::string word;
        std::string line;
    };

    void CreateClients();
    void CommandSent(const std::string& command, const char* prefix, std::uint8_t& stage,
                     CommandTrace& trace);
    // False, with the reason in the pane, for an entry whose stored password
    // cannot be read here: no session is started with it.
    // Reads the entry's stored password if need be; says so in the pane when it cannot.
    bool PasswordKnown(Recorder& entry);
    // The connect loops with their retries; true when logged in.
    bool RegisterConnect();
    bool MonitorConnect();
    void RegistrationClosed(unsigned error);
    void StartListening(Recorder& entry, bool automatic);
    // A session being set up (or wound up) holds the listening client without
    // a connection: a request to listen meanwhile is refused, and says so.
    bool ListeningRefused();
    // The listening session's call ended (hang-up, Stop) while it was set up.
    bool ListeningCancelled() const;
    void EndFtpListening();
    void ListeningFlagsCleared();
    void DisConnectAllert();
    // Stop command; the recorder closing the session leaves the player playing.
    void StopListening(bool leavePlayerPlaying);
    void ListeningClosed(unsigned error);
    void DownloadDone(bool succeeded);
    void StartDownloadLimit(const Recorder& entry);
    // A block of the download is on disk: a download past its limit ends the session.
    void DownloadProgress(std::int64_t bytes);

    TFtpClient& registration_;
    TFtpClient& listening_;
    LiveListening& live_;
    MonitorPane& pane_;
    RecorderList& list_;
    const ActiveRecorderList& active_;
    const MessageTexts& messages_;
    const PasswordProtector& passwords_;
    const std::string& folder_;
    Window window_;

    std::int32_t retries_ = 0;
    std::int32_t timeOut_ = 0;
    CommandTrace regCommand_;
    CommandTrace monCommand_;
    std::string regErrorCode_;
    std::string monErrorCode_;
    Recorder* listeningEntry_ = nullptr; // not owned: entry of the current listening session
    // What the current download may take, from when it started.
    LiveDownloadLimit downloadLimit_;
    std::chrono::steady_clock::time_point downloadStart_{};
    // Guards: blocking FTP calls and modal windows run nested message loops,
    // so timers, notifications and commands can re-enter while these are set.
    bool alertSession_ = false;
    bool monitorRequested_ = false;
    bool abortRequested_ = false;
    bool closed_ = false;
    // Stop (or the close) aborted the registration session under way.
    bool registrationStopped_ = false;
    // The listening session is being set up (its connect loop runs).
    bool listeningConnecting_ = false;
    std::uint8_t regCmdStage_ = 0;
    std::uint8_t monCmdStage_ = 0;
    std::uint8_t regResult_ = 0;
    std::uint8_t monResult_ = 0;
};
