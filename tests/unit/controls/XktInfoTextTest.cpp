/*
 * Checks the text an information label shows: digits shaped by a mask, the caption with its tabs
 * and colon, and the catalogue that gives each kind of information its caption and says whether it
 * is numeric or ticking. The functions take plain values, so nothing is read from the system.
 */
#include "app/InfoText.h"

#include <gtest/gtest.h>

namespace {

using IT = TXKTInfoType;

TEST(XktInfoText, DigitMaskShapesFromTheRight)
{
    // Each 0 of the mask takes one digit from the right, and places without a digit stay 0: "21"
    // by "0.000" gives "0.021". Digits left over go in front without further separators, and an
    // empty mask leaves the value as it is.
    struct Case {
        const char* value;
        const char* mask;
        const char* shaped;
    } cases[] = {
        {"321", "0.00", "3.21"},
        {"21", "0.000", "0.021"},
        {"12", "000", "012"},
        {"5", "00", "05"},
        {"1234567", "0,000", "1234,567"},
        {"42", "", "42"},
        {"", "0.0", "0.0"},
        {"7", "0 MB", "7 MB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTApplyDigitMask(c.value, c.mask), c.shaped) << c.value << " by " << c.mask;
}

TEST(XktInfoText, CaptionPrefixTabsAndColon)
{
    // colon is the number of tabs before the colon, or -1 for none: 3 tabs with colon 2 give two
    // tabs, the colon and one tab. In the cases with a text of their own, a blank ends the prefix.
    struct Case {
        std::int8_t tabs, colon;
        const char* own;
        const char* prefix;
    } cases[] = {
        {1, -1, "", "Memory free\t"},     {1, 1, "", "Memory free\t:"}, {1, 0, "", "Memory free:\t"},
        {3, 2, "", "Memory free\t\t:\t"}, {0, -1, "", "Memory free"},   {0, -1, "Own", "Memory free "},
        {0, 0, "Own", "Memory free: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XKTInfoCaptionPrefix("Memory free", c.tabs, c.colon, c.own), c.prefix)
            << int(c.tabs) << " " << int(c.colon);
    // -1 tabs is 255 of them.
    EXPECT_EQ(XKTInfoCaptionPrefix("", -1, -1, ""), std::string(255, '\t'));
}

TEST(XktInfoText, CatalogueCaptionsAndKinds)
{
    EXPECT_EQ(XKTSIInfoToString(0), "Username");
    EXPECT_EQ(XKTSIInfoToString(19), "Memory free");
    EXPECT_EQ(XKTSIInfoToString(8), "Version");
    for (int i : {36, 37, 38, 39})
        EXPECT_EQ(XKTSIInfoToString(i), "Version") << i;
    EXPECT_EQ(XKTSIInfoToString(44), "CPU Speed");
    // Numbers outside the catalogue give an empty caption at either end.
    EXPECT_EQ(XKTSIInfoToString(45), "");
    EXPECT_EQ(XKTSIInfoToString(-1), "");

    // The numeric ID and the text of the platform are separate kinds: itPlatformID32 is here,
    // itPlatform32 below.
    for (IT numeric : {IT::itCurrentDiskFree32, IT::itVersion, IT::itFreeUserRes, IT::itMajorVerNr32,
                       IT::itPlatformID32, IT::itProcessorCont32, IT::itDOSVersion, IT::itCPUSpeed})
        EXPECT_TRUE(XKTIsNumericInfo(numeric)) << static_cast<int>(numeric);
    for (IT text : {IT::itUser, IT::itSystemDir, IT::itComputerName32, IT::itPlatform32, IT::itProcessor32,
                    IT::itTempPath32, IT::itNumLock, IT::itCurrentDateTime, IT::itProgName})
        EXPECT_FALSE(XKTIsNumericInfo(text)) << static_cast<int>(text);
    EXPECT_TRUE(XKTIsTickingInfo(IT::itScroll));
    EXPECT_TRUE(XKTIsTickingInfo(IT::itCurrentDateTime));
    EXPECT_FALSE(XKTIsTickingInfo(IT::itUser));
}

} // namespace
