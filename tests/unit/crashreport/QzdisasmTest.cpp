// The disassembler over fake memory: instruction texts and lengths, the callbacks, and the
// assembler section with its procedure comments, marker and limits.
#include "symbols/Qzdisasm.h"

#include "unit/crashreport/FakeQzMemory.h"

#include <gtest/gtest.h>

using namespace crashreport;

namespace {

constexpr std::uint64_t kCode = 0x401000;

struct Decoded {
    std::string text;
    std::size_t size = 0;
};

// Only the given bytes are mapped, so an instruction that needs more runs into unreadable memory;
// the rows for cut-off code depend on this. No callback is set, so numbers appear in their plain
// form.
Decoded Decode(std::vector<std::uint8_t> bytes)
{
    FakeQzMemory memory;
    memory.Map(kCode, std::move(bytes));
    TDisAsm disasm(memory);
    Decoded d;
    d.text = disasm.GetInstruction(kCode, d.size);
    return d;
}

// `count` copies of the prefix, then the rest of the instruction.
std::vector<std::uint8_t> Prefixed(std::size_t count, std::uint8_t prefix, std::vector<std::uint8_t> rest)
{
    // `rest` is a copy, so putting the prefixes in front of it leaves the caller's bytes alone.
    rest.insert(rest.begin(), count, prefix);
    return rest;
}

// Each line ends in CRLF, the last one too, as in the section text it is compared with. No lines
// give an empty string.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace

TEST(Qzdisasm, InstructionTextsAndLengths)
{
    // Operands start at the ninth column, and numbers are hexadecimal with their sign in front:
    // the displacement byte 0xF8 is -8 and prints as -$08. A repeat prefix is an instruction of
    // its own here, so F3 A5 gives "rep" with length 1 and the next call would start at A5. Ten
    // 0x66 prefixes act like one: the immediate stays 16 bits wide, where switching at each prefix
    // would end at 32. With five further bytes they reach the limit of 15 exactly; an eleventh
    // makes 16, and just the first byte is shown.
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* text;
        std::size_t size;
    } cases[] = {
        {{0x8B, 0x45, 0xF8}, "mov     eax, [ebp-$08]", 3},
        {{0xC7, 0x45, 0xF8, 0x01, 0x00, 0x00, 0x00}, "mov     dword ptr [ebp-$08], $00000001", 7},
        {{0x0F, 0xA2}, "cpuid", 2},
        {{0xD6}, "DB      $D6  //", 1},
        {{0x66, 0x8B, 0xC8}, "mov     cx, ax", 3},
        // Size words: a byte load says so, a register store does not.
        {{0x8A, 0x03}, "mov     al, byte ptr [ebx]", 2},
        {{0x88, 0x08}, "mov     [eax], cl", 2},
        {{0x0F, 0xB6, 0x45, 0xF8}, "movzx   eax, byte ptr [ebp-$08]", 4},
        {{0xF6, 0x45, 0xF8, 0x01}, "test    byte ptr [ebp-$08], $01", 4},
        {{0xFE, 0x08}, "dec     byte ptr [eax]", 2},
        {{0xFF, 0x15, 0x00, 0x20, 0x40, 0x00}, "call    dword ptr [$00402000]", 6},
        {{0x8D, 0x45, 0xF8}, "lea     eax, [ebp-$08]", 3},
        // Scale-index forms and displacements.
        {{0x8B, 0x44, 0x24, 0x04}, "mov     eax, [esp+$04]", 4},
        {{0x8B, 0x04, 0x8D, 0x00, 0x10, 0x40, 0x00}, "mov     eax, [$00401000+ecx*4]", 7},
        {{0x8B, 0x84, 0x91, 0x00, 0x01, 0x00, 0x00}, "mov     eax, [ecx+edx*4+$00000100]", 7},
        {{0x67, 0x8B, 0x47, 0x02}, "mov     eax, [bx+$02]", 4},
        {{0x67, 0x8B, 0x06, 0x34, 0x12}, "mov     eax, [$1234]", 5},
        // Segment overrides, with and without ModRM; a load into eax without a register code says its size.
        {{0x64, 0x8B, 0x05, 0x30, 0x00, 0x00, 0x00}, "mov     eax, fs:[$00000030]", 7},
        {{0x64, 0xA1, 0x00, 0x00, 0x00, 0x00}, "mov     eax, dword ptr fs:[$00000000]", 6},
        // Relative targets print their displacement.
        {{0xE8, 0x10, 0x00, 0x00, 0x00}, "call    +$00000010", 5},
        {{0x74, 0xFE}, "jz      -$02", 2},
        {{0x0F, 0x84, 0x00, 0x01, 0x00, 0x00}, "jz      +$00000100", 6},
        // Size suffixes and prefixes shown as instructions.
        {{0x98}, "cwde", 1},
        {{0x66, 0x98}, "cbw", 2},
        {{0x99}, "cdq", 1},
        {{0x66, 0x99}, "cwd", 2},
        {{0xA5}, "movsd", 1},
        {{0x66, 0xA5}, "movsw", 2},
        {{0xF3, 0xA5}, "rep", 1},
        // Groups and immediates.
        {{0x83, 0xEC, 0x08}, "sub     esp, $08", 3},
        {{0xF7, 0xD8}, "neg     eax", 2},
        {{0xFF, 0xD0}, "call    eax", 2},
        {{0xC1, 0xE0, 0x04}, "shl     eax, $04", 3},
        {{0xD1, 0x38}, "sar     dword ptr [eax], 1", 2},
        {{0x69, 0xC1, 0x10, 0x27, 0x00, 0x00}, "imul    eax, ecx, $00002710", 6},
        {{0xC2, 0x08, 0x00}, "ret     $0008", 3},
        {{0xC8, 0x10, 0x00, 0x00}, "enter   $0010, $00", 4},
        {{0xCC}, "int     3", 1},
        {{0x8C, 0xD8}, "mov     ax, ds", 2},
        // Floating point: memory forms with their size, register forms.
        {{0xDD, 0x45, 0xF8}, "fld     qword ptr [ebp-$08]", 3},
        {{0xD9, 0x7D, 0xFC}, "fstcw   word ptr [ebp-$04]", 3},
        {{0xDB, 0x2D, 0x00, 0x20, 0x40, 0x00}, "fld     tbyte ptr [$00402000]", 6},
        {{0xD9, 0xC9}, "fxch    st(1)", 2},
        {{0xD8, 0xC0}, "fadd    st(0)", 2},
        {{0xD8, 0xC9}, "fmul    st(0), st(1)", 2},
        {{0xDE, 0xC9}, "fmulp   st(1), st(0)", 2},
        {{0xDF, 0xE0}, "fstsw   ax", 2},
        {{0xD9, 0xE8}, "fld1", 2},
        // MMX and the two-byte map.
        {{0x0F, 0x6F, 0x00}, "movq    MM0, qword ptr [eax]", 3},
        {{0x0F, 0xEF, 0xC1}, "pxor    MM0, MM1", 3},
        {{0x0F, 0x20, 0xC0}, "mov     eax, C0", 3},
        {{0x0F, 0xC8}, "bswap   eax", 2},
        // No instruction: data bytes, the les form only as a comment.
        {{0x0F, 0x0B}, "ud2", 2},
        {{0x0F, 0x01, 0xC1}, "DB      $0F, $01  //", 2},
        {{0xC4, 0x45, 0xF8}, "DB      $C4, $45, $F8  //les     eax, [ebp-$08]", 3},
        {{0xF6, 0xC8}, "DB      $F6, $C8  //al", 2},
        // Code that ends inside an instruction shows its first byte.
        {{0x8B}, "DB      $8B", 1},
        {{0xC7, 0x45, 0xF8, 0x01}, "DB      $C7", 1},
        // At most 15 bytes, prefixes included; a longer instruction shows its first byte.
        {Prefixed(14, 0x2E, {0x90}), "nop", 15},
        {Prefixed(10, 0x66, {0xC7, 0x45, 0xF8, 0x01, 0x00}), "mov     word ptr [ebp-$08], $0001", 15},
        {Prefixed(11, 0x66, {0xC7, 0x45, 0xF8, 0x01, 0x00}), "DB      $66", 1},
        {Prefixed(20, 0x66, {0x90}), "DB      $66", 1},
        {Prefixed(20, 0x64, {0x8B, 0x00}), "DB      $64", 1},
    };
    for (const auto& c : cases) {
        const Decoded d = Decode(c.bytes);
        EXPECT_EQ(d.text, c.text);
        // The rows have no names, so the expected text tells which one had the wrong length.
        EXPECT_EQ(d.size, c.size) << c.text;
    }
}

