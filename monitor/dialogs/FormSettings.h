#pragma once

// TFormSettings: the settings dialog. It loads the FTP and audio settings of
// "MonSettings.ini" when created, copies them into the main window and the
// player, applies them on OK, reloads them on Cancel and saves them on every
// close unless the file could not be read (the user is told).

#include "windowing/Form.h"
#include "lang/LanguageTables.h"
#include "settings/MonSettings.h"

#include <functional>
#include <string>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class MainWindowPort;
class TUpDown;

// What the dialog uses of the player control.
struct PlayerSettingsPort {
    std::function<int()> NumberPlayDevices;
    // The name of output device `index`; empty for an index with no device.
    std::function<std::string(int index)> GetPlayName;
    std::function<void(int count)> SetBufferCount;
};

class TFormSettings : public TForm {
public:
    // Loads "MonSettings.ini" from the main window's folder and applies it.
    TFormSettings(MainWindowPort& main, PlayerSettingsPort player);

    // The values the main window takes again when its start-up timer fires.
    int ChunkSizeValue() const;
    int BufferCountValue() const;

    void OKBtnClick();
    void CancelBtnClick();

    // Message texts SM10 and SM11 of the last translation (built-in English at first).
    MessageTexts Messages{"SM", 10, 11};

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::string SettingsPath() const;
    void FillDeviceList();
    void ShowSettings(const AudioFtpSettings& settings);
    AudioFtpSettings ControlSettings() const;

    MainWindowPort& main_;
    PlayerSettingsPort player_;
    // The controls hold what the file held when last read (and the user's changes): false
    // after a read of a file that is there but could not be read.
    bool controlsFromFile_ = true;

    TLabel& Label2;
    TLabel& LabelFTPTimeout;
    TEdit& MemoFTPTimeOut;
    TUpDown& UpDownFTPTimeOut;
    TCheckBox& LogFTPtoFile;
    TLabel& Label3;
    TLabel& LabelAudioBufferSize;
    TEdit& MemoAudioBufferCount;
    TUpDown& UpDownAudioBufferCount;
    TLabel& LabelBufferSizeSetting;
    TEdit& MemoBufferSizeSetting;
    TUpDown& UpDownBufferSizeSetting;
    TLabel& Label1;
    TComboBox& ComboBox1;
    TButton& OKBtn;
    TButton& CancelBtn;
};
