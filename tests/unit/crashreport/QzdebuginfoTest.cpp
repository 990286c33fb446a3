// The module's own debug information: line steps of every form, names, and the address search.
#include "base/Qzbase64.h"
#include "base/LittleEndian.h"
#include "base/ModuleOptions.h"
#include "unit/crashreport/DebugInfoReproducers.h"
#include "symbols/DebugInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

using namespace crashreport;

namespace {

// Row offsets in the tables count from this address, so a row at 0x40 is looked up as kBase +
// 0x40.
constexpr std::uint64_t kBase = 0x10001000; // module base + 0x1000

// Totals over a whole table. A step that had to be split is judged by these sums, since its parts
// differ from what was encoded.
struct StepSum {
    std::int64_t lines = 0;
    std::uint64_t bytes = 0;
    int procedureStarts = 0;
    std::size_t steps = 0;
};

// Walks the table from step to step; the length of each decoded step is the only thing that tells
// where the next begins.
StepSum DecodeAll(const std::vector<std::uint8_t>& table, int version = 6010)
{
    StepSum sum;
    for (std::size_t at = 0; at < table.size();) {
        TQzLineStep step;
        EXPECT_TRUE(DecodeLineStep(table.data() + at, table.size() - at, version, step));
        // A length of 0 would never move the position forward, and the loop would not end.
        if (step.length == 0)
            break;
        sum.lines += step.lineDelta;
        sum.bytes += step.addressDelta;
        sum.procedureStarts += step.startsProcedure;
        ++sum.steps;
        at += step.length;
    }
    return sum;
}

TQzCipher Keyed(const std::string& password)
{
    TQzCipher c;
    c.InitKey(password);
    return c;
}

// Player.cpp: Start at +0x10 (line 10), Stop at +0x40 (line 20), Stop's last row +0x50 line 25.
std::vector<TQzUnit> SampleUnits()
{
    TQzUnit player;
    player.name = "Player.cpp";
    player.codeSize = 0x60;
    // A row with a name starts a procedure and an empty name continues it. ".Stop" has no class of
    // its own and resolves to TPlayer, the class of the procedure before it. The line falls from
    // 12 to 11 at 0x30, so the table also needs a step backwards.
    player.rows = {
        {0x10, 10, "TPlayer.Start"}, {0x18, 12, ""}, {0x30, 11, ""}, {0x40, 20, ".Stop"}, {0x50, 25, ""}};
    TQzUnit other;
    // Stored without an extension on purpose: the lookup has to return it as "Other.cpp", while
    // "Player.cpp" stays as it is.
    other.name = "Other";
    other.codeSize = 0x20;
    other.rows = {{0x100, 5, "Run"}, {0x110, 6, ""}};
    return {player, other};
}

// Without a code reader the search cannot look at the procedure's first bytes. Only the test of
// procedure lines needs that and passes one.
bool Find(const std::vector<std::uint8_t>& info, const TQzNameCoding& coding, std::uint64_t address,
          TQzDebugLocation& where, const CodeReader& code = {})
{
    return FindDebugLocation(info.data(), info.size(), coding, kBase, address, code, where);
}

} // namespace