TEST(Qzdisasm, CallbacksSeeEveryNumberAndMayReplaceIt)
{
    FakeQzMemory memory;
    // call +$10; mov eax, [ecx+edx*4+$10]; mov dword ptr [$00402000], $00000005; push -$02 as signed
    memory.Map(kCode, {0xE8, 0x10, 0x00, 0x00, 0x00, 0x8B, 0x44, 0x91, 0x10, 0xC7, 0x05,
                       0x00, 0x20, 0x40, 0x00, 0x05, 0x00, 0x00, 0x00, 0xEB, 0x02});
    TDisAsm disasm(memory);
    // The callbacks below hold `seen` and `lastRef` by reference, and all of them write to the
    // same list, so it records the order of calls across the callbacks as well as their arguments.
    std::vector<std::string> seen;
    TdaRef lastRef;
    // Replacement text with characters that would otherwise be codes stays as it is.
    disasm.OnCallInstr = [&](std::uint64_t at, std::uint64_t target, std::string& text) {
        seen.push_back("call " + std::to_string(at - kCode) + " " + std::to_string(target - kCode) + " " +
                       text);
        text = "Unit.#Proc@1^%s";
    };
    // Leaves `text` as it came, so the jump keeps its plain +$02.
    disasm.OnJumpInstr = [&](std::uint64_t at, std::uint64_t target, std::string& text) {
        seen.push_back("jump " + std::to_string(at - kCode) + " " + std::to_string(target - kCode) + " " +
                       text);
    };
    // Runs for an operand that is a bare address. The load through ecx and edx reports to
    // OnAddressRef alone, which is why "ref" occurs once in the list.
    disasm.OnRef = [&](std::uint64_t at, std::uint32_t value, std::string& text) {
        seen.push_back("ref " + std::to_string(at - kCode) + " " + std::to_string(value) + " " + text);
        text = "Data";
    };
    disasm.OnAddressRef = [&](const TdaRef& ref, int size, std::string&) {
        lastRef = ref;
        seen.push_back("address " + std::to_string(size));
    };
    disasm.OnImmidiateData = [&](std::uint64_t at, int size, std::string& text, bool isSigned) {
        seen.push_back("immediate " + std::to_string(at - kCode) + " " + std::to_string(size) + " " + text +
                       (isSigned ? " signed" : ""));
        // Appending works as well as replacing: whatever the callback leaves in `text` goes into
        // the line.
        text += "  ; five";
    };
    std::size_t size = 0;
    EXPECT_EQ(disasm.GetInstruction(kCode, size), "call    Unit.#Proc@1^%s");
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(disasm.GetInstruction(kCode + 5, size), "mov     eax, [ecx+edx*4+$10]");
    // The byte 0x91 packs scale 4, index edx and base ecx. The scaled index is register 1 and the
    // base register 2, the reverse of their order in the printed text.
    EXPECT_EQ(lastRef.multiplyReg1, 4u);
    EXPECT_EQ(lastRef.ARegister1, TRegister::rEdx);
    EXPECT_EQ(lastRef.multiplyReg2, 1u);
    EXPECT_EQ(lastRef.ARegister2, TRegister::rEcx);
    EXPECT_EQ(lastRef.Immidiate, 0x10u);
    // The replacement stands inside the brackets in place of $00402000, while the size word and
    // the immediate around it stay.
    EXPECT_EQ(disasm.GetInstruction(kCode + 9, size), "mov     dword ptr [Data], $00000005  ; five");
    EXPECT_EQ(size, 10u);
    // A bare address has no scaled register, so the multiplier is 0. The numeric address is still
    // reported although OnRef has already replaced its text.
    EXPECT_EQ(lastRef.multiplyReg1, 0u);
    EXPECT_EQ(lastRef.Immidiate, 0x402000u);
    EXPECT_EQ(disasm.GetInstruction(kCode + 19, size), "jmp     +$02");
    // For the third instruction, at offset 9, the operand comes first: "ref" at 9 + 2 = 11, then
    // its address, then the immediate at 9 + 6 = 15. 4202496 is 0x402000 in decimal. The jump at
    // 19 has its operand at 20 and its target at 21 + 2 = 23.
    const std::vector<std::string> expected = {
        "call 1 21 +$00000010",     "address 4",       "ref 11 4202496 $00402000", "address 4",
        "immediate 15 4 $00000005", "jump 20 23 +$02",
    };
    EXPECT_EQ(seen, expected);
}

