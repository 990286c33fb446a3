// Monitor.ini as the monitor reads it: any INI text loaded into the recorder list, the layout and
// the view, audio and FTP settings, saved and loaded again to the same entries.
#include "fuzz/FuzzDriver.h"
#include "streams/IniFile.h"
#include "settings/MonSettings.h"
#include "settings/MonitorIni.h"
#include "settings/StoredPassword.h"

namespace {

// Protection the harness can see through: bytes reversed behind a marker.
class ReversingProtector : public PasswordProtector {
public:
    std::optional<std::string> Protect(std::string_view plain) const override
    {
        return "#" + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<std::string> Unprotect(std::string_view data) const override
    {
        // Stored text without the marker is refused, so arbitrary input also takes the failure
        // path of the loader.
        if (data.empty() || data[0] != '#')
            return std::nullopt;
        // Stopping one short of rend leaves out the marker: "#cba" gives "abc".
        return std::string(data.rbegin(), data.rend() - 1);
    }
};

// Each load starts from a layout with 4 device and 12 active columns already present, so the first
// and second load begin alike.
MonitorLayout DesignedLayout()
{
    MonitorLayout layout;
    layout.deviceColumns.resize(4, ListColumnLayout{77, 0});
    layout.activeColumns.resize(12, ListColumnLayout{77, 0});
    return layout;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    RecorderList list;
    Recorder& entry = list.Add();
    entry.Name = "ISDN(30)";
    entry.IP = "10.1.2.3";
    // The password holds a control byte, an equals sign, a line break and a high byte, which would
    // upset an INI line if written raw.
    entry.Pass = std::string("p\x01=\r\n\xFF", 6);
    entry.Port = 2100;
    entry.iChannel = 30;
    entry.RegDirect = true;
    list.Add().Name = "Office(1)";
    MonitorLayout layout = DesignedLayout();
    layout.left = -20;
    layout.activeColumns[11].width = 123;
    layout.language = 6;
    IniDocument ini;
    SaveMonitorIni(ini, list, layout, ReversingProtector());
    SaveViewSettings(ini, ViewSettings{});
    SaveAudioFtpSettings(ini, LoadAudioFtpSettings(IniDocument{}, 3), 20);
    // The second seed announces three recorders but leaves section 2 empty, and claims a million
    // columns against the few in the layout. The third puts large numbers into the FTP and audio
    // settings.
    return {
        ini.Text(),
        "[List]\nCount=3\n[0]\nName=Office(1)\nIP=10.0.0.5\nPass=adg\nPort=2121\nRecorderType=0\niChannel=5\n"
        "PrevState=2\nRegDirect=1\nRegAllways=0\nState=4\n[1]\nTypeIndex=3\niChannel=7\n[2]\n"
        "[ListColumns]\nCount=1000000\n",
        "[FTP]\nRetries=100000\nTimeOut=99999999\n[Audio]\nBuffers=5000\nBufferSize=1000000\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const IniDocument ini(std::string_view(reinterpret_cast<const char*>(data), size));
    const ReversingProtector protector;
    RecorderList list;
    MonitorLayout layout = DesignedLayout();
    LoadMonitorIni(ini, list, layout, protector);
    LoadViewSettings(ini);
    LoadAudioFtpSettings(ini, 3);
    LoadFtpTimeOut(ini);

    IniDocument saved;
    SaveMonitorIni(saved, list, layout, protector);
    RecorderList again;
    MonitorLayout againLayout = DesignedLayout();
    // Loading from the text, not from the document in memory, brings the INI writer and parser
    // into the round trip.
    LoadMonitorIni(IniDocument(saved.Text()), again, againLayout, protector);
    // Equal counts must be established first, because the loop below indexes both lists by the
    // count of the first.
    if (again.Count() != list.Count())
        FuzzFail("a saved recorder list that loads to another count");
    for (std::size_t i = 0; i < list.Count(); ++i)
        if (again[i].Name != list[i].Name || again[i].IP != list[i].IP || again[i].Port != list[i].Port)
            FuzzFail("a saved recorder that loads back otherwise");
}
