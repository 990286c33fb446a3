// The raw stack scan over a fake memory map: the CALL forms of both builds, the limits and the
// treatment of repeated call sites.
#include "symbols/StackScan.h"

#include "unit/crashreport/FakeQzMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace crashreport;

namespace {

using FakeMemory = FakeQzMemory;

constexpr std::uint64_t kCode = 0x401000;   // module 1's code
constexpr std::uint64_t kOther = 0x7000000; // module 2's code
constexpr std::uint64_t kStack = 0x120000;

TQuenzelDebugInfo Lookup(std::uint64_t address, bool fullLookup)
{
    TQuenzelDebugInfo e;
    if (address >= kCode && address < kCode + 0x10000) {
        e.detail = fullLookup ? ddSourceCode : ddModule;
        e.moduleHandle = kCode - 0x1000;
    } else if (address >= kOther && address < kOther + 0x10000) {
        e.detail = fullLookup ? ddProcedure : ddModule;
        e.moduleHandle = kOther - 0x1000;
    }
    return e;
}

void PutWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

struct Fixture {
    FakeMemory memory;
    Fixture(int stackSize = 0x1000)
    {
        memory.Map(kCode, std::vector<std::uint8_t>(0x10000, 0x90));
        memory.Map(kOther, std::vector<std::uint8_t>(0x10000, 0x90));
        memory.Map(kStack, std::vector<std::uint8_t>(stackSize, 0));
    }
    // Code bytes ending at returnAddress (in module 1's code).
    void CodeBefore(std::uint64_t returnAddress, std::vector<std::uint8_t> bytes)
    {
        auto& code = memory.Region(returnAddress >= kOther ? kOther : kCode);
        std::uint64_t base = returnAddress >= kOther ? kOther : kCode;
        std::memcpy(code.data() + (returnAddress - base - bytes.size()), bytes.data(), bytes.size());
    }
    void Slot(std::size_t offset, std::uint64_t value, int size)
    {
        PutWord(memory.Region(kStack), offset, value, size);
    }
    TQuenzelStackList Walk(QzArch arch, std::uint64_t end = kStack + 0xFFC, bool addCallee = false)
    {
        TQzWalkParams p;
        p.stackStart = kStack;
        p.stackEnd = end;
        p.addCallee = addCallee;
        TQuenzelStackList list;
        RawStackWalk(list, p, memory, arch, Lookup);
        return list;
    }
};

std::vector<std::uint8_t> Le32(std::uint32_t v)
{
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

std::vector<std::uint8_t> Cat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(QzStackScan, NineCallFormsOfThe32BitBuild)
{
    const std::uint64_t r = kCode + 0x800;
    struct Case {
        const char* form;
        std::vector<std::uint8_t> bytes;
        int length; // 0: no entry
    };
    const Case cases[] = {
        {"E8 rel32", Cat({0xE8}, Le32(0x100)), 5},
        {"E8 into unmapped memory", Cat({0xE8}, Le32(0x10000000)), 0},
        {"FF D3", {0xFF, 0xD3}, 2},
        {"FF 16", {0xFF, 0x16}, 2},
        {"FF 14 alone", {0x90, 0x90, 0xFF, 0x14}, 0},
        {"FF 55 disp8", {0xFF, 0x55, 0x08}, 3},
        {"FF 54 is form 7, not 4", {0x90, 0xFF, 0x54, 0x90}, 0},
        {"FF 96 disp32", Cat({0xFF, 0x96}, Le32(0x20)), 6},
        {"FF 14 24", {0xFF, 0x14, 0x24}, 3},
        {"FF 54 24 disp8", {0xFF, 0x54, 0x24, 0x04}, 4},
        {"FF 94 24 disp32", Cat({0xFF, 0x94, 0x24}, Le32(0x200)), 7},
        {"FF 15 abs32 readable", Cat({0xFF, 0x15}, Le32(std::uint32_t(kCode + 0x10))), 6},
        {"FF 15 abs32 unreadable", Cat({0xFF, 0x15}, Le32(0x10)), 0},
        {"no call", {0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90}, 0},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.CodeBefore(r, c.bytes);
        f.Slot(0x10, r, 4);
        auto list = f.Walk(QzArch::i686);
        if (!c.length) {
            EXPECT_TRUE(list.empty()) << c.form;
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.form;
        EXPECT_EQ(list[0].address, r - c.length) << c.form;
        EXPECT_EQ(list[0].detail, ddSourceCode);
    }
}

TEST(QzStackScan, CallEncodingsOfThe64BitBuild)
{
    const std::uint64_t r = kCode + 0x800;
    struct Case {
        const char* form;
        std::vector<std::uint8_t> bytes;
        int length;
    };
    const Case cases[] = {
        {"E8 rel32 backwards", Cat({0xE8}, Le32(0xFFFFFF00)), 5},
        {"FF 15 RIP-relative", Cat({0xFF, 0x15}, Le32(0x100)), 6},
        {"FF 15 RIP-relative, slot unmapped", Cat({0xFF, 0x15}, Le32(0x7FFFFFF0)), 0},
        {"FF D0 call rax", {0x90, 0xFF, 0xD0}, 2},
        {"41 FF D3 call r11", {0x41, 0xFF, 0xD3}, 3},
        {"FF 50 08 call [rax+8]", {0x90, 0xFF, 0x50, 0x08}, 3},
        {"41 FF 52 10 call [r10+16]", {0x41, 0xFF, 0x52, 0x10}, 4},
        {"48 FF 94 24 disp32", Cat({0x48, 0xFF, 0x94, 0x24}, Le32(0x80)), 8},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.CodeBefore(r, c.bytes);
        f.Slot(0x18, r, 8);
        f.Slot(0x24, r, 4); // half a slot: not read as a 64-bit return address
        auto list = f.Walk(QzArch::x86_64, kStack + 0xFF8);
        if (!c.length) {
            EXPECT_TRUE(list.empty()) << c.form;
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.form;
        EXPECT_EQ(list[0].address, r - c.length) << c.form;
    }
}

TEST(QzStackScan, CalleeOfADirectCallThroughAnImportStub)
{
    Fixture f;
    const std::uint64_t r = kCode + 0x800, stub = kCode + 0x2000, slot = kCode + 0x3000;
    f.CodeBefore(r, Cat({0xE8}, Le32(std::uint32_t(stub - r))));
    f.CodeBefore(stub + 6, Cat({0xFF, 0x25}, Le32(std::uint32_t(slot))));
    PutWord(f.memory.Region(kCode), slot - kCode, kOther + 0x40, 4);
    f.Slot(0x20, r, 4);
    auto list = f.Walk(QzArch::i686, kStack + 0xFFC, true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].address, kOther + 0x40); // the imported routine
    EXPECT_EQ(list[1].address, r - 5);
    EXPECT_EQ(ConvertAddress(f.memory, stub, QzArch::i686), kOther + 0x40);
    EXPECT_EQ(ConvertAddress(f.memory, r, QzArch::i686), r);
}

TEST(QzStackScan, ScanLimitsAndUnmappedPages)
{
    const std::uint64_t r = kCode + 0x800;
    Fixture f(200000);
    f.CodeBefore(r, {0xFF, 0xD0});
    f.Slot(102400 - 4, r, 4); // last word within the limit
    f.Slot(102400 + 4, r, 4); // beyond it
    auto list = f.Walk(QzArch::i686, kStack + 200000 - 4);
    ASSERT_EQ(list.size(), 1u);

    // A hole in the stack ends nothing: the scan goes on behind it.
    FakeMemory holed;
    holed.Map(kCode, std::vector<std::uint8_t>(0x10000, 0x90));
    std::vector<std::uint8_t> low(0x100, 0), high(0x100, 0);
    PutWord(low, 0x10, r, 4);
    PutWord(high, 0x10, r, 4);
    holed.Map(kStack, low);
    holed.Map(kStack + 0x1000, high);
    std::memcpy(holed.Region(kCode).data() + (r - kCode - 2), "\xFF\xD0", 2);
    TQzWalkParams p;
    p.stackStart = kStack;
    p.stackEnd = kStack + 0x10FC;
    TQuenzelStackList entries;
    RawStackWalk(entries, p, holed, QzArch::i686, Lookup);
    EXPECT_EQ(entries.size(), 2u);

    // At most 1025 entries.
    Fixture full(0x2000);
    full.CodeBefore(r, {0xFF, 0xD0});
    for (std::size_t at = 0; at < 0x2000; at += 4)
        full.Slot(at, r + 0x10 * (at % 64), 4);
    for (int k = 0; k < 16; ++k)
        full.CodeBefore(r + 0x10 * 4 * k, {0xFF, 0xD0});
    auto many = full.Walk(QzArch::i686, kStack + 0x1FFC);
    EXPECT_EQ(many.size(), kMaxStackEntries + 1);
}

TEST(QzStackScan, RepeatedCallSitesAreNotShown)
{
    Fixture f;
    const std::uint64_t a = kCode + 0x800, b = kOther + 0x800;
    f.CodeBefore(a, {0xFF, 0xD0});
    f.CodeBefore(b, {0xFF, 0xD0});
    // a, b, a: the first a gets ddNone.
    f.Slot(0x00, a, 4);
    f.Slot(0x04, b, 4);
    f.Slot(0x08, a, 4);
    auto list = f.Walk(QzArch::i686, kStack + 0x0C);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].detail, ddNone);
    EXPECT_EQ(list[1].detail, ddProcedure);
    EXPECT_EQ(list[2].detail, ddSourceCode);

    // Three in a row: the first two.
    Fixture g;
    g.CodeBefore(a, {0xFF, 0xD0});
    for (int i = 0; i < 3; ++i)
        g.Slot(i * 4, a, 4);
    auto row = g.Walk(QzArch::i686, kStack + 0x0C);
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0].detail, ddNone);
    EXPECT_EQ(row[1].detail, ddNone);
    EXPECT_EQ(row[2].detail, ddSourceCode);
}