namespace {

constexpr std::uint64_t kProcA = 0x401000, kProcB = 0x401010;

// ProcA: push ebp; mov ebp, esp; pop ebp; ret; 11 nops. TForm1.Click: push ebp; mov ebp, esp;
// mov eax, [ebp+$08]; mov eax, [eax] (the fault); mov [ebp-$08], eax; pop ebp; ret 4; nops.
FakeQzMemory TwoProcedures()
{
    std::vector<std::uint8_t> code = {0x55, 0x8B, 0xEC, 0x5D, 0xC3};
    // Nops fill up to offset 0x10 so that the second procedure starts exactly at kProcB. The
    // lookup divides the two procedures at that address.
    code.resize(0x10, 0x90);
    for (int b : {0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08, 0x8B, 0x00, 0x89, 0x45, 0xF8, 0x5D, 0xC2, 0x04, 0x00})
        code.push_back(static_cast<std::uint8_t>(b));
    // The size matches the range that the lookup answers for, so mapped code and debug information
    // end at the same address.
    code.resize(0x100, 0x90);
    FakeQzMemory memory;
    memory.Map(kProcA, code);
    return memory;
}

// Outside the mapped code the default info comes back, without names or lines. The unit name
// carries its extension, which the section has to strip.
TQuenzelDebugInfo TwoProceduresLookup(std::uint64_t address)
{
    TQuenzelDebugInfo info;
    if (address < kProcA || address >= kProcA + 0x100)
        return info;
    info.detail = ddSourceCode;
    info.unitName = "Unit1.pas";
    if (address < kProcB) {
        info.procedureName = "ProcA";
        info.line = 5;
        info.procedureLine = 1;
    } else {
        info.className = "TForm1";
        info.procedureName = "Click";
        // The boundaries must fall on instruction starts: +6 is the faulting load, +12 (0x40101C)
        // is the ret. If the code bytes above change, these offsets have to follow.
        info.line = address < kProcB + 6 ? 20 : address < kProcB + 12 ? 21 : 22;
        info.procedureLine = static_cast<std::uint32_t>(info.line - 19);
    }
    return info;
}

} // namespace

