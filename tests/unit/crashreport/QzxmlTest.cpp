// The XML writer and the XML copy of the log.
#include "base/Qzbase64.h"
#include "base/Qzcore.h"
#include "base/Qzencrypt.h"
#include "report/XmlCopy.h"
#include "report/Qzxmlbuilder.h"

#include <gtest/gtest.h>

using namespace crashreport;

TEST(Qzxmlbuilder, EscapesMarkupAndAnsiBytes)
{
    struct Case {
        std::string text, encoded;
    } cases[] = {
        {"a<b & \"c\" 'd' >", "a&#060;b &#038; &#034;c&#034; &#039;d&#039; &#062;"},
        {"tab\tcr\rlf\n", "tab&#009;cr&#013;lf&#010;"},
        {std::string("nul\0bell", 8) + "\x07"
                                       "esc\x1b",
         "nulbellesc"}, // no place in XML 1.0
        {"\x80 \xE9 \xFF \x7F \xA0", "&#8364; &#233; &#255; &#127; &#160;"},
        {"\x8D\x9F", "&#141;&#376;"},
        {"plain text 1.2", "plain text 1.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XmlEncodedString(c.text, Windows1252HighTable()), c.encoded) << c.text;

    TAnsiHighTable cyrillic = Windows1252HighTable();
    cyrillic[0xC0 - 0x80] = 0x0410;
    EXPECT_EQ(XmlEncodedString("\xC0", cyrillic), "&#1040;");
}

TEST(Qzxmlbuilder, ElementsIndentedWithCrLf)
{
    TXMLItem doc("Log");
    doc.AddField("Version", "6.0.10");
    auto& general = doc.AddItem("General");
    auto& group = general.AddItem("Group");
    group.AddField("ID", "1");
    group.AddField("Label", "Application <A&B>");
    auto& line = group.AddItem("Line");
    line.AddField("Value", "");
    doc.AddItem("CallStack").SetValue("x<y");
    doc.AddItem("Modules");
    EXPECT_EQ(line.Parent, &group);
    EXPECT_EQ(doc.Items.Count(), 3u);
    EXPECT_EQ(doc.GetXMLText(), "<Log Version=\"6.0.10\">\r\n"
                                "  <General>\r\n"
                                "    <Group ID=\"1\" Label=\"Application &#060;A&#038;B&#062;\">\r\n"
                                "      <Line Value=\"\"/>\r\n"
                                "    </Group>\r\n"
                                "  </General>\r\n"
                                "  <CallStack>x&#060;y</CallStack>\r\n"
                                "  <Modules/>\r\n"
                                "</Log>\r\n");
}

namespace {

// A stored report as the log holds it: general sections, the three tables, assembler and CPU.
std::string Report(const std::string& address, const std::string& cpu)
{
    return "QuenzelLog 6.0.10\r\n"
           "\r\n"
           "Application:\r\n"
           "------------\r\n"
           "  1.1 Start Date      : Sun, 13 Dec 2026\r\n"
           "  1.4 Parameters      :\r\n"
           "\r\n"
           "User:\r\n"
           "-----\r\n"
           "  3.3 Email     : a&b@example.org\r\n"
           "  3.5 Privileges: SeA - ON\r\n"
           "                  SeB:_x - OFF\r\n"
           "\r\n"
           "Call Stack Information:\r\n"
           "-----------------------------------------------------------\r\n"
           "|Address |Module     |Unit      |Class|Procedure   |Line |\r\n"
           "-----------------------------------------------------------\r\n"
           "|Exception Thread: ID=10; Priority=0; Class=TWave; [Main]  |\r\n"
           "|---------------------------------------------------------|\r\n"
           "|" +
           address +
           "|Player.dll |Wave.cpp  |     |@Play       |45[3]|\r\n"
           "|---------------------------------------------------------|\r\n"
           "|Calling Thread: ID=10; Priority=0                         |\r\n"
           "|---------------------------------------------------------|\r\n"
           "|00402000|kernel32.dll|          |     |            |     |\r\n"
           "|---------------------------------------------------------|\r\n"
           "|                                                         |\r\n"
           "|Running Thread: ID=20; Priority=0; [Main]                 |\r\n"
           "|---------------------------------------------------------|\r\n"
           "|7FF00010|ntdll.dll  |          |     |NtWait      |12   |\r\n"
           "-----------------------------------------------------------\r\n"
           "\r\n"
           "Modules Information:\r\n"
           "------------------------------------------------------------------\r\n"
           "|Handle  |Name       |Description|Version|Size|Modified  |Path   |\r\n"
           "------------------------------------------------------------------\r\n"
           "|00400000|Monitor.exe|Call <mon> |1.2.0.0|12  |2026-12-08|C:\\Prog|\r\n"
           "------------------------------------------------------------------\r\n"
           "\r\n"
           "Processes Information:\r\n"
           "---------------------------------------------------------------\r\n"
           "|ID|Name       |Description|Version|Memory|Priority|Threads|Path|\r\n"
           "---------------------------------------------------------------\r\n"
           "|8 |Monitor.exe|           |1.0    |1     |Normal  |3      |C:\\ |\r\n"
           "---------------------------------------------------------------\r\n"
           "\r\n"
           "Assembler Information:\r\n"
           "----------------------\r\n"
           "; Wave.cpp line 45\r\n" +
           address + "  mov     eax, [eax]      ; <-- EXCEPTION\r\n" + address + "  ret\r\n" + "\r\n" + cpu;
}

} // namespace

TEST(QzxmlCopy, ReportsOfBothLayoutsAsElements)
{
    const std::string cpu32 =
        "Registers:\r\n"
        "-----------------------------\r\n"
        "EAX: 0012F5A0   EDI: 00000001\r\n"
        "EBX: ????       ESI: 00401000\r\n"
        "ECX: DEADBEEF   ESP: 0012FF00\r\n"
        "EDX: 00000000   EIP: 00401234\r\n"
        "\r\n"
        "Stack:               Memory Dump:\r\n"
        "------------------   ------------------------------------------------------------\r\n"
        "0012FF00: 00001000   00401234: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 3C  "
        "...............<\r\n"
        "\r\n";
    const std::string cpu64 = "Registers:\r\n" + std::string(45, '-') +
                              "\r\n"
                              "RAX: 00007FF612345678   RDI: 0000000000000001\r\n"
                              "RBX: FFFFFFFF00000002   RSI: 0000000100000003\r\n"
                              "RCX: 8000000000000000   RSP: 00000000001FF000\r\n"
                              "RDX: 0000000000000004   RIP: ????            \r\n"
                              "\r\n"
                              "Stack:                               Memory Dump:\r\n" +
                              std::string(34, '-') + "   " + std::string(83, '-') +
                              "\r\n"
                              "00000000001FF000: 0000000000001000   00007FF600001000: "
                              "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  ................\r\n"
                              "\r\n";
    TLogFile log;
    log.Reports = {Report("00401A2B", cpu32), Report("00007FF600001A2B", cpu64)};

    const std::string xml = LogXml(log, Windows1252HighTable());
    const std::string common =
        "    <General>\r\n"
        "      <Group ID=\"1\" Label=\"Application\">\r\n"
        "        <Line ID=\"1.1\" Label=\"Start Date\" Value=\"Sun, 13 Dec 2026\"/>\r\n"
        "        <Line ID=\"1.4\" Label=\"Parameters\" Value=\"\"/>\r\n"
        "      </Group>\r\n"
        "      <Group ID=\"3\" Label=\"User\">\r\n"
        "        <Line ID=\"3.3\" Label=\"Email\" Value=\"a&#038;b@example.org\"/>\r\n"
        "        <Line ID=\"3.5\" Label=\"Privileges\" Value=\"SeA - ON&#013;&#010;SeB: x - OFF\"/>\r\n"
        "      </Group>\r\n"
        "    </General>\r\n"
        "    <CallStack>\r\n"
        "      <ExceptionThread ID=\"10\" Priority=\"0\" Class=\"TWave\" MainThread=\"True\">\r\n"
        "        <Line Address=\"ADDR\" Module=\"Player.dll\" Unit=\"Wave.cpp\" Class=\"\" "
        "Procedure=\"_Play\" "
        "Number=\"45\" Offset=\"3\"/>\r\n"
        "        <CallingThread ID=\"10\" Priority=\"0\" MainThread=\"False\">\r\n"
        "          <Line Address=\"00402000\" Module=\"kernel32.dll\" Unit=\"\" Class=\"\" Procedure=\"\" "
        "Number=\"\" Offset=\"\"/>\r\n"
        "        </CallingThread>\r\n"
        "      </ExceptionThread>\r\n"
        "      <RunningThread ID=\"20\" Priority=\"0\" Class=\"[Main]\" MainThread=\"False\">\r\n"
        "        <Line Address=\"7FF00010\" Module=\"ntdll.dll\" Unit=\"\" Class=\"\" Procedure=\"NtWait\" "
        "Number=\"12\" Offset=\"\"/>\r\n"
        "      </RunningThread>\r\n"
        "    </CallStack>\r\n"
        "    <Modules>\r\n"
        "      <Module Handle=\"00400000\" Name=\"Monitor.exe\" Description=\"Call &#060;mon&#062;\" "
        "Version=\"1.2.0.0\" Size=\"12\" Modified=\"2026-12-08\" Path=\"C:\\Prog\"/>\r\n"
        "    </Modules>\r\n"
        "    <Processes>\r\n"
        "      <Process ID=\"8\" Name=\"Monitor.exe\" Description=\"\" Version=\"1.0\" Memory=\"1\" "
        "Priority=\"Normal\" Threads=\"3\" Path=\"C:\\\"/>\r\n"
        "    </Processes>\r\n"
        "    <Assembler>\r\n"
        "      <Line Address=\"\" Command=\"\" Comment=\" Wave.cpp line 45\"/>\r\n"
        "      <Line Address=\"ADDR\" Command=\"mov     eax, [eax]      \" Comment=\" &#060;-- "
        "EXCEPTION\"/>\r\n"
        "      <Line Address=\"ADDR\" Command=\"ret\" Comment=\"\"/>\r\n"
        "    </Assembler>\r\n";
    auto withAddress = [&](const std::string& address) {
        return QuickStringReplace(common, "ADDR", address);
    };
    const std::string expected =
        "<Doc>\r\n  <Log Version=\"6.0.10\">\r\n" + withAddress("00401A2B") +
        "    <CPU>\r\n"
        "      <Registers EAX=\"0012F5A0\" ECX=\"DEADBEEF\" EDX=\"00000000\" EDI=\"00000001\" "
        "ESI=\"00401000\" "
        "ESP=\"0012FF00\" EIP=\"00401234\"/>\r\n"
        "      <Stack>\r\n"
        "        <Line Address=\"0012FF00\" Value=\"00001000\"/>\r\n"
        "      </Stack>\r\n"
        "      <MemoryDump>\r\n"
        "        <Line Address=\"00401234\" Bytes=\"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 3C\" "
        "Chars=\"...............&#060;\"/>\r\n"
        "      </MemoryDump>\r\n"
        "    </CPU>\r\n"
        "  </Log>\r\n"
        "  <Log Version=\"6.0.10\">\r\n" +
        withAddress("00007FF600001A2B") +
        "    <CPU>\r\n"
        "      <Registers RAX=\"00007FF612345678\" RBX=\"FFFFFFFF00000002\" RCX=\"8000000000000000\" "
        "RDX=\"0000000000000004\" RDI=\"0000000000000001\" RSI=\"0000000100000003\" "
        "RSP=\"00000000001FF000\"/>\r\n"
        "      <Stack>\r\n"
        "        <Line Address=\"00000000001FF000\" Value=\"0000000000001000\"/>\r\n"
        "      </Stack>\r\n"
        "      <MemoryDump>\r\n"
        "        <Line Address=\"00007FF600001000\" Bytes=\"00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E "
        "0F\" "
        "Chars=\"................\"/>\r\n"
        "      </MemoryDump>\r\n"
        "    </CPU>\r\n"
        "  </Log>\r\n"
        "</Doc>\r\n";
    EXPECT_EQ(xml, expected);
}

TEST(QzxmlCopy, MissingSectionsGiveEmptyElements)
{
    TLogFile log;
    log.Reports = {"QuenzelLog 6.0.10\r\n\r\nApplication:\r\n------------\r\n  1.1 Name: x\r\n"};
    EXPECT_EQ(ReportGenerals(log.Reports[0]), "");
    EXPECT_EQ(ReportCPU(log.Reports[0], "6.0.10"), "");
    EXPECT_EQ(
        LogReportXml(log, 0, Windows1252HighTable()),
        "<Log Version=\"6.0.10\">\r\n"
        "  <General/>\r\n  <CallStack/>\r\n  <Modules/>\r\n  <Processes/>\r\n  <Assembler/>\r\n  <CPU/>\r\n"
        "</Log>\r\n");
}

// Names stored enciphered ("?" and Base64, a unit with its kind letter first) come out plain
// under the module's pass phrase; without one, or under a wrong one, they stay as stored.
TEST(QzxmlCopy, EncipheredNamesAreReadUnderThePassPhrase)
{
    TQzCipher cipher;
    cipher.InitKey("s3cret");
    auto enciphered = [&](const std::string& name) {
        std::string bytes = name;
        cipher.Encrypt(bytes.data(), bytes.data(), bytes.size());
        return Base64EncodeString(bytes);
    };
    const std::string unit = "?c" + enciphered("Wave");
    const std::string procedure = "?" + enciphered("TWave.Play");
    TLogFile log;
    log.Reports = {QuickStringReplace(Report("00401A2B", ""), "|Wave.cpp  |     |@Play       |",
                                      "|" + unit + "|     |" + procedure + "|")};
    struct Case {
        const char* password;
        std::string line;
    } cases[] = {
        {"s3cret", "Unit=\"Wave.cpp\" Class=\"TWave\" Procedure=\"Play\""},
        {"", "Unit=\"" + unit + "\" Class=\"\" Procedure=\"" + procedure + "\""},
        {"wrong", "Unit=\"" + unit + "\" Class=\"\" Procedure=\"" + procedure + "\""},
    };
    for (const auto& c : cases) {
        log.Password = c.password;
        const std::string xml = LogXml(log, Windows1252HighTable());
        EXPECT_NE(xml.find("<Line Address=\"00401A2B\" Module=\"Player.dll\" " + c.line + " Number=\"45\""),
                  std::string::npos)
            << c.password << "\n"
            << xml.substr(xml.find("<CallStack>"), 400);
    }
}