TEST(QzStackScan, ExceptionAddressSkipAndLimit)
{
    Fixture f;
    const std::uint64_t r = kCode + 0x800;
    f.CodeBefore(r, {0xFF, 0xD0});
    for (int i = 0; i < 6; ++i)
        f.Slot(i * 8, r + 0, 4);
    TQzWalkParams p;
    p.firstAddress = 0x9000000; // no module: kept only at ddNone, which the set allows
    p.stackStart = kStack;
    p.stackEnd = kStack + 0x40;
    TQuenzelStackList list;
    RawStackWalk(list, p, f.memory, QzArch::i686, Lookup);
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(list[0].exceptionAddress);
    EXPECT_EQ(list[0].detail, ddNone);

    // Skip two, keep three; entries outside the detail set are not counted.
    p.firstAddress = 0;
    p.skipCount = 2;
    p.maxCount = 3;
    p.details = TQuenzelDebugDetails(1 << ddSourceCode);
    TQuenzelStackList levels;
    RawStackWalk(levels, p, f.memory, QzArch::i686, Lookup);
    EXPECT_EQ(levels.size(), 3u);
}

TEST(QzStackScan, CallStackTable)
{
    TQzCallStackTitles titles{"Address", "Module", "Unit", "Class", "Procedure/Method", "Line"};
    TQuenzelStackList list(2);
    list[0].detail = ddModule;
    std::vector<std::string> text;
    CallStackToStrings(list, titles, text);
    EXPECT_TRUE(text.empty());

    list[1].detail = ddSourceCode;
    list[1].address = 0x401234;
    list[1].moduleName = "C:\\x\\SonveloXControl1.dll";
    list[1].unitName = "WaveOutThread.cpp";
    list[1].className = "TWaveOutThread";
    list[1].procedureName = "Execute";
    list[1].line = 42;
    list[1].procedureLine = 3;
    CallStackToStrings(list, titles, text);
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[1],
              "|Address |Module              |Unit             |Class         |Procedure/Method|Line |");
    EXPECT_EQ(text[3],
              "|00401234|SonveloXControl1.dll|WaveOutThread.cpp|TWaveOutThread|Execute         |42[3]|");
    EXPECT_EQ(text[0], std::string(text[1].size(), '-'));
    EXPECT_EQ(text[4], text[0]);
}

