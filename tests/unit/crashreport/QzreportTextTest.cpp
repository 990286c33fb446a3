// The report's text: item values, the numbered sections, the call-stack, modules and processes
// tables and the report put together.
#include "base/Qzconsts.h"
#include "report/FieldValues.h"
#include "report/Qzlogitem.h"
#include "report/ReportText.h"

#include "text/DateTime.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using namespace crashreport;

namespace {

// Copies the built-in texts into a table of its own, so a test can replace a single text, as the
// modules table test does, without touching the others.
TQzTexts DefaultTexts()
{
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = QzVals[i];
    return texts;
}

// Sets the lowest kShowOptionCount bits: a count of 3 would give 8 - 1 = 7. The shift is done in
// 64 bits, so the count has to stay below 64.
TShowOptions AllShown()
{
    return TShowOptions((std::uint64_t(1) << kShowOptionCount) - 1);
}

// Values named after their item ("v1.1"); the network texts fixed.
class FakeSource : public IQzFieldSource {
public:
    // Items found here replace the generated text; the others show their own number, which reveals
    // in the expected report which item was put on which line.
    std::map<TQzItem, std::string> values;
    // The item whose value throws; -1 stands for none.
    int throwAt = -1;
    // The six network lines are asked for in one call and do not pass through Value, so neither
    // values nor throwAt affects them.
    TQzNetworkTexts Network() override { return {"010.000.000.001", "255.000.000.000", "", "", "", "OFF"}; }
    std::string Value(TQzItem item) override
    {
        // Tested before the lookup, so an item fails even when it also has a text in values.
        if (item == throwAt)
            throw std::runtime_error("producer failed");
        auto it = values.find(item);
        return it == values.end() ? "v" + std::to_string(item) : it->second;
    }
};

// Builds a stack entry in one line. The exception argument is a flag although the field it fills
// is called exceptionAddress; the address itself goes to address. No class is set, so the Class
// column stays empty in the tables below.
TQuenzelDebugInfo Entry(std::uint32_t thread, bool running, bool exception, std::uint64_t address,
                        TQuenzelDebugDetail detail, std::string module, std::string unit,
                        std::string procedure, std::int32_t line, std::uint32_t procedureLine)
{
    TQuenzelDebugInfo e;
    e.threadId = thread;
    e.runningThread = running;
    e.exceptionAddress = exception;
    e.address = address;
    e.detail = detail;
    e.moduleName = std::move(module);
    e.unitName = std::move(unit);
    e.procedureName = std::move(procedure);
    e.line = line;
    e.procedureLine = procedureLine;
    return e;
}

} // namespace

