// The control set's operating-system flags, version texts and resource strings.
#include "app/OsVersion.h"
#include "common/Xktconst.h"

#include <gtest/gtest.h>

namespace {

// Each row feeds a hand-made version record to XKTComputeOSFlags, so the result doesn't depend on
// the machine that runs the test. The extension flag has two sources: on the 95 rows it follows
// the record's last field, while the NT rows expect it set although that field is false.
TEST(XktOsFlags, FromInjectedVersionRecords)
{
    using F = TXKTOSFlags;
    // Both the record and the flags are filled by position. Inserting or reordering a field in
    // either struct silently shifts the meaning of the rows below, so they must be changed
    // together.
    struct Case {
        const char* system;
        TXKTOSVersionRecord version;
        F flags;
    } cases[] = {
        {"95", {1, 4, 0, 950, "", 0, 0, true}, F{true, false, false, true}},
        {"95 without extension", {1, 4, 0, 950, "", 0, 0, false}, F{true, false, false, false}},
        {"98", {1, 4, 10, 1998, "", 0, 0, true}, F{true, true, false, true}},
        {"ME", {1, 4, 90, 3000, "", 0, 0, true}, F{true, true, true, true}},
        {"NT 4", {2, 4, 0, 1381, "Service Pack 6", 0, 1, false}, F{false, false, false, true, true}},
        {"2000", {2, 5, 0, 2195, "", 0, 1, false}, F{false, false, false, true, true, true}},
        {"2000 Advanced Server",
         {2, 5, 0, 2195, "", 2, 3, false},
         F{false, false, false, true, true, true, true}},
        {"XP Home",
         {2, 5, 1, 2600, "", 3, 1, false},
         F{false, false, false, true, true, false, false, true, true, false}},
        {"XP Professional",
         {2, 5, 1, 2600, "", 0, 1, false},
         F{false, false, false, true, true, false, false, true, false, true}},
        {".NET Server",
         {2, 5, 1, 3600, "", 2, 3, false},
         F{false, false, false, true, true, false, false, true, false, true, true}},
        {"XP by the low byte of a packed major",
         {2, 0x0105, 1, 2600, "", 0, 1, false},
         F{false, false, false, true, true, false, false, true, false, true}},
        {"Win32s", {0, 3, 10, 0, "", 0, 0, true}, F{false, false, false, true}},
    };
    for (const Case& c : cases) {
        const F got = XKTComputeOSFlags(c.version);
        const F& want = c.flags;
        // Both flag sets are flattened in the same order, so the index in a failure message
        // identifies the flag: 7 is windowsXP, for example.
        const bool got_[] = {got.windows95,
                             got.windows98,
                             got.windowsME,
                             got.windowsExtension,
                             got.windowsNT,
                             got.windows2000,
                             got.windows2000AdvancedServer,
                             got.windowsXP,
                             got.windowsXPHome,
                             got.windowsXPProf,
                             got.netServer};
        const bool want_[] = {want.windows95,
                              want.windows98,
                              want.windowsME,
                              want.windowsExtension,
                              want.windowsNT,
                              want.windows2000,
                              want.windows2000AdvancedServer,
                              want.windowsXP,
                              want.windowsXPHome,
                              want.windowsXPProf,
                              want.netServer};
        // The bound is written out by hand. A flag added to both arrays is compared only once this
        // number grows too.
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(got_[i], want_[i]) << c.system << ", flag " << i;
    }
}

TEST(XktOsVersion, NumbersAndTexts)
{
    // The minor number supplies the digits after the point, so 10 gives 4.10, which equals 4.1,
    // and 123 gives 6.123.
    EXPECT_DOUBLE_EQ(XKTVersionNr(5, 0), 5.0);
    EXPECT_DOUBLE_EQ(XKTVersionNr(4, 10), 4.1);
    EXPECT_DOUBLE_EQ(XKTVersionNr(4, 90), 4.9);
    EXPECT_DOUBLE_EQ(XKTVersionNr(5, 1), 5.1);
    EXPECT_DOUBLE_EQ(XKTVersionNr(6, 123), 6.123);
    // Unlike the number, the text keeps the trailing zero.
    EXPECT_EQ(XKTVersionStr(4, 10), "4.10");
    EXPECT_EQ(XKTPlatformStr(0), "Win32s");
    EXPECT_EQ(XKTPlatformStr(2), "Windows NT");
    EXPECT_EQ(XKTPlatformStr(3), "(Unknown)");
    EXPECT_EQ(XKTProcessorTypeStr(586), "Intel Pentium");
    EXPECT_EQ(XKTProcessorTypeStr(4000), "Mips R4000");
    // A processor type without a name comes back as its decimal number.
    EXPECT_EQ(XKTProcessorTypeStr(8664), "8664");
}

TEST(XktConst, StringTableHoldsTheSetsTextsUnderTheirIdentifiers)
{
    int count = 0;
    // The range holds 128 identifiers, of which 119 have a text. The remaining nine are gaps, and
    // four of them are checked by number below.
    for (int id = 63648; id <= 63775; ++id)
        count += XKTConstTable().FindString(id) ? 1 : 0;
    EXPECT_EQ(count, 119);
    for (int gap : {63657, 63663, 63760, 63761})
        EXPECT_FALSE(XKTConstTable().FindString(gap)) << gap;
    EXPECT_EQ(XKTConstText(IDS_DATETIME), "Date and time");
    EXPECT_EQ(XKTConstText(63736), "Invalid owner (<>TForm) or second instance on a form");
    EXPECT_EQ(XKTConstText(IDS_INSERT), "&Insert");
    // This identifier and the next lie above the counted range but resolve through the same
    // function.
    EXPECT_EQ(XKTConstText(63960), "Not enough timers available");
    // The placeholder comes back unformatted; filling it in is left to the caller.
    EXPECT_EQ(XKTConstText(64012), "List index out of bounds (%d)");
    // An identifier with no text yields an empty string, not an error.
    EXPECT_EQ(XKTConstText(1), "");

    // This table translates only one of the two identifiers, so the lookup of IDS_OFF has to fall
    // back to the built-in text.
    TResourceTable translated;
    translated.AddString(IDS_ON, "EIN");
    EXPECT_EQ(XKTLoadStr(translated, IDS_ON), "EIN");
    EXPECT_EQ(XKTLoadStr(translated, IDS_OFF), "OFF");
}

} // namespace