// The stack of a thread that has ended: its copy stands in for the range it came from; code and
// other memory still read through the process's own memory.
TEST(QzStackScan, AStackCopyIsWalkedInPlaceOfTheGoneStack)
{
    Fixture f;
    const std::uint64_t r = kCode + 0x800;
    f.CodeBefore(r, Cat({0xE8}, Le32(0x100)));
    std::vector<std::uint8_t> copy(0x100, 0);
    PutWord(copy, 0x40, r, 4);
    const std::uint64_t gone = 0x300000; // unmapped: the ended thread's stack
    TQzStackCopyMemory memory(f.memory, gone, copy);

    TQzWalkParams p;
    p.firstAddress = kCode + 0x10;
    p.addCallee = false;
    TQuenzelStackList list;
    WalkStackCopy(list, p, f.memory, gone, copy, QzArch::i686, Lookup);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].exceptionAddress);
    EXPECT_EQ(list[1].address, r - 5);

    struct Case {
        std::uint64_t address;
        std::size_t size;
        bool readable;
    };
    const Case cases[] = {
        {gone, 0x100, true},           // the whole copy
        {gone + 0xFC, 4, true},        // its last word
        {gone + 0xFE, 4, false},       // across its end
        {gone - 2, 4, false},          // across its start
        {gone + 0x100, 4, false},      // after it: unmapped beneath
        {kCode, 16, true},             // beneath
        {~std::uint64_t(0), 2, false}, // wraps
    };
    for (const Case& c : cases) {
        EXPECT_EQ(memory.IsReadable(c.address, c.size), c.readable) << std::hex << c.address;
        std::uint8_t buffer[0x100];
        EXPECT_EQ(memory.Read(c.address, buffer, c.size), c.readable) << std::hex << c.address;
    }
    std::uint8_t word[4];
    ASSERT_TRUE(memory.Read(gone + 0x40, word, 4));
    EXPECT_EQ(word[0] | word[1] << 8 | word[2] << 16 | std::uint32_t(word[3]) << 24, r);
}

