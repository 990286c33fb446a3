// The CPU section: exact text of both builds' forms, over a context record and a fake memory.
#include "report/CpuText.h"

#include "unit/crashreport/FakeQzMemory.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace crashreport;

namespace {

// Both values fit in eight hex digits, so they appear unchanged in the 32-bit columns and the
// expected rows can be worked out by hand.
constexpr std::uint64_t kStack = 0x0012FF00;
constexpr std::uint64_t kCode = 0x00401234;

// Stores the low bytes of the value, lowest first, as the context record and the stack hold them:
// 0x0012FF00 with size 4 becomes 00 FF 12 00. There is no bounds check, so the caller must size
// the buffer first.
void Put(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> Context32()
{
    // The filler is not zero, so a register read from a wrong offset shows CC digits. With a zero
    // fill a wrong offset for Edx, whose value really is 0, would go unnoticed.
    std::vector<std::uint8_t> c(kContext32Size, 0xCC);
    Put(c, 176, 0x0012F5A0, 4); // Eax
    Put(c, 156, 0x00000001, 4); // Edi
    Put(c, 164, 0x7FFD8000, 4); // Ebx
    Put(c, 160, 0x00401000, 4); // Esi
    Put(c, 172, 0xDEADBEEF, 4); // Ecx
    Put(c, 196, kStack, 4);     // Esp
    Put(c, 168, 0x00000000, 4); // Edx
    Put(c, 184, kCode, 4);      // Eip
    return c;
}

// Stack words 0x1000 + k at the stack pointer, bytes 0..255 at the exception address.
FakeQzMemory Memory(std::uint64_t stack, std::size_t wordSize, std::uint64_t code)
{
    // Each region holds exactly what one section dumps, 16 stack words and 16 rows of 16 bytes.
    // The headings-only test depends on this: moving either address up a little must run past the
    // end.
    FakeQzMemory memory;
    std::vector<std::uint8_t> words(16 * wordSize);
    for (std::size_t k = 0; k < 16; ++k)
        Put(words, k * wordSize, 0x1000 + k, wordSize);
    memory.Map(stack, words);
    std::vector<std::uint8_t> bytes(256);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    memory.Map(code, bytes);
    return memory;
}

// Splits at each CR LF and keeps empty lines, so indexes match the rows of the section. Text after
// the last break is not returned, only reported by the check at the end.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "text ends without a line break";
    return lines;
}

// The rules follow the column widths. A register column is 5 + 8 = 13 characters, so the first
// rule is 13 + 3 + 13 = 29. The stack column is 8 + 2 + 8 = 18 and the memory column 10 + 47 + 2 +
// 16 = 75, which makes a dump row 18 + 3 + 75 = 96.
const std::string kHeader32 =
    "Registers:\r\n"
    "-----------------------------\r\n"
    "EAX: 0012F5A0   EDI: 00000001\r\n"
    "EBX: 7FFD8000   ESI: 00401000\r\n"
    "ECX: DEADBEEF   ESP: 0012FF00\r\n"
    "EDX: 00000000   EIP: 00401234\r\n"
    "\r\n"
    "Stack:               Memory Dump:\r\n"
    "------------------   ---------------------------------------------------------------------------\r\n";

} // namespace

TEST(QzcpuText, I686SectionWithContextIsExact)
{
    const auto context = Context32();
    const auto registers = RegistersFromContext32(context);
    ASSERT_TRUE(registers);
    const auto memory = Memory(kStack, 4, kCode);
    // The stack address comes from the decoded record, not from kStack, so the first dump row also
    // proves that Esp reached sp.
    const std::string text = BuildCPUText(&*registers, registers->sp, kCode, memory, QzArch::i686);

    // This must stop the test on failure: the next line cuts the text at the heading's length, and
    // substr throws when the text is shorter than that.
    ASSERT_EQ(text.substr(0, kHeader32.size()), kHeader32);
    const auto dump = Lines(text.substr(kHeader32.size()));
    ASSERT_EQ(dump.size(), 16u);
    for (const auto& line : dump)
        EXPECT_EQ(line.size(), 96u) << line;
    EXPECT_EQ(dump[0], "0012FF00: 00001000   00401234: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  "
                       "................");
    // Row 2 lies 2 * 4 bytes up the stack and 2 * 16 bytes into the code: 0x0012FF08 and
    // 0x00401254. Its first byte, 0x20, is a blank and is shown as itself, not as a dot.
    EXPECT_EQ(dump[2], "0012FF08: 00001002   00401254: 20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F  "
                       " !\"#$%&'()*+,-./");
    // 0x7E is the last byte shown as a character; 0x7F already becomes a dot.
    EXPECT_EQ(dump[7], "0012FF1C: 00001007   004012A4: 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F  "
                       "pqrstuvwxyz{|}~.");
    EXPECT_EQ(dump[15], "0012FF3C: 0000100F   00401324: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF  "
                        "................");
}

TEST(QzcpuText, ContextRecordShorterThanItsLayoutGivesNoRegisters)
{
    EXPECT_FALSE(RegistersFromContext32(std::vector<std::uint8_t>(kContext32Size - 1)));
    EXPECT_FALSE(RegistersFromContext64(std::vector<std::uint8_t>(kContext64Size - 1)));
}

