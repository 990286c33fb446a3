#pragma once

// "MonSettings.ini": the view options and the FTP and audio settings that
// the view and settings dialogs keep, with their keys, defaults and ranges.

#include <array>
#include <cstddef>

class IniDocument;

inline constexpr char kMonSettingsFile[] = "MonSettings.ini";

// Width of a hidden list column; a column this wide counts as hidden.
inline constexpr int kHiddenColumnWidth = 1;

struct ListColumnInfo {
    const char* key;  // key in "MonSettings.ini"
    bool shown;       // default of the key
    int defaultWidth; // width when the column is shown again
};

inline constexpr std::array<ListColumnInfo, 4> kDeviceListColumns{{
    {"ListState", true, 32},
    {"ListName", true, 120},
    {"ListIP", false, 90},
    {"ListRegStart", true, 32},
}};

inline constexpr std::array<ListColumnInfo, 12> kActiveListColumns{{
    {"ActiveState", true, 32},
    {"ActiveCall", false, 35},
    {"ActiveName", true, 90},
    {"ActiveIP", false, 90},
    {"ActiveInOut", true, 32},
    {"ActiveID", false, 32},
    {"ActiveTime", true, 75},
    {"ActiveDate", false, 75},
    {"ActiveTelNum", true, 120},
    {"ActiveCard", false, 60},
    {"ActiveLocNum", true, 120},
    {"ActiveConNum", true, 120},
}};

// The view dialog's controls.
struct ViewSettings {
    bool monitorList = false;  // ViewMonList: the monitor pane is shown
    bool deviceList = true;    // ViewDeviceList: the device list panel is shown
    bool listHeaders = true;   // ListHeaders
    bool activeHeaders = true; // ActiveHeaders: written, never read
    bool ftpNo = false;        // ViewFTP No: written, never read
    bool ftpBasic = true;
    bool ftpAll = false;
    std::array<bool, kDeviceListColumns.size()> deviceColumns{};
    std::array<bool, kActiveListColumns.size()> activeColumns{};

    ViewSettings();
};

// Reads every key the view dialog loads; `ActiveHeaders` and `No` keep the
// values of `current`, which the file never changes.
ViewSettings LoadViewSettings(const IniDocument& ini, const ViewSettings& current = {});
// Writes all 23 keys.
void SaveViewSettings(IniDocument& ini, const ViewSettings& view);

// Ranges of the settings dialog's up-downs.
inline constexpr int kMinRetries = 1, kMaxRetries = 16;
inline constexpr int kMinBuffers = 3, kMaxBuffers = 16;
inline constexpr int kMinBufferSize = 700, kMaxBufferSize = 1050;
// The FTP time-out in seconds has no control; a damaged value is kept within this.
inline constexpr int kMinTimeOut = 1, kMaxTimeOut = 3600;

// The settings dialog's controls.
struct AudioFtpSettings {
    int retries = 3;
    bool saveFtpLog = false;
    int buffers = 8;
    int bufferSize = 768;
    int outputDevice = 0;
};

// Reads the settings dialog's keys; `Retries` defaults to `defaultRetries`
// (3 at start-up, 2 when Cancel reloads). Values outside the up-downs'
// ranges are brought into them.
AudioFtpSettings LoadAudioFtpSettings(const IniDocument& ini, int defaultRetries);
// `TimeOut` of section `FTP` (default 3), within the time-out range.
int LoadFtpTimeOut(const IniDocument& ini);
// Writes `Save`, `Retries`, `Buffers`, `BufferSize`, `OutputDevice` and `TimeOut`.
void SaveAudioFtpSettings(IniDocument& ini, const AudioFtpSettings& settings, int timeOut);
