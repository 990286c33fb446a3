#include "settings/MonSettings.h"

#include "streams/IniFile.h"

#include <algorithm>

namespace {

const char kViewList[] = "ViewList";
const char kViewFtp[] = "ViewFTP";
const char kColumnsList[] = "ColumnsList";
const char kColumnsActive[] = "ColumnsActive";
const char kFtp[] = "FTP";
const char kAudio[] = "Audio";

} // namespace

ViewSettings::ViewSettings()
{
    for (std::size_t j = 0; j < deviceColumns.size(); ++j)
        deviceColumns[j] = kDeviceListColumns[j].shown;
    for (std::size_t j = 0; j < activeColumns.size(); ++j)
        activeColumns[j] = kActiveListColumns[j].shown;
}

ViewSettings LoadViewSettings(const IniDocument& ini, const ViewSettings& current)
{
    ViewSettings view = current;
    view.monitorList = ini.ReadBool(kViewList, "ViewMonList", false);
    view.deviceList = ini.ReadBool(kViewList, "ViewDeviceList", true);
    view.listHeaders = ini.ReadBool(kViewList, "ListHeaders", true);
    view.ftpBasic = ini.ReadBool(kViewFtp, "Basic", true);
    view.ftpAll = ini.ReadBool(kViewFtp, "All", false);
    for (std::size_t j = 0; j < view.deviceColumns.size(); ++j)
        view.deviceColumns[j] =
            ini.ReadBool(kColumnsList, kDeviceListColumns[j].key, kDeviceListColumns[j].shown);
    for (std::size_t j = 0; j < view.activeColumns.size(); ++j)
        view.activeColumns[j] =
            ini.ReadBool(kColumnsActive, kActiveListColumns[j].key, kActiveListColumns[j].shown);
    return view;
}

void SaveViewSettings(IniDocument& ini, const ViewSettings& view)
{
    ini.WriteBool(kViewList, "ViewMonList", view.monitorList);
    ini.WriteBool(kViewList, "ViewDeviceList", view.deviceList);
    ini.WriteBool(kViewList, "ListHeaders", view.listHeaders);
    ini.WriteBool(kViewList, "ActiveHeaders", view.activeHeaders);
    ini.WriteBool(kViewFtp, "No", view.ftpNo);
    ini.WriteBool(kViewFtp, "Basic", view.ftpBasic);
    ini.WriteBool(kViewFtp, "All", view.ftpAll);
    for (std::size_t j = 0; j < view.deviceColumns.size(); ++j)
        ini.WriteBool(kColumnsList, kDeviceListColumns[j].key, view.deviceColumns[j]);
    for (std::size_t j = 0; j < view.activeColumns.size(); ++j)
        ini.WriteBool(kColumnsActive, kActiveListColumns[j].key, view.activeColumns[j]);
}

AudioFtpSettings LoadAudioFtpSettings(const IniDocument& ini, int defaultRetries)
{
    // The file is outside input: an endless retry count or an impossible
    // buffer would otherwise reach the FTP sessions and the player.
    AudioFtpSettings settings;
    settings.retries = std::clamp(ini.ReadInteger(kFtp, "Retries", defaultRetries), kMinRetries, kMaxRetries);
    settings.saveFtpLog = ini.ReadBool(kFtp, "Save", false);
    settings.buffers = std::clamp(ini.ReadInteger(kAudio, "Buffers", 8), kMinBuffers, kMaxBuffers);
    settings.bufferSize =
        std::clamp(ini.ReadInteger(kAudio, "BufferSize", 768), kMinBufferSize, kMaxBufferSize);
    settings.outputDevice = ini.ReadInteger(kAudio, "OutputDevice", 0);
    return settings;
}

int LoadFtpTimeOut(const IniDocument& ini)
{
    return std::clamp(ini.ReadInteger(kFtp, "TimeOut", 3), kMinTimeOut, kMaxTimeOut);
}

void SaveAudioFtpSettings(IniDocument& ini, const AudioFtpSettings& settings, int timeOut)
{
    ini.WriteBool(kFtp, "Save", settings.saveFtpLog);
    ini.WriteInteger(kFtp, "Retries", settings.retries);
    ini.WriteInteger(kAudio, "Buffers", settings.buffers);
    ini.WriteInteger(kAudio, "BufferSize", settings.bufferSize);
    ini.WriteInteger(kAudio, "OutputDevice", settings.outputDevice);
    ini.WriteInteger(kFtp, "TimeOut", timeOut);
}