// The internal error handler's texts: the detail only for an entry with a line, the module's
// file without its folder, every line but the first indented.
TEST(QzStackTexts, CompactCallStackAndOneAddress)
{
    TQuenzelStackList list(3);
    list[0].address = 0x6a1b2c3d;
    list[0].moduleHandle = 0x6a000000;
    list[0].moduleName = "C:\\Program Files\\Sonvelo\\SonveloXControl1.dll";
    list[0].unitName = "WaveOutThread.cpp";
    list[0].className = "TWaveOutThread";
    list[0].procedureName = "Execute";
    list[0].line = 17;
    list[0].procedureLine = 3;
    list[1].address = 0x7b801234;
    list[1].moduleHandle = 0x7b800000;
    list[1].moduleName = "C:\\windows\\system32\\kernel32.dll";
    list[1].procedureName = "BaseThreadInitThunk";
    list[2].address = 0x401000;
    EXPECT_EQ(CompactCallStackText(list), "00 $6a1b2c3d - [6a000000] SonveloXControl1.dll - "
                                          "WaveOutThread.cpp - TWaveOutThread - Execute - 17[3]\r\n"
                                          "            01 $7b801234 - [7b800000] kernel32.dll \r\n"
                                          "            02 $00401000 - [00000000]  \r\n");
    EXPECT_EQ(CompactCallStackText({}), "");
    EXPECT_EQ(
        OneAddressText(list[0]),
        "$6a1b2c3d - [6a000000] SonveloXControl1.dll - WaveOutThread.cpp - TWaveOutThread - Execute - 17[3]");
    EXPECT_EQ(OneAddressText(list[1]),
              "$7b801234 - [7b800000] kernel32.dll -  -  - BaseThreadInitThunk - 0[0]");
}
