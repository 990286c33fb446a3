#include "lang/LanguageTables.h"
#include "main/MainViewRules.h"
#include "recorders/Recorder.h"

#include <gtest/gtest.h>

namespace {

TEST(AllertEnablingRule, FollowsTheSelectedEntrysState)
{
    struct Case {
        int state, prevState;
        std::optional<bool> allert, removeAllert;
    };
    const Case cases[] = {
        {Unregistered, Unregistered, false, false},
        {Registered, Unregistered, true, false},
        {Active, Registered, true, false},
        {Allert, Unregistered, false, true},
        {ActiveAllert, Allert, false, true},
        {Monitoring, ActiveAllert, false, true},
        {Monitoring, Active, true, false},
        {Monitoring, Registered, std::nullopt, std::nullopt},
        {7, Unregistered, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Recorder entry;
        entry.State = c.state;
        entry.PrevState = c.prevState;
        const AllertEnabling enabling = AllertEnablingRule(&entry);
        EXPECT_EQ(enabling.allert, c.allert) << c.state << "/" << c.prevState;
        EXPECT_EQ(enabling.removeAllert, c.removeAllert) << c.state << "/" << c.prevState;
    }
    const AllertEnabling none = AllertEnablingRule(nullptr);
    EXPECT_EQ(none.allert, false);
    EXPECT_EQ(none.removeAllert, false);
}

TEST(StatusBarTexts, CountsWithTheWindowsMessageTexts)
{
    const MessageTexts builtIn("MMF", 10, 75);
    EXPECT_EQ(DeviceCountText(0, builtIn), "0  Devices");
    EXPECT_EQ(DeviceCountText(1, builtIn), "1  Device");
    EXPECT_EQ(DeviceCountText(12, builtIn), "12  Devices");
    EXPECT_EQ(ActiveCountText(0, builtIn), "  ");
    EXPECT_EQ(ActiveCountText(1, builtIn), "1  Device Active");
    EXPECT_EQ(ActiveCountText(2, builtIn), "2  Active Devices ");

    MessageTexts translated("MMF", 10, 75);
    translated.SetText(60, "Gerät");
    translated.SetText(55, "aktive Geräte");
    EXPECT_EQ(DeviceCountText(1, translated), "1 Gerät");
    EXPECT_EQ(ActiveCountText(3, translated), "3 aktive Geräte");
}

TEST(StatusBarPanels, WidthsFollowTheVisibleLists)
{
    EXPECT_EQ(StatusPanelWidths(true, 180, 400), (std::array<int, 4>{90, 90, 110, 290}));
    EXPECT_EQ(StatusPanelWidths(false, 180, 500), (std::array<int, 4>{90, 134, 110, 201}));
    EXPECT_EQ(StatusPanelWidths(false, 180, 333), (std::array<int, 4>{90, 67, 110, 100}))
        << "divisions truncate";
}

} // namespace