TEST(ReportFieldValues, DateTimeTextWithItsZone)
{
    // A date is a whole number of days and a time a fraction of one, so adding them gives the
    // moment.
    const double when = EncodeDate(2026, 12, 8) + EncodeTime(9, 5, 3, 0);
    // The hours go into the suffix and do not move the clock: the time reads 09:05:03 in each row.
    // The offset is written with a sign and two digits, so -5 becomes -0500 and 0 becomes +0000.
    const struct {
        int hours;
        const char* text;
    } cases[] = {
        {1, "Tue, 8 Dec 2026 09:05:03 +0100"},   {-5, "Tue, 8 Dec 2026 09:05:03 -0500"},
        {10, "Tue, 8 Dec 2026 09:05:03 +1000"},  {0, "Tue, 8 Dec 2026 09:05:03 +0000"},
        {-11, "Tue, 8 Dec 2026 09:05:03 -1100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatReportDateTime(when, c.hours), c.text) << c.hours;
    // The 999 milliseconds are cut off; rounding them up would move the text to midnight of 1
    // February.
    EXPECT_EQ(FormatReportDateTime(EncodeDate(2027, 1, 31) + EncodeTime(23, 59, 59, 999), 2),
              "Sun, 31 Jan 2027 23:59:59 +0200");
    // A day number far outside the calendar gives an empty text and not an exception.
    EXPECT_EQ(FormatReportDateTime(1e12, 0), "");
}

TEST(ReportFieldValues, OperatingSystemNames)
{
    // The version holds platform, major, minor, build and service pack, with platform 1 for the
    // Windows 95 line and 2 for NT. The build text keeps the low word: 0x04000457 gives 0x0457,
    // which is 1111. The suffix letter is trimmed before it selects OSR 2 or SE. A version without
    // a name, such as 10.0, leaves the name empty, hence the two blanks before "(64 bit)".
    const struct {
        TQzOsVersion os;
        bool wow64;
        const char* type;
        const char* build;
    } cases[] = {
        {{1, 4, 0, 0x04000457, "B"}, false, "Microsoft Windows 95 OSR 2", "1111"},
        {{1, 4, 0, 950, ""}, false, "Microsoft Windows 95", "950"},
        {{1, 4, 10, 2222, " A "}, false, "Microsoft Windows 98 SE", "2222"},
        {{1, 4, 10, 1998, ""}, false, "Microsoft Windows 98", "1998"},
        {{1, 4, 90, 3000, ""}, false, "Microsoft Windows ME", "3000"},
        {{2, 4, 0, 1381, "Service Pack 6"}, false, "Microsoft Windows NT 4.0", "1381"},
        {{2, 5, 0, 2195, ""}, false, "Microsoft Windows 2000", "2195"},
        {{2, 5, 1, 2600, "Service Pack 3"}, true, "Microsoft Windows XP (64 bit)", "2600"},
        {{2, 5, 2, 3790, ""}, false, "Microsoft Windows 2003", "3790"},
        {{2, 6, 1, 7601, ""}, false, "Microsoft Windows Vista", "7601"},
        {{2, 10, 0, 19045, ""}, true, "Microsoft Windows  (64 bit)", "19045"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetOsTypeText(c.os, c.wow64), c.type) << c.os.major << "." << c.os.minor;
        EXPECT_EQ(GetOsBuildText(c.os), c.build) << c.os.build;
    }
    // Windows 95 and NT 4.0 are both version 4.0 and differ by platform alone, while Windows 98 is
    // told from 95 by its minor number. Vista or later goes by major number 6, so 5.2 is still
    // before it.
    EXPECT_TRUE(WinVersionIs95({1, 4, 0, 0, ""}));
    EXPECT_FALSE(WinVersionIs95({1, 4, 10, 0, ""}));
    EXPECT_TRUE(WinVersionIsNT4({2, 4, 0, 0, ""}));
    EXPECT_TRUE(WinVersionIsVistaOrLater({2, 6, 0, 0, ""}));
    EXPECT_FALSE(WinVersionIsVistaOrLater({2, 5, 2, 0, ""}));
}

TEST(ReportFieldValues, MessagesAndTheirFullStop)
{
    // The full stop is added to a text that has none; an empty message stays empty, so no lone
    // stop appears in the report.
    EXPECT_EQ(WithFullStop("Division by zero"), "Division by zero.");
    EXPECT_EQ(WithFullStop("Already ended."), "Already ended.");
    EXPECT_EQ(WithFullStop(""), "");
    // Control characters become blanks one for one, while the line break is kept. The literal is
    // split after \x01 because the hex escape would otherwise take in the following c. The length
    // 9 is given explicitly and counts the last control character too.
    EXPECT_EQ(SanitizeReportText(std::string("a\tb\x01"
                                             "c\r\nd\x1f",
                                             9)),
              "a b c\r\nd ");
}

TEST(ReportFieldValues, AccessViolationRewrite)
{
    // The module is given twice, by its short 8.3 path and by its long path; which one is written
    // depends on the exception's own message.
    TQzAccessViolation av;
    av.address = 0x00401A2B;
    av.target = 0x10;
    av.moduleFile = "C:\\PROGRA~1\\Sonvelo\\SONVEL~1.DLL";
    av.moduleLongFile = "C:\\Program Files\\Sonvelo\\SonveloXControl1.dll";
    // Used twice: first as the text expected for a message that differs from it, then as the
    // message itself, which switches to the long name.
    const std::string shortForm =
        "Access violation at address 00401A2B in module 'SONVEL~1.DLL'. Read of address 00000010";
    EXPECT_EQ(AccessViolationText(av, QzArch::i686, "Access violation"), shortForm);
    // The same as the exception's own text: written with the long name.
    EXPECT_EQ(
        WithFullStop(AccessViolationText(av, QzArch::i686, shortForm)),
        "Access violation at address 00401A2B in module 'SonveloXControl1.dll'. Read of address 00000010.");
    // The same record is changed step by step, so the module names from above still apply. A
    // 64-bit process writes both addresses with sixteen digits, and the write flag replaces "Read"
    // by "Write".
    av.write = true;
    av.address = 0x00007FF6A0001234;
    av.target = 0xFFFFFFFFFFFFFFF8;
    EXPECT_EQ(AccessViolationText(av, QzArch::x86_64, ""),
              "Access violation at address 00007FF6A0001234 in module 'SONVEL~1.DLL'. "
              "Write of address FFFFFFFFFFFFFFF8");
    // Without the short path the module part is left out, even though the long path is still set.
    // The write flag is still on as well, so the second of the two words passed in is used.
    av.moduleFile.clear();
    EXPECT_EQ(AccessViolationText(av, QzArch::x86_64, "", "Lesen", "Schreiben"),
              "Access violation at address 00007FF6A0001234. Schreiben of address FFFFFFFFFFFFFFF8");
}

TEST(ReportFieldValues, AddressesPaddedForTheirArchitecture)
{
    // The padding follows the architecture of the report and not the size of the value: 1A2B gets
    // eight digits for i686 and sixteen for x86_64.
    EXPECT_EQ(AddressText(0x1A2B, QzArch::i686), "00001A2B");
    EXPECT_EQ(AddressText(0x1A2B, QzArch::x86_64), "0000000000001A2B");
    EXPECT_EQ(AddressText(0x7FF6A0001234, QzArch::x86_64), "00007FF6A0001234");
    // Address 0 means that there is none, so the text is empty instead of a row of zeros.
    EXPECT_EQ(ExceptionAddressText(0, QzArch::i686), "");
    EXPECT_EQ(ExceptionAddressText(0xDEADBEEF, QzArch::i686), "DEADBEEF");
}

TEST(ReportFieldValues, SmallTexts)
{
    // The first word is the program and is dropped, quoted or not. Blanks and tabs separate the
    // rest unless they are quoted, and quotes inside a word are removed: -y="1 2"z becomes -y=1
    // 2z. An empty pair of quotes is still a parameter, but trailing blanks are not.
    const struct {
        const char* commandLine;
        std::vector<std::string> parameters;
    } lines[] = {
        {"Monitor.exe", {}},
        {"\"C:\\Program Files\\Monitor.exe\"  ", {}},
        {"\"C:\\Program Files\\Monitor.exe\" a \"b c\"", {"a", "b c"}},
        {"m.exe  /x\t-y=\"1 2\"z \"\"", {"/x", "-y=1 2z", ""}},
        {"", {}},
    };
    for (const auto& l : lines)
        EXPECT_EQ(CommandLineParameters(l.commandLine), l.parameters) << l.commandLine;
    EXPECT_EQ(ParametersText({}), "");
    // Each parameter is quoted again, so that "b c" can be told from two parameters.
    EXPECT_EQ(ParametersText({"a", "b c"}), "\"a\" \"b c\"");
    EXPECT_EQ(ModuleNameText("C:\\Prog\\Monitor.exe", "Call monitor"), "Monitor.exe - (Call monitor)");
    // Without a description the dash and the brackets go too.
    EXPECT_EQ(ModuleNameText("C:\\Prog\\Monitor.exe", ""), "Monitor.exe");
    EXPECT_EQ(DisplayModeText(1024, 768, 32), "1024 x 768, 32 bit");
    // The memory is passed in bytes: 256 shifted left by 20 is 256 MB. The blanks around the name
    // are trimmed.
    EXPECT_EQ(VideoCardText(" Wine adapter ", "1.0", 256u << 20), "Wine adapter (driver 1.0 - RAM 256 MB)");
    EXPECT_EQ(PrinterText("PDF", "2.1"), "PDF (driver 2.1)");
    // The trimmed name wins; without it come vendor and identifier, then the vendor alone. An
    // identifier without a vendor is not enough, and a name made of blanks counts as empty.
    const struct {
        const char *name, *vendor, *id, *text;
    } processors[] = {
        {" Intel(R) Core(TM) ", "GenuineIntel", "x86 Family 6", "Intel(R) Core(TM)"},
        {"", " GenuineIntel ", " x86 Family 6 ", "GenuineIntel - x86 Family 6"},
        {"", "AuthenticAMD", "", "AuthenticAMD"},
        {"", "", "x86 Family 6", "Unknown processor"},
        {"  ", "", "", "Unknown processor"},
    };
    for (const auto& p : processors)
        EXPECT_EQ(ProcessorText(p.name, p.vendor, p.id), p.text) << p.text;
}

TEST(ReportFieldValues, MemoryAndDiskRounding)
{
    // Memory and disk sizes are counted in powers of 1024, though the texts say Mb and Gb.
    const std::uint64_t mb = 1048576, gb = 1073741824;
    // Exact halves go to the even number: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 again. One byte
    // above a half rounds up, so 2.5 MB plus a byte gives 3.
    const struct {
        std::uint64_t bytes;
        const char* text;
    } memory[] = {
        {0, "0 Mb"},
        {mb / 2, "0 Mb"},
        {mb / 2 + 1, "1 Mb"},
        {mb + mb / 2, "2 Mb"},
        {2 * mb + mb / 2, "2 Mb"},
        {2 * mb + mb / 2 + 1, "3 Mb"},
        {4096 * mb - 1, "4096 Mb"},
    };
    for (const auto& m : memory)
        EXPECT_EQ(MemoryText(m.bytes), m.text) << m.bytes;
    EXPECT_EQ(DiskText(0), "0 Gb");
    EXPECT_EQ(DiskText(2 * gb), "2 Gb");
    // Disk sizes keep up to two decimals, and trailing zeros are dropped together with the
    // separator: 1.001 gives "1" and 1.03 stays.
    EXPECT_EQ(DiskText(gb + gb / 2), "1.5 Gb");
    // The second argument is the decimal separator, for systems that write a comma.
    EXPECT_EQ(DiskText(gb + gb / 2, ','), "1,5 Gb");
    EXPECT_EQ(DiskText(gb + gb / 100 * 3), "1.03 Gb");
    EXPECT_EQ(DiskText(gb + gb / 1000), "1 Gb");
    // 499.999 rounds up into the whole part, so the decimals vanish and the number becomes 500.
    EXPECT_EQ(DiskText(500 * gb - gb / 1000), "500 Gb");
}

TEST(ReportFieldValues, PrivilegeLines)
{
    // At 41 characters this name is longer than the column of 31. It is written in full and pushes
    // its own state to the right, while shorter names are padded so that their dashes line up.
    const std::string longName = "SeDelegateSessionUserImpersonatePrivilege";
    EXPECT_EQ(
        PrivilegesText({{"SeShutdownPrivilege", false}, {"SeChangeNotifyPrivilege", true}, {longName, true}}),
        "SeShutdownPrivilege             - OFF\r\n"
        "SeChangeNotifyPrivilege         - ON\r\n"
        "SeDelegateSessionUserImpersonatePrivilege - ON\r\n");
    // This name has exactly 31 characters, the last length that still fits the column without
    // padding or shifting.
    EXPECT_EQ(PrivilegesText({{"SeIncreaseWorkingSetPrivilege12", true}}),
              "SeIncreaseWorkingSetPrivilege12 - ON\r\n");
    EXPECT_EQ(PrivilegesText({}), "");
}

TEST(ReportFieldValues, NetworkTexts)
{
    // Each part of the address gets three digits, and a missing address becomes zeros, so each
    // text is 15 characters long and the columns line up.
    EXPECT_EQ(PaddedAddress("10.0.0.1"), "010.000.000.001");
    EXPECT_EQ(PaddedAddress(""), "000.000.000.000");
    EXPECT_EQ(PaddedAddress("192.168.1.10"), "192.168.001.010");

    // The adapters cover the three DNS cases: lan has one server, vpn has two, and bare has none
    // with its DNS flag off. The first field is the DHCP state.
    TQzAdapter lan{true, "192.168.1.10", "255.255.255.0", "192.168.1.1", true, {"192.168.1.1"}};
    TQzAdapter vpn{false, "10.0.0.2", "255.0.0.0", "", true, {"10.0.0.53", "10.0.0.54"}};
    TQzAdapter bare{false, "172.16.0.5", "255.255.0.0", "", false, {}};

    const TQzNetworkTexts one = NetworkTexts({lan});
    EXPECT_EQ(one.dns1, "192.168.001.001");
    // An adapter with a single DNS server still gets an entry for the second one, filled with
    // zeros.
    EXPECT_EQ(one.dns2, "000.000.000.000");
    // The DHCP state is padded to 15 characters, the width of a padded address, so that it lines
    // up with the address lines.
    EXPECT_EQ(one.dhcp, "ON             ");

    const TQzNetworkTexts two = NetworkTexts({lan, vpn, bare});
    EXPECT_EQ(two.ip, "192.168.001.010 - 010.000.000.002 - 172.016.000.005");
    EXPECT_EQ(two.mask, "255.255.255.000 - 255.000.000.000 - 255.255.000.000");
    // A missing gateway is written as zeros and keeps its place, so the gateways still match the
    // addresses by position.
    EXPECT_EQ(two.gateway, "192.168.001.001 - 000.000.000.000 - 000.000.000.000");
    // The third adapter adds nothing to the two DNS lines, which hold two entries where the
    // address line holds three.
    EXPECT_EQ(two.dns1, "192.168.001.001 - 010.000.000.053");
    EXPECT_EQ(two.dns2, "000.000.000.000 - 010.000.000.054");
    EXPECT_EQ(two.dhcp, "ON              - OFF             - OFF            ");

    // With no adapters the texts are empty, not zeros. Joining the six texts checks them together.
    const TQzNetworkTexts none = NetworkTexts({});
    EXPECT_EQ(none.ip + none.mask + none.gateway + none.dns1 + none.dns2 + none.dhcp, "");
}

TEST(ReportFieldValues, BugIdentifier)
{
    // CRC-16/XMODEM of "123456789" is 31C3.
    EXPECT_EQ(BugIdentifier("1234", "56", "789", {}), "31C3");

    // The first two entries count for the identifier: source level in the thread of the exception.
    // The third knows just its module, and the fourth belongs to thread 9.
    const TQuenzelStackList stack = {
        Entry(7, true, true, 0x401A2B, ddSourceCode, "x.dll", "WaveOut.cpp", "Play", 45, 3),
        Entry(7, true, false, 0x401000, ddSourceCode, "x.dll", "Main.cpp", "Run", 12, 2),
        Entry(7, true, false, 0x402000, ddModule, "k.dll", "", "", 0, 0),
        Entry(9, true, false, 0x403000, ddSourceCode, "x.dll", "Other.cpp", "Wait", 80, 5),
    };
    const std::string id = BugIdentifier("Monitor.exe - (1.2.0.0)", "x.dll", "EAccessViolation", stack);
    // A 16-bit checksum written as four upper-case hex digits, leading zeros included.
    EXPECT_EQ(id.size(), 4u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    // Lines above the procedure moved: line numbers change, offsets in the procedures do not.
    TQuenzelStackList moved = stack;
    // The new address of the second entry must not matter either, since code moves in memory when
    // something before it grows.
    moved[0].line = 61;
    moved[1].line = 30;
    moved[1].address = 0x401100;
    EXPECT_EQ(BugIdentifier("Monitor.exe - (1.2.0.0)", "x.dll", "EAccessViolation", moved), id);
    // Entries of other threads and below source level do not count.
    TQuenzelStackList others = stack;
    // Giving the module-level entry a procedure name changes nothing, because its detail stays
    // ddModule.
    others[2].procedureName = "ExitProcess";
    others[3].procedureLine = 9;
    EXPECT_EQ(BugIdentifier("Monitor.exe - (1.2.0.0)", "x.dll", "EAccessViolation", others), id);

    // Each row changes one value that does count, on a fresh copy of the stack. Different input
    // can still give the same 16 bits by chance, so a new row that fails may be a mere collision.
    const struct {
        const char* what;
        std::function<void(TQuenzelStackList&)> change;
    } changes[] = {
        {"offset in the procedure", [](TQuenzelStackList& s) { s[0].procedureLine = 4; }},
        {"procedure", [](TQuenzelStackList& s) { s[1].procedureName = "Start"; }},
        {"unit", [](TQuenzelStackList& s) { s[1].unitName = "Main2.cpp"; }},
    };
    for (const auto& c : changes) {
        TQuenzelStackList changed = stack;
        c.change(changed);
        EXPECT_NE(BugIdentifier("Monitor.exe - (1.2.0.0)", "x.dll", "EAccessViolation", changed), id)
            << c.what;
    }
    // The same stack with another exception type or program version is a different bug, since both
    // texts go into the checksum before the stack.
    EXPECT_NE(BugIdentifier("Monitor.exe - (1.2.0.0)", "x.dll", "EZeroDivide", stack), id);
    EXPECT_NE(BugIdentifier("Monitor.exe - (1.3.0.0)", "x.dll", "EAccessViolation", stack), id);
}

TEST(ReportLogItem, AlignedSectionsWithHiddenItemsAndMultiLineValues)
{
    // The number passed in is that of the section before the first header, so 0 makes the first
    // section 1.
    TLogItem log(0);
    log.AddHeader("Application");
    log.AddItem("Start Date", "Tue, 8 Dec 2026 09:05:03 +0100", true);
    log.AddItem("Name/Description", "Monitor.exe", true);
    // A hidden item still uses up its number, so "Up" becomes 1.4 and 1.3 is missing.
    log.AddItem("Hidden", "x", false);
    log.AddItem("Up", "", true);
    // A section with nothing shown is left out with its heading, but it has taken number 2, and
    // "User" is section 3.
    log.AddHeader("Nothing shown");
    log.AddItem("A", "b", false);
    log.AddHeader("User");
    // Later lines of a value are indented to the column of the first. The empty line becomes a
    // dot, the blank after a colon becomes an underscore, so that "Key: value" does not look like
    // an item of its own, and the line break at the end adds no further line.
    log.AddItem("Privileges", "SeShutdownPrivilege - OFF\r\n\r\nKey: value\r\n", true);
    // Names are padded to the longest shown name of their section. The rule under a heading is as
    // long as the widest line below it: 54 characters for the start date, 43 for the privileges.
    EXPECT_EQ(log.GetString(), "Application:\r\n"
                               "------------------------------------------------------\r\n"
                               "  1.1 Start Date      : Tue, 8 Dec 2026 09:05:03 +0100\r\n"
                               "  1.2 Name/Description: Monitor.exe\r\n"
                               "  1.4 Up              : \r\n"
                               "\r\n"
                               "User:\r\n"
                               "-------------------------------------------\r\n"
                               "  3.1 Privileges: SeShutdownPrivilege - OFF\r\n"
                               "                  .\r\n"
                               "                  Key:_value\r\n");

    // An empty last section left out, and numbering from a first section of 7.
    TLogItem inserted(7);
    // Starting from 7, this first section gets number 8.
    inserted.AddHeader("Custom Information");
    inserted.AddItem("Build", "nightly", true);
    inserted.AddHeader("Request");
    inserted.AddItem("", "x", false);
    EXPECT_EQ(inserted.GetString(), "Custom Information:\r\n"
                                    "--------------------\r\n"
                                    "  8.1 Build: nightly\r\n");
    // Clear drops the sections and leaves SectionNo at the starting value, not at the number the
    // last section had.
    inserted.Clear();
    EXPECT_EQ(inserted.SectionNo, 7);
    EXPECT_EQ(inserted.GetString(), "");
}

TEST(ReportGeneralSections, NumbersFixedByPosition)
{
    const TQzTexts texts = DefaultTexts();
    FakeSource source;
    // The four soActCtls options make up section 4, so hiding them drops it and the report goes
    // from 3 to 5. Hiding soExcCount leaves the gap at 2.8, and its value v13 is missing too.
    TShowOptions show = AllShown();
    for (TShowOption o :
         {soActCtlsFormClass, soActCtlsFormText, soActCtlsControlClass, soActCtlsControlText, soExcCount})
        show.Exclude(o);
    // Two lines, to check the indent and the underscore after a colon within the full report. In
    // the expected text the items with two-digit numbers, such as 2.10 and 5.11, get one blank
    // less of padding, so that the colons still line up.
    source.values[itUserPrivileges] = "SeA - ON\r\nSeB: x - OFF\r\n";
    // Hidden items keep their numbers, a section with nothing shown goes and the next keep theirs.
    EXPECT_EQ(BuildGeneralSections(source, show, texts, true), "QuenzelLog 6.0.10\r\n"
                                                               "\r\n"
                                                               "Application:\r\n"
                                                               "--------------------------\r\n"
                                                               "  1.1 Start Date      : v0\r\n"
                                                               "  1.2 Name/Description: v1\r\n"
                                                               "  1.3 Version Number  : v2\r\n"
                                                               "  1.4 Parameters      : v3\r\n"
                                                               "  1.5 Compilation Date: v4\r\n"
                                                               "  1.6 Up Time         : v5\r\n"
                                                               "\r\n"
                                                               "Exception:\r\n"
                                                               "-------------------------\r\n"
                                                               "  2.1 Date          : v6\r\n"
                                                               "  2.2 Address       : v7\r\n"
                                                               "  2.3 Module Name   : v8\r\n"
                                                               "  2.4 Module Version: v9\r\n"
                                                               "  2.5 Type          : v10\r\n"
                                                               "  2.6 Message       : v11\r\n"
                                                               "  2.7 ID            : v12\r\n"
                                                               "  2.9 Status        : v14\r\n"
                                                               "  2.10 Note         : v15\r\n"
                                                               "\r\n"
                                                               "User:\r\n"
                                                               "------------------------------\r\n"
                                                               "  3.1 ID        : v16\r\n"
                                                               "  3.2 Name      : v17\r\n"
                                                               "  3.3 Email     : v18\r\n"
                                                               "  3.4 Company   : v19\r\n"
                                                               "  3.5 Privileges: SeA - ON\r\n"
                                                               "                  SeB:_x - OFF\r\n"
                                                               "\r\n"
                                                               "Computer:\r\n"
                                                               "-------------------------\r\n"
                                                               "  5.1 Name          : v25\r\n"
                                                               "  5.2 Total Memory  : v26\r\n"
                                                               "  5.3 Free Memory   : v27\r\n"
                                                               "  5.4 Total Disk    : v28\r\n"
                                                               "  5.5 Free Disk     : v29\r\n"
                                                               "  5.6 System Up Time: v30\r\n"
                                                               "  5.7 Processor     : v31\r\n"
                                                               "  5.8 Display Mode  : v32\r\n"
                                                               "  5.9 Display DPI   : v33\r\n"
                                                               "  5.10 Video Card   : v34\r\n"
                                                               "  5.11 Printer      : v35\r\n"
                                                               "\r\n"
                                                               "Operating System:\r\n"
                                                               "-------------------\r\n"
                                                               "  6.1 Type    : v36\r\n"
                                                               "  6.2 Build # : v37\r\n"
                                                               "  6.3 Update  : v38\r\n"
                                                               "  6.4 Language: v39\r\n"
                                                               "  6.5 Charset : v40\r\n"
                                                               "\r\n"
                                                               "Network:\r\n"
                                                               "---------------------------------\r\n"
                                                               "  7.1 IP Address: 010.000.000.001\r\n"
                                                               "  7.2 Submask   : 255.000.000.000\r\n"
                                                               "  7.3 Gateway   : \r\n"
                                                               "  7.4 DNS 1     : \r\n"
                                                               "  7.5 DNS 2     : \r\n"
                                                               "  7.6 DHCP      : OFF\r\n");

    // Without active controls (a console program) the section goes although its options are set.
    const std::string console = BuildGeneralSections(source, AllShown(), texts, false);
    EXPECT_EQ(console.find("Active Controls"), std::string::npos);
    // The same source and options with the flag set, so the flag alone brings the section back.
    const std::string windowed = BuildGeneralSections(source, AllShown(), texts, true);
    EXPECT_NE(windowed.find("Active Controls:\r\n"), std::string::npos);
    EXPECT_NE(windowed.find("  4.4 Control Text : v24\r\n"), std::string::npos);
}

TEST(ReportGeneralSections, AFailingProducerLeavesItsCheckpoint)
{
    // The checkpoint callback receives a number before each step, so after a failure the last
    // number seen tells which value was being produced.
    const TQzTexts texts = DefaultTexts();
    const struct {
        TQzItem failing;
        std::int64_t last;
    } cases[] = {
        {itAppStartDate, 7022000},  {itExcMessage, 702209}, {itActFormClass, 7022091},
        {itCmpTotalMemory, 702215}, {itCmpPrinter, 702221}, {itOSLanguage, 702225},
    };
    for (const auto& c : cases) {
        FakeSource source;
        source.throwAt = c.failing;
        std::vector<std::int64_t> seen;
        // The producer's exception has to reach the caller; it is neither swallowed nor turned
        // into an item text.
        EXPECT_THROW(
            BuildGeneralSections(source, AllShown(), texts, true, [&](std::int64_t n) { seen.push_back(n); }),
            std::runtime_error);
        // An ASSERT, because back() on an empty vector is undefined.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.last) << c.failing;
    }
    // A run without a failure passes through to the last checkpoint. The second number, 7022000,
    // is the one on which a failing start date stops above.
    FakeSource source;
    std::vector<std::int64_t> seen;
    BuildGeneralSections(source, AllShown(), texts, true, [&](std::int64_t n) { seen.push_back(n); });
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], 702200);
    EXPECT_EQ(seen[1], 7022000);
    EXPECT_EQ(seen.back(), 702233);
}

TEST(ReportCallStackTable, ThreadBlocks)
{
    const TQzTexts texts = DefaultTexts();
    // Thread 10 comes in two parts: a change of runningThread starts a new block although the
    // thread stays the same, giving the exception block and then the calling block. Thread 20
    // starts a third one. The ddNone entry is there to be filtered out.
    const TQuenzelStackList stack = {
        Entry(10, true, true, 0x00401A2B, ddSourceCode, "C:\\App\\SonveloXControl1.dll", "WaveOut.cpp",
              "TWaveOut::Play", 45, 3),
        Entry(10, true, false, 0x00401000, ddSourceCode, "C:\\App\\SonveloXControl1.dll", "Main.cpp", "Run",
              12, 0),
        Entry(10, true, false, 0x00405000, ddNone, "C:\\App\\SonveloXControl1.dll", "", "", 0, 0),
        Entry(10, false, false, 0x00402000, ddModule, "C:\\Windows\\system32\\kernel32.dll", "", "", 0, 0),
        Entry(20, true, false, 0x7FF00010, ddProcedure, "ntdll.dll", "", "NtWait", 0, 0),
    };
    // The table asks for the heading of each block by its entry. Thread 10 is given a class name
    // and thread 20 is marked as the main thread, which prints [Main] instead of a class.
    auto heading = [&](const TQuenzelDebugInfo& e) {
        return e.threadId == 10 ? ThreadHeadingText(e, texts, "0", "TWaveThread", false)
                                : ThreadHeadingText(e, texts, "0", "", true);
    };
    // Five details are set and ddNone is taken out again, which hides the entry at 00405000.
    TQuenzelDebugDetails shown(0x1F);
    shown.Exclude(ddNone);
    // A column is as wide as its widest cell or its heading, and modules appear without their
    // folder. The last column shows the line with the offset in the procedure in brackets, as in
    // 45[3], and stays blank below source level. A new thread is set off by an empty row, a new
    // part of the same thread is not.
    EXPECT_EQ(CallStackTable(&stack, shown, texts, heading, QzArch::i686),
              "Call Stack Information:\r\n"
              "------------------------------------------------------------------------\r\n"
              "|Address |Module              |Unit       |Class|Procedure/Method|Line |\r\n"
              "------------------------------------------------------------------------\r\n"
              "|Exception Thread: ID=10; Priority=0; Class=TWaveThread                |\r\n"
              "|----------------------------------------------------------------------|\r\n"
              "|00401A2B|SonveloXControl1.dll|WaveOut.cpp|     |TWaveOut::Play  |45[3]|\r\n"
              "|00401000|SonveloXControl1.dll|Main.cpp   |     |Run             |12[0]|\r\n"
              "|----------------------------------------------------------------------|\r\n"
              "|Calling Thread: ID=10; Priority=0; Class=TWaveThread                  |\r\n"
              "|----------------------------------------------------------------------|\r\n"
              "|00402000|kernel32.dll        |           |     |                |     |\r\n"
              "|----------------------------------------------------------------------|\r\n"
              "|                                                                      |\r\n"
              "|Running Thread: ID=20; Priority=0; [Main]                             |\r\n"
              "|----------------------------------------------------------------------|\r\n"
              "|7FF00010|ntdll.dll           |           |     |NtWait          |     |\r\n"
              "------------------------------------------------------------------------\r\n"
              "\r\n");
}

TEST(ReportCallStackTable, EmptyTablesLongHeadingsAndWideAddresses)
{
    const TQzTexts texts = DefaultTexts();
    // Heading, rule, heading row, rule and the closing rule on its own line.
    const std::string rule(8 + 6 + 4 + 5 + 16 + 4 + 7, '-');
    // With no rows the columns shrink to their headings: 8 for an i686 address, then 6, 4, 5, 16
    // and 4, plus seven bars, which makes a rule of 50 dashes.
    const std::string expected = "Call Stack Information:\r\n" + rule +
                                 "\r\n|Address |Module|Unit|Class|Procedure/Method|Line|\r\n" + rule +
                                 "\r\n" + rule + "\r\n\r\n";
    // A null stack is allowed and gives the bare table. The empty heading argument is enough,
    // because no block is written.
    EXPECT_EQ(CallStackTable(nullptr, TQuenzelDebugDetails(0x1F), texts, {}, QzArch::i686), expected);
    // A stack whose entries are all filtered out must look the same as no stack, without a stray
    // thread heading. The mask 0x1E leaves ddNone out.
    const TQuenzelStackList onlyHidden = {Entry(1, true, true, 0x1000, ddNone, "a.dll", "", "", 0, 0)};
    EXPECT_EQ(CallStackTable(&onlyHidden, TQuenzelDebugDetails(0x1E), texts, {}, QzArch::i686), expected);

    const TQuenzelStackList one = {
        Entry(3, true, true, 0x00007FF6A0001234, ddProcedure, "a.dll", "", "Go", 0, 0)};
    // Longer than the table is wide, so the heading must be cut and must not widen the table.
    const std::string longHeading(200, 'H');
    const std::string table = CallStackTable(
        &one, TQuenzelDebugDetails(0x1F), texts, [&](const TQuenzelDebugInfo&) { return longHeading; },
        QzArch::x86_64);
    // The six column widths and the five bars between them, 56 characters. A thread heading covers
    // the columns as one cell, so the inner bars belong to its space.
    const std::size_t inner = 16 + 6 + 4 + 5 + 16 + 4 + 5;
    EXPECT_NE(table.find("\r\n|" + std::string(inner, 'H') + "|\r\n"), std::string::npos);
    EXPECT_NE(table.find("\r\n|00007FF6A0001234|a.dll |    |     |Go              |    |\r\n"),
              std::string::npos);
    // With sixteen-digit addresses the heading cell is padded to the same width.
    EXPECT_NE(table.find("\r\n|Address         |Module|"), std::string::npos);
}

TEST(ReportTables, ModulesAndProcesses)
{
    TQzTexts texts = DefaultTexts();
    // At 13 characters this heading is wider than an i686 handle. The handles are then filled with
    // zeros to the full column, so 400000 becomes 0000000400000.
    texts[mtModules_Handle] = "Module Handle";
    // The second module has no description, version or size: the texts stay blank, but the size is
    // written as 0.
    const std::vector<TQzModuleRow> modules = {
        {0x400000, "C:\\Prog\\Monitor.exe", "Call monitor", "1.2.0.0", 123456,
         EncodeDate(2026, 12, 8) + EncodeTime(19, 52, 42, 0)},
        {0x10000000, "C:\\Windows\\system32\\kernel32.dll", "", "", 0,
         EncodeDate(2026, 1, 2) + EncodeTime(3, 4, 5, 0)},
    };
    // The full path is split between two columns, the file name under Name and the folder under
    // Path.
    EXPECT_EQ(
        ModulesTable(modules, texts, QzArch::i686),
        "Modules Information:\r\n"
        "------------------------------------------------------------------------------------------------\r\n"
        "|Module Handle|Name        |Description |Version|Size  |Modified           |Path               |\r\n"
        "------------------------------------------------------------------------------------------------\r\n"
        "|0000000400000|Monitor.exe |Call monitor|1.2.0.0|123456|2026-12-08 19:52:42|C:\\Prog            "
        "|\r\n"
        "|0000010000000|kernel32.dll|            |       |0     |2026-01-02 "
        "03:04:05|C:\\Windows\\system32|\r\n"
        "------------------------------------------------------------------------------------------------\r\n"
        "\r\n");
    // This heading is shorter than a handle, so the architecture sets the width again: eight
    // digits for i686, sixteen for x86_64.
    texts[mtModules_Handle] = "Handle";
    EXPECT_NE(ModulesTable(modules, texts, QzArch::i686).find("\r\n|00400000|Monitor.exe |"),
              std::string::npos);
    EXPECT_NE(ModulesTable(modules, texts, QzArch::x86_64).find("\r\n|0000000000400000|Monitor.exe |"),
              std::string::npos);

    const std::vector<TQzProcessRow> processes = {
        {1234, "C:\\Prog\\Monitor.exe", "Call monitor", "1.2.0.0", 5242880, 32, 0},
    };
    EXPECT_EQ(ProcessesTable(processes, texts),
              "Processes Information:\r\n"
              "------------------------------------------------------------------------\r\n"
              "|ID  |Name       |Description |Version|Memory |Priority|Threads|Path   |\r\n"
              "------------------------------------------------------------------------\r\n"
              "|1234|Monitor.exe|Call monitor|1.2.0.0|5242880|Normal  |??     |C:\\Prog|\r\n"
              "------------------------------------------------------------------------\r\n"
              "\r\n");
}

TEST(ReportTables, RowsAreCutToTheirCells)
{
    // The buffer is made large enough and filled with blanks beforehand. A row here takes 15
    // characters, nine for the cells, four bars and the line break, so two rows use 30 of the 40.
    std::string buffer(40, ' ');
    std::size_t pos = 0;
    // The call writes at pos and moves it behind the row, so the second call continues there.
    // "abcdef" is cut to its four characters, and shorter cells are filled up with blanks.
    WriteTableRow(buffer, pos, {"abcdef", "", "xy"}, {4, 2, 3});
    WriteTableRow(buffer, pos, {"1", "22", "333"}, {4, 2, 3});
    // Cuts off the part of the buffer that the rows did not use.
    buffer.resize(pos);
    EXPECT_EQ(buffer, "|abcd|  |xy |\r\n|1   |22|333|\r\n");
}

TEST(ReportText, PartsInTheirOrder)
{
    const TQzTexts texts = DefaultTexts();
    FakeSource source;
    // Nothing but the show options is set, so this first run covers what is written without a
    // stack, tables, assembler or CPU data.
    TQzReportInput input;
    input.show = AllShown();
    TQzReportParts parts;
    BuildLogText(source, texts, input, parts);
    EXPECT_EQ(parts.caption, texts[mtDialog_ErrorMsgCaption] + "\r\n\r\n");
    EXPECT_EQ(parts.asmHeading, "Assembler Information:\r\n----------------------");
    EXPECT_EQ(parts.asmText, "");
    // Without a CPU callback the section still appears, as a heading with its rule.
    EXPECT_EQ(parts.cpuText, "Registers:\r\n----------\r\n\r\n");
    // The two tables shrink to a heading and a rule of its length, without a row of column names.
    const std::string bare = "Modules Information:\r\n--------------------\r\n\r\n"
                             "Processes Information:\r\n----------------------\r\n\r\n";
    // Without this ASSERT a shorter text would make the unsigned subtraction below wrap around.
    // The call stack table stands before these two, so just the end is compared.
    ASSERT_GE(parts.callStackPart.size(), bare.size());
    EXPECT_EQ(parts.callStackPart.substr(parts.callStackPart.size() - bare.size()), bare);
    // Fixes the order of the parts: general sections, call stack with modules and processes,
    // assembler, registers, and the line breaks between them.
    EXPECT_EQ(parts.report, parts.generalPart + "\r\n" + parts.callStackPart + parts.asmHeading + "\r\n\r\n" +
                                "Registers:\r\n----------\r\n\r\n");
    EXPECT_EQ(parts.deliveryCopy, parts.report);

    // With both section options the tables and the given sections take their places.
    const std::vector<TQzModuleRow> modules = {{0x400000, "C:\\Prog\\Monitor.exe", "", "1.0.0.0", 1, 0}};
    const std::vector<TQzProcessRow> processes = {{8, "C:\\Prog\\Monitor.exe", "", "", 1, 32, 3}};
    // The tables need both their option and their data. The input holds pointers to the two
    // vectors, so they have to stay alive until the text is built.
    input.logOptions.Include(loSaveModulesAndProcessesSections);
    input.logOptions.Include(loSaveAssemblerAndCPUSections);
    input.modules = &modules;
    input.processes = &processes;
    // The callback fills heading and text separately, so that the builder can put its own line
    // break between them.
    input.assembler = [](std::string& heading, std::string& text) {
        heading = "Assembler Information:\r\n---";
        text = "; lines";
    };
    input.cpu = [] { return std::string("CPU\r\n"); };
    BuildLogText(source, texts, input, parts);
    // The handle has eight digits, although nothing here sets an architecture.
    EXPECT_NE(parts.callStackPart.find("|00400000|Monitor.exe|"), std::string::npos);
    EXPECT_NE(parts.callStackPart.find("|8 |Monitor.exe|"), std::string::npos);
    // The first line break closes the rule of the processes table and the second is the empty line
    // after it. Then follow the assembler heading, its text and the CPU text, with nothing after
    // them.
    const std::string tail = "\r\n\r\nAssembler Information:\r\n---\r\n; lines\r\nCPU\r\n";
    ASSERT_GE(parts.report.size(), tail.size());
    EXPECT_EQ(parts.report.substr(parts.report.size() - tail.size()), tail);
}
