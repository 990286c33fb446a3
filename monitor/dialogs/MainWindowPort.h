#pragma once

// MainWindowPort: what the dialogs may ask and tell the main window. The
// main window implements it; the dialogs reach nothing else of it.

#include "windows/MonitorDialog.h"
#include "windows/MonitorPane.h"

#include <cstdint>
#include <string>

class RecorderList;
class TForm;
class TListView;
class TMemo;
class TPanel;
struct AudioFtpSettings;
struct Recorder;

// The main window's views the view dialog arranges.
struct MainViews {
    TListView& activeList;
    TListView& deviceList;
    TPanel& devicePanel; // the left panel with the device list
    TPanel& callPanel;   // the right panel with the active list and the pane
    TMemo& pane;
};

class MainWindowPort {
public:
    // The window the dialogs belong to.
    virtual TForm& Window() = 0;
    // Program folder with a trailing "\".
    virtual const std::string& ProgramFolder() const = 0;
    // A dialog was shown or closed: automatic listening is refused while one is open.
    virtual void DialogShown(MonitorDialog dialog, bool shown) = 0;
    // Both lists drawn again.
    virtual void DrawLists() = 0;
    // The self-closing message window.
    virtual void DisplayMessage(const std::string& text) = 0;
    // The message window with the whole text, shown until the user closes it.
    virtual void DisplayNotice(const std::string& text) = 0;

    // ---- recorder dialogs
    virtual RecorderList& Recorders() = 0;
    // The entry the last Open device command chose (or null).
    virtual Recorder* EditedRecord() const = 0;
    // That entry while it is still in the list and a device row is
    // selected; otherwise null.
    virtual Recorder* EditedEntry() = 0;
    // The add dialog registers a new entry: `panelText` shows in the status
    // bar and the registration commands wait until it is done.
    virtual void RegistrationStarting(const std::string& panelText) = 0;
    // One registration session for the entry.
    virtual void Register(Recorder& entry) = 0;
    // The add dialog is done adding: the registration commands come back
    // unless a registration still runs.
    virtual void NewEntriesAdded() = 0;
    // The Stop command, with all its effects.
    virtual void StopCommand() = 0;

    // ---- settings dialogs
    // Whether live listening plays: the settings do not change meanwhile.
    virtual bool Playing() const = 0;
    virtual void ApplySettings(const AudioFtpSettings& settings) = 0;
    virtual std::int32_t FtpTimeOut() const = 0;
    virtual void SetFtpTimeOut(std::int32_t seconds) = 0;
    virtual MainViews Views() = 0;
    virtual void SetFtpMessageLevel(TFtpMessageLevel level) = 0;

protected:
    ~MainWindowPort() = default;
};