TEST(QzLineSteps, EveryFormRoundTrips)
{
    struct Case {
        std::int64_t lines;
        std::uint32_t bytes;
        bool procedure;
        std::size_t length; // 0: several steps
    };
    // The pairs sit on the edges of the forms. 4 lines with 32 bytes still take one byte, while 5
    // lines or 33 bytes take two. 32 lines with 128 bytes still take two, while 33 lines take
    // four. No line change or a step backwards also needs four. -1 with 0xFFF would fit four by
    // its size but takes eight, because that pattern is the extended mark.
    const Case cases[] = {
        {1, 1, false, 1},      {4, 32, false, 1},     {1, 1, true, 1},          {8, 8, true, 1},
        {5, 1, false, 2},      {1, 33, false, 2},     {32, 128, true, 2},       {9, 8, true, 2},
        {0, 5, false, 4},      {-3, 10, false, 4},    {33, 1, false, 4},        {5, 4095, true, 4},
        {0, 0, true, 4},       {-32768, 7, false, 4}, {32767, 129, false, 4},   {-1, 0xFFF, false, 8},
        {5, 4096, false, 8},   {-7, 65536, true, 8},  {100000, 70000, true, 0}, {-40000, 3, false, 0},
        {2, 200000, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> table;
        EncodeLineStep(table, c.lines, c.bytes, c.procedure);
        if (c.length) {
            EXPECT_EQ(table.size(), c.length) << c.lines << "/" << c.bytes;
        }
        // The sums must match for split steps too, and a procedure start must be counted once
        // however many steps were written.
        StepSum sum = DecodeAll(table);
        EXPECT_EQ(sum.lines, c.lines) << c.lines << "/" << c.bytes;
        EXPECT_EQ(sum.bytes, c.bytes) << c.lines << "/" << c.bytes;
        EXPECT_EQ(sum.procedureStarts, c.procedure ? 1 : 0);
        if (!c.length) {
            // Only the last step starts the procedure, and only the last moves the line and the
            // address together.
            TQzLineStep last;
            std::size_t at = 0;
            // Decoding comes before the length test, so when the loop ends "last" already holds
            // the final step and not the one before it.
            while (DecodeLineStep(table.data() + at, table.size() - at, 6010, last) &&
                   at + last.length < table.size())
                at += last.length;
            EXPECT_EQ(last.startsProcedure, c.procedure);
        }
    }
}

TEST(QzLineSteps, ExtendedMarkBeforeVersion423IsAPlainStep)
{
    // e = 0x0FFEFFFE: line -1 and 0xFFF bytes before 423; two more words from 423 on.
    const std::vector<std::uint8_t> step = {0xEB, 0xFF, 0xEF, 0xFF, 0x04, 0x00, 0x09, 0x00};
    TQzLineStep s;
    // Read as one little-endian number the first four bytes are 0xFFEFFFEB, and without the low
    // four bits that is e. Its low 16 bits are -2 and its top 12 bits 0xFFE; both are stored one
    // too small, which gives -1 and 0xFFF.
    ASSERT_TRUE(DecodeLineStep(step.data(), step.size(), 422, s));
    EXPECT_EQ(s.length, 4u);
    EXPECT_EQ(s.lineDelta, -1);
    EXPECT_EQ(s.addressDelta, 0xFFFu);
    // The same bytes now continue with the words 4 and 9. They are stored one too small as well,
    // so the step is 5 lines and 10 bytes.
    ASSERT_TRUE(DecodeLineStep(step.data(), step.size(), 423, s));
    EXPECT_EQ(s.length, 8u);
    EXPECT_EQ(s.lineDelta, 5);
    EXPECT_EQ(s.addressDelta, 10u);
    // With one byte missing the extended form must be refused, neither read past the end nor taken
    // as the shorter plain step.
    EXPECT_FALSE(DecodeLineStep(step.data(), 7, 423, s));
}

TEST(QzDebugInfo, AddressesResolveToUnitProcedureAndLine)
{
    TQzCipher cipher = Keyed("");
    auto info = EncodeDebugInfo(SampleUnits(), cipher);
    // The coding holds a pointer to the cipher, so the cipher must live as long as the coding is
    // used.
    TQzNameCoding coding{6010, &cipher};
    struct Case {
        std::uint32_t offset;
        bool found;
        const char* unit;
        const char* cls;
        const char* procedure;
        int line;
    };
    // The offsets lie on both sides of each border. A unit's size counts from its first row:
    // Player.cpp covers 0x10 up to but not including 0x10 + 0x60 = 0x70, and Other ends at 0x100 +
    // 0x20 = 0x120, so 0x11F is still inside.
    const Case cases[] = {
        {0x0F, false, "", "", "", 0},
        {0x10, true, "Player.cpp", "TPlayer", "Start", 10},
        {0x17, true, "Player.cpp", "TPlayer", "Start", 10},
        {0x18, true, "Player.cpp", "TPlayer", "Start", 12},
        {0x3F, true, "Player.cpp", "TPlayer", "Start", 11}, // between two procedures: the earlier one
        {0x40, true, "Player.cpp", "TPlayer", "Stop", 20},
        {0x5F, true, "Player.cpp", "TPlayer", "Stop", 25}, // last bytes of the unit: the last line
        {0x70, false, "", "", "", 0},
        {0x105, true, "Other.cpp", "", "Run", 5},
        {0x11F, true, "Other.cpp", "", "Run", 6},
    };
    for (const Case& c : cases) {
        TQzDebugLocation where;
        ASSERT_EQ(Find(info, coding, kBase + c.offset, where), c.found) << std::hex << c.offset;
        if (!c.found)
            continue;
        EXPECT_EQ(where.unitName, c.unit) << std::hex << c.offset;
        EXPECT_EQ(where.className, c.cls) << std::hex << c.offset;
        EXPECT_EQ(where.procedureName, c.procedure) << std::hex << c.offset;
        EXPECT_EQ(where.line, c.line) << std::hex << c.offset;
    }
}

TEST(QzDebugInfo, ProcedureLineCountsFromTheProcedureStart)
{
    TQzCipher cipher = Keyed("");
    auto info = EncodeDebugInfo(SampleUnits(), cipher);
    TQzNameCoding coding{6010, &cipher};
    // Serves the frame bytes at the start of Stop and fails everywhere else, so Start counts as a
    // procedure without a frame.
    auto framed = [](std::uint64_t address, void* buffer, std::size_t size) {
        static const std::uint8_t frame[] = {0x55, 0x8B, 0xEC, 0x90};
        if (address != kBase + 0x40 || size > 4)
            return false;
        std::memcpy(buffer, frame, size);
        return true;
    };
    TQzDebugLocation where;
    ASSERT_TRUE(Find(info, coding, kBase + 0x18, where, framed));
    EXPECT_EQ(where.procedureLine, 3u); // Start has no frame: 12 - (10 - 1)
    ASSERT_TRUE(Find(info, coding, kBase + 0x50, where, framed));
    // Without a frame the same line would be 25 - (20 - 1) = 6; the frame bytes move the count by
    // one.
    EXPECT_EQ(where.procedureLine, 5u); // Stop begins with a frame: 25 - 20
    ASSERT_TRUE(Find(info, coding, kBase + 0x30, where, framed));
    EXPECT_EQ(where.procedureLine, 2u); // 11 - (10 - 1)
}

TEST(QzDebugInfo, WithoutTheRightPasswordNamesReadAsBase64)
{
    TQzCipher secret = Keyed("secret");
    auto info = EncodeDebugInfo(SampleUnits(), secret);
    TQzNameCoding withoutPassword{6010, nullptr};
    TQzDebugLocation where;
    // Only the names are encrypted. Addresses and lines are plain, so the search succeeds without
    // a password and just the names come back unreadable.
    ASSERT_TRUE(Find(info, withoutPassword, kBase + 0x18, where));
    EXPECT_EQ(where.unitName.substr(0, 2), "?c");
    // Base64 has no dot, so finding ".cpp" here would mean that the extension was added to a name
    // that could not be read.
    EXPECT_EQ(where.unitName.find(".cpp"), std::string::npos);
    EXPECT_EQ(where.procedureName[0], '?');
    // Ten bytes, the length of "Player.cpp"; the encrypted name is as long as the plain one.
    // Encrypting it again here must give the same bytes as in the table, so the result may not
    // depend on what was encrypted before.
    std::string stored(10, '\0');
    std::string unit = "Player.cpp";
    secret.Encrypt(unit.data(), stored.data(), unit.size());
    EXPECT_EQ(where.unitName, "?c" + Base64EncodeString(stored));
    EXPECT_EQ(where.line, 12);

    TQzNameCoding withPassword{6010, &secret};
    ASSERT_TRUE(Find(info, withPassword, kBase + 0x18, where));
    EXPECT_EQ(where.unitName, "Player.cpp");
    EXPECT_EQ(where.procedureName, "Start");
}

TEST(QzDebugInfo, JoinedNameFieldsAndOldScrambledNames)
{
    // Version 502 and later: bit 7 of the length joins the next field with ".".
    TQzCipher cipher = Keyed("");
    // Builds one unit by hand, in the order the reader expects: unit count, name fields, first
    // line, start offset, code size, size of the step table, then the steps.
    QzByteWriter out;
    out.U32(1);
    std::string part1 = "Unit1", part2 = "TForm1";
    // Each part is encrypted by itself and in place, because each is a name field of its own with
    // its own length byte.
    cipher.Encrypt(part1.data(), part1.data(), part1.size());
    cipher.Encrypt(part2.data(), part2.data(), part2.size());
    // 0x80 | 5 = 0x85: five bytes of name, and the next field belongs to it. The second length, 6,
    // has bit 7 clear and ends the name.
    out.U8(0x80 | 5);
    out.Bytes(part1.data(), 5);
    out.U8(6);
    out.Bytes(part2.data(), 6);
    out.I32(1);
    out.U32(0);
    out.U32(16);
    out.U32(0);
    TQzDebugLocation where;
    TQzNameCoding coding{6010, &cipher};
    ASSERT_TRUE(Find(out.Data(), coding, kBase + 3, where));
    EXPECT_EQ(where.unitName, "Unit1.TForm1");

    // Below 500 names are scrambled; 405-499 start with a skipped block.
    QzByteWriter old;
    // The skipped block is its length, 3, followed by that many bytes; the unit count comes after
    // it.
    old.U32(3);
    old.Bytes("abc", 3);
    old.U32(1);
    old.U8(4);
    // XOR undoes itself, so the same byte that scrambles the name restores it. No password takes
    // part, which is why the coding below has no cipher.
    for (char ch : std::string("Main"))
        old.U8(static_cast<std::uint8_t>(ch ^ ScrambleByte));
    old.I32(7);
    old.U32(0);
    old.U32(8);
    old.U32(0);
    TQzNameCoding oldCoding{450, nullptr};
    ASSERT_TRUE(Find(old.Data(), oldCoding, kBase + 2, where));
    EXPECT_EQ(where.unitName, "Main.cpp");
    EXPECT_EQ(where.line, 7);
}

TEST(QzDebugInfo, DamagedDataNeverReadsOutside)
{
    TQzCipher cipher = Keyed("");
    const auto info = EncodeDebugInfo(SampleUnits(), cipher);
    // The fixed seed makes each run damage the same bytes, so a failing round can be repeated.
    std::mt19937 random(119);
    for (int round = 0; round < 4000; ++round) {
        auto damaged = info;
        for (int k = 0; k < 3; ++k)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        // The modulus is one more than the size, so lengths from 0 up to the whole table can
        // occur.
        damaged.resize(random() % (damaged.size() + 1));
        // A copy of exactly that size, so that the sanitizers see any read past it.
        std::unique_ptr<std::uint8_t[]> exact(new std::uint8_t[std::max<std::size_t>(damaged.size(), 1)]);
        std::copy(damaged.begin(), damaged.end(), exact.get());
        // Version and cipher change with different periods, 2 and 3, so all four combinations come
        // up within six rounds.
        TQzNameCoding coding{round % 2 ? 6010 : 450, round % 3 ? &cipher : nullptr};
        TQzDebugLocation where;
        // The result is not checked: a damaged table may still give a hit. What counts is that the
        // call returns and stays inside the buffer. The addresses reach past 0x120, the end of the
        // last unit.
        FindDebugLocation(exact.get(), damaged.size(), coding, kBase, kBase + random() % 0x130, {}, where);
    }
}

TEST(QzDebugInfo, LinesBeyond32BitsEndTheSearch)
{
    // One unit of 0x40 bytes: its first line, then steps of 8 bytes each.
    TQzCipher cipher = Keyed("");
    TQzNameCoding coding{6010, &cipher};
    // Writes a complete block with one unit at offset 0, whose steps begin at +8, +16 and so on.
    // The size of the step table stands before the table, so the steps are encoded first.
    auto unitFrom = [&](std::int32_t firstLine, const std::vector<std::int64_t>& lineSteps) {
        std::vector<std::uint8_t> table;
        for (std::int64_t lines : lineSteps)
            EncodeLineStep(table, lines, 8, false);
        QzByteWriter out;
        out.U32(1);
        // The field is appended to the writer's own buffer and so lands between the unit count and
        // the first line.
        EncodeNameField(out.Data(), "Unit", cipher);
        out.I32(firstLine);
        out.U32(0);
        out.U32(0x40);
        out.U32(static_cast<std::uint32_t>(table.size()));
        out.Bytes(table.data(), table.size());
        return out.Data();
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // The limits themselves must be reached, and one step beyond must not wrap round. In the case
    // of several steps the first sum, kMax - 40000 + 32767 = kMax - 7233, still fits and only the
    // second step passes the limit, so each sum has to be checked.
    const struct {
        const char* what;
        std::int32_t firstLine;
        std::vector<std::int64_t> steps;
        bool found;
        std::int32_t line;
    } cases[] = {
        {"up to the largest line", kMax - 5, {5}, true, kMax},
        {"down to the smallest line", kMin + 5, {-5}, true, kMin},
        {"one step past the largest", kMax - 1, {5}, false, 0},
        {"one step past the smallest", kMin + 1, {-5}, false, 0},
        {"the largest single step", kMax, {32767}, false, 0},
        {"several steps past the largest", kMax - 40000, {32767, 32767}, false, 0},
    };
    for (const auto& c : cases) {
        TQzDebugLocation where;
        // Past the last step, so that every step is taken.
        ASSERT_EQ(Find(unitFrom(c.firstLine, c.steps), coding, kBase + 0x30, where), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(where.line, c.line) << c.what;
        }
    }
}

TEST(QzDebugInfo, TheFuzzersLineOverflowsEndTheSearchWithoutAHit)
{
    TQzCipher cipher = Keyed("");
    const TQzNameCoding coding{6010, &cipher};
    // Even offset 0, which lies before any step has moved the address, must give no hit: a line
    // that cannot be represented ends the search for the whole unit.
    for (const DebugInfoReproducer& data : LineStepsPast32Bits()) {
        const std::vector<std::uint8_t> info(data.bytes.begin(), data.bytes.end());
        TQzDebugLocation where;
        // Any address of the unit: the search passes the step and ends there.
        for (std::uint64_t offset : {0x0, 0x8, 0x30, 0x3F})
            EXPECT_FALSE(Find(info, coding, kBase + offset, where)) << data.what << " at +" << offset;
    }
}