// Ten instructions lead to the fault; the lines of the procedure before are dropped, a ret
// ends the listing, comments line up behind the widest code.
TEST(Qzdisasm, SectionMarksTheFaultAndCommentsProcedureAndLines)
{
    const auto memory = TwoProcedures();
    TQzAsmSectionParams params;
    params.lookup = TwoProceduresLookup;
    // The fault is at 0x401016, and only three instructions of Click come before it. The rest of
    // the lead would be ProcA's nops, and none of them may appear in the listing.
    const TQzAsmSection section = AssemblerSection(kProcB + 6, memory, params);
    const std::vector<std::string> lines = {
        "; Unit1.TForm1.Click (Line=20 - Offset=1)",
        "; ---------------------------------------",
        "00401010  push    ebp",
        "00401011  mov     ebp, esp",
        "00401013  mov     eax, [ebp+$08]",
        ";",
        "; Line=21 - Offset=2",
        "; ------------------",
        "00401016  mov     eax, [eax]      ; <-- EXCEPTION",
        "00401018  mov     [ebp-$08], eax",
        "0040101B  pop     ebp",
        ";",
        "; Line=22 - Offset=3",
        "; ------------------",
        "0040101C  ret     $0004",
    };
    EXPECT_EQ(section.text, Joined(lines));
    // The line of dashes is as long as the widest line: 32 characters up to "[ebp+$08]", two
    // spaces and the 15 of the marker make 49.
    EXPECT_EQ(section.heading, "Assembler Information:\r\n" + std::string(49, '-'));
}

TEST(Qzdisasm, SectionAnnotatesTargetsAndPreviewsStrings)
{
    FakeQzMemory memory;
    // The call ends at 0x402014, and adding 0xEC gives 0x402100, the one address for which the
    // lookup knows a procedure. The pushed 1 points to nothing mapped and so gets no preview.
    memory.Map(0x402000, {0x68, 0x00, 0x30, 0x40, 0x00, // push $00403000
                          0xB8, 0x00, 0x31, 0x40, 0x00, // mov eax, $00403100
                          0x68, 0x01, 0x00, 0x00, 0x00, // push $00000001
                          0xE8, 0xEC, 0x00, 0x00, 0x00, // call $00402100
                          0x8B, 0x00,                   // mov eax, [eax]
                          0xC3, 0x90});
    memory.Map(0x402100, {0xC3});
    // The zero ends the string; the 'x' behind it would show up if the preview read on.
    memory.Map(0x403000, {'H', 'e', 'l', 'l', 'o', 0, 'x'});
    memory.Map(0x403100, std::vector<std::uint8_t>(40, 'A'));
    // A tab as the second character must print as a full stop, so that it cannot upset the
    // columns. The 40 bytes hold no terminator, so the preview is cut short and marked with dots.
    memory.Region(0x403100)[1] = 9;
    TQzAsmSectionParams params;
    params.title = "Assembleur";
    // With ddModule and no names the listing gets no procedure or line comments; the call alone
    // finds a name, and it prints the line without an offset.
    params.lookup = [](std::uint64_t address) {
        TQuenzelDebugInfo info;
        info.detail = ddModule;
        if (address == 0x402100) {
            info.detail = ddProcedure;
            info.unitName = "Unit2.pas";
            info.procedureName = "Helper";
            info.line = 40;
            info.procedureLine = 5;
        }
        return info;
    };
    const TQzAsmSection section = AssemblerSection(0x402014, memory, params);
    const std::vector<std::string> lines = {
        "00402000  push    $00403000               ; 'Hello'",
        "00402005  mov     eax, $00403100          ; 'A.AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA'...",
        "0040200A  push    $00000001",
        "0040200F  call    Unit2.Helper (Line=40)",
        "00402014  mov     eax, [eax]              ; <-- EXCEPTION",
        "00402016  ret",
    };
    EXPECT_EQ(section.text, Joined(lines));
    // The title replaces the standard one, and the dashes follow the longest line, here the one
    // with the cut string.
    EXPECT_EQ(section.heading, "Assembleur:\r\n" + std::string(lines[1].size(), '-'));
}