// Without something to dump the section ends after the rule line.
TEST(QzcpuText, HeadingsOnlyWhenStackOrCodeCannotBeRead)
{
    const auto registers = *RegistersFromContext32(Context32());
    const auto memory = Memory(kStack, 4, kCode);
    // The dump is all or nothing. At kCode + 1 only 255 of the 256 bytes can be read, at kStack +
    // 4 only 15 of the 16 words, and in both cases no row at all may appear.
    struct Case {
        const char* name;
        std::uint64_t stack, code;
    } cases[] = {
        {"stack pointer 0", 0, kCode},
        {"unreadable exception address", kStack, 0x00500000},
        {"dump runs past the readable bytes", kStack, kCode + 1},
        {"stack words run past the readable ones", kStack + 4, kCode},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildCPUText(&registers, c.stack, c.code, memory, QzArch::i686), kHeader32) << c.name;
}

TEST(QzcpuText, WithoutContextRegistersReadQuestionMarks)
{
    const auto memory = Memory(kStack, 4, kCode);
    const auto lines = Lines(BuildCPUText(nullptr, kStack, kCode, memory, QzArch::i686));
    // Nine heading lines (title, rule, four register rows, blank line, column titles, rule) and
    // then 16 dump rows.
    ASSERT_EQ(lines.size(), 9u + 16u);
    // The question marks are padded to the eight digits of a value, trailing blanks included, so
    // the second column stays in place.
    EXPECT_EQ(lines[2], "EAX: ????       EDI: ????    ");
    EXPECT_EQ(lines[5], "EDX: ????       EIP: ????    ");
    EXPECT_EQ(lines[9].substr(0, 30), "0012FF00: 00001000   00401234:");
}

TEST(QzcpuText, CustomHeadingsKeepTheColumns)
{
    const auto memory = Memory(kStack, 4, kCode);
    TQzCpuTitles titles{"Register", "Pile d'appels du thread", "Memoire"};
    // Stack pointer 0 suppresses the dump, which leaves just the nine heading lines to compare.
    const auto lines = Lines(BuildCPUText(nullptr, 0, kCode, memory, QzArch::i686, titles));
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Register:");
    EXPECT_EQ(lines[1], std::string(29, '-'));
    // A long stack heading pushes the memory heading right; nothing is cut.
    EXPECT_EQ(lines[7], "Pile d'appels du thread:Memoire:");
    // "Pile:" is filled up to 21 characters, the 18 of the stack column and the gap of 3. The
    // heading before it has 24 with its colon, so it gets no padding at all.
    TQzCpuTitles shortTitles{"Registers", "Pile", "Memoire"};
    EXPECT_EQ(Lines(BuildCPUText(nullptr, 0, kCode, memory, QzArch::i686, shortTitles))[7],
              "Pile:                Memoire:");
}

TEST(QzcpuText, X8664SectionShowsWideRegistersWordsAndAddresses)
{
    std::vector<std::uint8_t> context(kContext64Size, 0xCC);
    const std::uint64_t stack = 0x00000000001FF000, code = 0x00007FF600001000;
    // Five of the eight values use bits above the low 32, so narrowing any of them on the way
    // shows up. Rdi, Rsp and Rdx check the padding to 16 digits instead.
    Put(context, 120, 0x00007FF612345678, 8); // Rax
    Put(context, 176, 0x0000000000000001, 8); // Rdi
    Put(context, 144, 0xFFFFFFFF00000002, 8); // Rbx
    Put(context, 168, 0x0000000100000003, 8); // Rsi
    Put(context, 128, 0x8000000000000000, 8); // Rcx
    Put(context, 152, stack, 8);              // Rsp
    Put(context, 136, 0x0000000000000004, 8); // Rdx
    Put(context, 248, code, 8);               // Rip
    const auto registers = RegistersFromContext64(context);
    ASSERT_TRUE(registers);
    auto memory = Memory(stack, 8, code);
    // Overwrites stack word 1, at byte 8, with a value that fills all eight bytes; the words from
    // Memory would look right even if the upper half were lost.
    Put(memory.Region(stack), 8, 0x1122334455667788, 8);
    const auto lines = Lines(BuildCPUText(&*registers, registers->sp, code, memory, QzArch::x86_64));
    ASSERT_EQ(lines.size(), 9u + 16u);
    const std::vector<std::string> head = {
        "Registers:",
        std::string(45, '-'),
        "RAX: 00007FF612345678   RDI: 0000000000000001",
        "RBX: FFFFFFFF00000002   RSI: 0000000100000003",
        "RCX: 8000000000000000   RSP: 00000000001FF000",
        "RDX: 0000000000000004   RIP: 00007FF600001000",
        "",
        "Stack:                               Memory Dump:",
        std::string(34, '-') + "   " + std::string(83, '-'),
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 9), head);
    EXPECT_EQ(lines[9], "00000000001FF000: 0000000000001000   00007FF600001000: "
                        "00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  ................");
    EXPECT_EQ(lines[10].substr(0, 55), "00000000001FF008: 1122334455667788   00007FF600001010: ");
    EXPECT_EQ(lines[24].substr(0, 34), "00000000001FF078: 000000000000100F");
    // 34 for the stack column, 3 for the gap and 83 for the memory column, whose address is eight
    // digits longer than in the 32-bit form.
    for (std::size_t i = 9; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 120u);
    EXPECT_EQ(Lines(BuildCPUText(nullptr, 0, code, memory, QzArch::x86_64))[2],
              "RAX: ????               RDI: ????            ");
}
