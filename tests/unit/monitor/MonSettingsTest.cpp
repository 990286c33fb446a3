#include "streams/IniFile.h"
#include "settings/MonSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(MonSettingsView, DefaultsOfAnEmptyFile)
{
    const ViewSettings view = LoadViewSettings(IniDocument{});
    EXPECT_FALSE(view.monitorList);
    EXPECT_TRUE(view.deviceList);
    EXPECT_TRUE(view.listHeaders);
    EXPECT_TRUE(view.activeHeaders);
    EXPECT_FALSE(view.ftpNo);
    EXPECT_TRUE(view.ftpBasic);
    EXPECT_FALSE(view.ftpAll);
    EXPECT_EQ(view.deviceColumns, (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(view.activeColumns, (std::array<bool, 12>{true, false, true, false, true, false, true, false,
                                                        true, false, true, true}));
}

TEST(MonSettingsView, NoFtpMessagesAndActiveHeadersAreWrittenButNeverRead)
{
    ViewSettings chosen;
    chosen.ftpNo = true;
    chosen.ftpBasic = false;
    chosen.ftpAll = false;
    chosen.activeHeaders = false;
    chosen.activeColumns[9] = true;
    IniDocument ini;
    SaveViewSettings(ini, chosen);
    EXPECT_EQ(ini.ReadString("ViewFTP", "No", ""), "1");
    EXPECT_EQ(ini.ReadString("ViewFTP", "Basic", ""), "0");
    EXPECT_EQ(ini.ReadString("ViewFTP", "All", ""), "0");
    EXPECT_EQ(ini.ReadString("ViewList", "ActiveHeaders", ""), "0");
    EXPECT_EQ(ini.ReadString("ColumnsActive", "ActiveCard", ""), "1");

    // The next start: the dialog's boxes start as designed for the two unread keys.
    const ViewSettings next = LoadViewSettings(ini);
    EXPECT_FALSE(next.ftpNo);
    EXPECT_FALSE(next.ftpBasic);
    EXPECT_FALSE(next.ftpAll);
    EXPECT_TRUE(next.activeHeaders);
    EXPECT_TRUE(next.activeColumns[9]);
    // A reload by Cancel keeps what the controls hold for those two.
    EXPECT_TRUE(LoadViewSettings(ini, chosen).ftpNo);
    EXPECT_FALSE(LoadViewSettings(ini, chosen).activeHeaders);
}

TEST(MonSettingsView, WritesAllTwentyThreeKeys)
{
    IniDocument ini;
    SaveViewSettings(ini, ViewSettings{});
    int keys = 0;
    for (const char* key : {"ViewMonList", "ViewDeviceList", "ListHeaders", "ActiveHeaders"})
        keys += ini.ValueExists("ViewList", key);
    for (const char* key : {"No", "Basic", "All"})
        keys += ini.ValueExists("ViewFTP", key);
    for (const ListColumnInfo& column : kDeviceListColumns)
        keys += ini.ValueExists("ColumnsList", column.key);
    for (const ListColumnInfo& column : kActiveListColumns)
        keys += ini.ValueExists("ColumnsActive", column.key);
    EXPECT_EQ(keys, 23);
}

TEST(MonSettingsAudioFtp, DefaultsDependOnHowTheFileIsRead)
{
    const AudioFtpSettings atStart = LoadAudioFtpSettings(IniDocument{}, 3);
    EXPECT_EQ(atStart.retries, 3);
    EXPECT_FALSE(atStart.saveFtpLog);
    EXPECT_EQ(atStart.buffers, 8);
    EXPECT_EQ(atStart.bufferSize, 768);
    EXPECT_EQ(atStart.outputDevice, 0);
    EXPECT_EQ(LoadFtpTimeOut(IniDocument{}), 3);
    EXPECT_EQ(LoadAudioFtpSettings(IniDocument{}, 2).retries, 2) << "Cancel reloads with 2";
}

TEST(MonSettingsAudioFtp, DamagedValuesAreBroughtIntoTheDialogRanges)
{
    struct Case {
        const char* text;
        int retries, buffers, bufferSize, timeOut;
    };
    const Case cases[] = {
        {"[FTP]\nRetries=100000\nTimeOut=99999999\n[Audio]\nBuffers=5000\nBufferSize=1000000\n", 16, 16, 1050,
         3600},
        {"[FTP]\nRetries=-5\nTimeOut=-1\n[Audio]\nBuffers=0\nBufferSize=-768\n", 1, 3, 700, 1},
        {"[FTP]\nRetries=7\nTimeOut=20\n[Audio]\nBuffers=12\nBufferSize=1008\n", 7, 12, 1008, 20},
        {"[FTP]\nRetries=many\n[Audio]\nBuffers=\n", 3, 8, 768, 3},
    };
    for (const Case& c : cases) {
        const IniDocument ini(c.text);
        const AudioFtpSettings settings = LoadAudioFtpSettings(ini, 3);
        EXPECT_EQ(settings.retries, c.retries) << c.text;
        EXPECT_EQ(settings.buffers, c.buffers) << c.text;
        EXPECT_EQ(settings.bufferSize, c.bufferSize) << c.text;
        EXPECT_EQ(LoadFtpTimeOut(ini), c.timeOut) << c.text;
    }
}

TEST(MonSettingsAudioFtp, SaveWritesEveryKeyAndKeepsOtherSections)
{
    IniDocument ini("[Other]\nKeep=yes\n");
    SaveAudioFtpSettings(ini, AudioFtpSettings{5, true, 10, 900, -1}, 7);
    const IniDocument reread(ini.Text());
    EXPECT_EQ(reread.ReadString("FTP", "Save", ""), "1");
    EXPECT_EQ(reread.ReadInteger("FTP", "Retries", 0), 5);
    EXPECT_EQ(reread.ReadInteger("FTP", "TimeOut", 0), 7);
    EXPECT_EQ(reread.ReadInteger("Audio", "Buffers", 0), 10);
    EXPECT_EQ(reread.ReadInteger("Audio", "BufferSize", 0), 900);
    EXPECT_EQ(reread.ReadInteger("Audio", "OutputDevice", 0), -1);
    EXPECT_EQ(reread.ReadString("Other", "Keep", ""), "yes");
}

} // namespace