TEST(Qzdisasm, SectionStartAndEndAtTheEdgesOfReadableCode)
{
    // In the first case, decoding from 0x405000 would read B8 and four more bytes as one
    // instruction and step over the fault at 0x405003. The start therefore moves to 0x405001, from
    // where two nops lead exactly to it. The fourth case maps twelve nops behind the fault but
    // lists ten, as no return ends the listing earlier.
    struct Case {
        const char* name;
        std::uint64_t base;
        std::vector<std::uint8_t> code;
        std::uint64_t exception;
        QzArch arch;
        std::vector<std::string> lines;
    } cases[] = {
        {"the first start that lands on the fault",
         0x405000,
         {0xB8, 0x90, 0x90, 0x8B, 0x00, 0xC3, 0x90},
         0x405003,
         QzArch::i686,
         {"00405001  nop", "00405002  nop", "00405003  mov     eax, [eax]  ; <-- EXCEPTION",
          "00405005  ret"}},
        {"fault at the image's first byte",
         0x405000,
         {0x8B, 0x00, 0x5D, 0xC3},
         0x405000,
         QzArch::i686,
         {"00405000  mov     eax, [eax]  ; <-- EXCEPTION", "00405002  pop     ebp", "00405003  ret"}},
        {"readable code ends before a return",
         0x405000,
         {0x90, 0x8B, 0x00, 0x90, 0x90},
         0x405001,
         QzArch::i686,
         {"00405000  nop", "00405001  mov     eax, [eax]  ; <-- EXCEPTION", "00405003  nop",
          "00405004  nop"}},
        {"ten instructions after the fault",
         0x405000,
         {0x8B, 0x00, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90},
         0x405000,
         QzArch::i686,
         {"00405000  mov     eax, [eax]  ; <-- EXCEPTION", "00405002  nop", "00405003  nop", "00405004  nop",
          "00405005  nop", "00405006  nop", "00405007  nop", "00405008  nop", "00405009  nop",
          "0040500A  nop", "0040500B  nop"}},
        {"x86-64 addresses",
         0x00007FF600001000,
         {0x90, 0x8B, 0x00, 0xC3, 0x90},
         0x00007FF600001001,
         QzArch::x86_64,
         {"00007FF600001000  nop", "00007FF600001001  mov     eax, [eax]  ; <-- EXCEPTION",
          "00007FF600001003  ret"}},
    };
    for (const auto& c : cases) {
        // New memory for each case: most of them share the base 0x405000, and bytes left over from
        // a longer one would hide where the readable code ends.
        FakeQzMemory memory;
        memory.Map(c.base, c.code);
        TQzAsmSectionParams params;
        // No lookup is set, so the lines hold just address and code. The architecture decides the
        // width of the address: eight digits for i686, sixteen for x86_64.
        params.arch = c.arch;
        EXPECT_EQ(AssemblerSection(c.exception, memory, params).text, Joined(c.lines)) << c.name;
    }
}

TEST(Qzdisasm, SectionIsEmptyWhenTheFaultAddressCannotBeRead)
{
    FakeQzMemory memory;
    memory.Map(0x405000, {0x90, 0x90, 0x90});
    for (std::uint64_t address : {std::uint64_t(0x405000), std::uint64_t(0x406000), std::uint64_t(0)}) {
        const TQzAsmSection section = AssemblerSection(address, memory, {});
        EXPECT_EQ(section.text, "");
        // Even with an empty text the heading is complete. With no lines to measure, its dashes
        // take the length of "Assembler Information:", which is 22.
        EXPECT_EQ(section.heading, "Assembler Information:\r\n" + std::string(22, '-'));
    }
}
