// The linker map as the secondary source of names: units and procedures by offset, malformed
// maps, the answer's names in a record, and the reader fed damaged maps.
#include "symbols/LinkerMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

using namespace crashreport;

namespace {

// Shaped as ld writes it for a 64-bit DLL at 0x180000000, cut down.
const char kMap[] = "Archive member included to satisfy reference by file (symbol)\n"
                    "\n"
                    "libx.a(Tone.cpp.obj)\n"
                    "                              CMakeFiles/x.dir/Foo.cpp.obj (PlayTone(int))\n"
                    "\n"
                    "Memory Configuration\n"
                    "\n"
                    "Name             Origin             Length             Attributes\n"
                    "*default*        0x0000000000000000 0xffffffffffffffff\n"
                    "\n"
                    "Linker script and memory map\n"
                    "\n"
                    "                0x0000000180000000                __image_base__ = 0x180000000\n"
                    "                0x0000000000001000                __section_alignment__ = 0x1000\n"
                    "LOAD CMakeFiles/x.dir/Foo.cpp.obj\n"
                    "\n"
                    ".text           0x0000000180001000     0x2000\n"
                    " *(.text)\n"
                    " .text          0x0000000180001000      0x100 /usr/lib/dllcrt2.o\n"
                    "                0x0000000180001010                _CRT_INIT\n"
                    " .text          0x0000000180001100      0x200 CMakeFiles/x.dir/Foo.cpp.obj\n"
                    "                0x0000000180001120                ns::Foo::bar(int)\n"
                    "                0x0000000180001180                Plain\n"
                    " .text          0x0000000180001300        0x0 libx.a(Empty.cpp.obj)\n"
                    " *fill*         0x0000000180001300       0x10 \n"
                    " *(SORT_BY_NAME(.text$*))\n"
                    " KEEP (*(.text.keep))\n"
                    " .text$_ZN2ns3Foo3bazEv\n"
                    "                0x0000000180001400       0x40 CMakeFiles/x.dir/Foo.cpp.obj\n"
                    "                0x0000000180001400                ns::Foo::baz()\n"
                    " .text$_ZL6hiddeni\n"
                    "                0x0000000180001440       0x30 libx.a(Tone.cpp.obj)\n"
                    " .text$_ZN12_GLOBAL__N_14Wave4fillEv\n"
                    "                0x0000000180001480       0x20 libx.a(Tone.cpp.obj)\n"
                    " *(.text.*)\n"
                    " .text.unlikely._Z8PlayTonei\n"
                    "                0x00000001800014a0       0x10 libx.a(Tone.cpp.obj)\n"
                    "\n"
                    ".data           0x0000000180003000      0x200\n"
                    " .data          0x0000000180003000       0x10 CMakeFiles/x.dir/Foo.cpp.obj\n"
                    "                0x0000000180003000                gCounter\n"
                    ".idata          0x0000000180004000     0x2a00\n"
                    " SORT_BY_NAME(*)(.idata$2)\n"
                    " .idata$2       0x0000000180004000       0x14 libkernel32.a(libkernel32h.o)\n"
                    " .idata$5\n"
                    "                0x0000000180004100        0x8 libkernel32.a(d000001.o)\n";

} // namespace

TEST(QzMapReader, UnitsAndProceduresByOffset)
{
    TQzMapReader map;
    ASSERT_TRUE(map.Parse(kMap)) << map.Error();
    struct Case {
        std::uint64_t offset;
        const char* unit; // null: nothing found
        const char* procedure;
    };
    const Case cases[] = {
        {0x1000, nullptr, nullptr}, // before the first procedure of the unit
        {0x1010, "dllcrt2.o", "_CRT_INIT"},
        {0x10FF, "dllcrt2.o", "_CRT_INIT"},
        {0x1100, nullptr, nullptr}, // the next unit: no procedure of its own yet
        {0x1120, "Foo.cpp", "Foo.bar"},
        {0x117F, "Foo.cpp", "Foo.bar"},
        {0x1180, "Foo.cpp", "Plain"},
        {0x12FF, "Foo.cpp", "Plain"},
        {0x1300, nullptr, nullptr},     // an empty section and fill
        {0x1400, "Foo.cpp", "Foo.baz"}, // the listed symbol
        {0x1440, "Tone.cpp", "hidden"}, // a local function, by its section's name
        {0x146F, "Tone.cpp", "hidden"},
        {0x1480, "Tone.cpp", "Wave.fill"}, // in an anonymous namespace
        {0x14A5, "Tone.cpp", "PlayTone"},  // a cold part
        {0x14B0, nullptr, nullptr},        // past the last unit
        {0x3000, nullptr, nullptr},        // data
        {0x0, nullptr, nullptr},
        {~std::uint64_t(0), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        TQzSourceLocation where;
        bool found = map.Locate(c.offset, where);
        EXPECT_EQ(found, c.unit != nullptr) << std::hex << c.offset;
        if (found && c.unit) {
            EXPECT_EQ(where.unitName, c.unit) << std::hex << c.offset;
            EXPECT_EQ(where.sourceName, c.unit) << std::hex << c.offset;
            EXPECT_EQ(where.procedureName, c.procedure) << std::hex << c.offset;
            EXPECT_EQ(where.line, 0);
            EXPECT_EQ(where.address, c.offset);
        }
    }
}

TEST(QzMapReader, MalformedMapsAreRefusedWithTheirLine)
{
    const std::string head =
        "Linker script and memory map\n"
        "                0x0000000180000000                __image_base__ = 0x180000000\n"
        ".text           0x0000000180001000     0x2000\n";
    struct Case {
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"", "no memory map"},
        {"Memory Configuration\n.text 0x1000 0x10\n", "no memory map"},
        {"Linker script and memory map\n.text           0x0000000180001000     0x2000\n"
         " .text          0x0000000180001000      0x100 a.o\n",
         "line 3: code outside the image"},
        {"Linker script and memory map\n", "no image base"},
        {head + " .text          0x0000000180001000\n",
         "line 4: input section .text without address and size"},
        {head + " .text          0x00000001800010zz      0x100 a.o\n", "line 4: input section .text without"},
        {head + " .text          0x0000000180001000      100 a.o\n", "line 4: input section .text without"},
        {head + " .text$_Z1fv\n", "input section .text$_Z1fv without address and size"},
        {head + " .text$_Z1fv\n .text$_Z1gv\n", "line 5: input section .text$_Z1fv without"},
        {head + " .text$_Z1fv\n                a.o\n", "line 5: input section .text$_Z1fv without"},
        {head + " .text          0x0000000180001000      0x100 a.o\n                0x00000001800010g0   f\n",
         "line 5: bad address 0x00000001800010g0"},
        {head +
             " .text          0x0000000180001000      0x100 a.o\n                0x1234567890abcdef12   f\n",
         "line 5: bad address"},
        {head + " .text          0x0000000170001000      0x100 a.o\n", "line 4: code outside the image"},
        {head + " .text          0x0000000180001000 0xffffffffffffffff a.o\n",
         "line 4: code outside the image"},
    };
    for (const Case& c : cases) {
        TQzMapReader map;
        EXPECT_FALSE(map.Parse(c.text)) << c.text;
        EXPECT_NE(map.Error().find(c.error), std::string::npos) << c.text << "\n" << map.Error();
        EXPECT_TRUE(map.Units().empty() && map.Procedures().empty()) << c.text;
    }
    // A failed parse forgets what an earlier one read.
    TQzMapReader map;
    ASSERT_TRUE(map.Parse(kMap));
    EXPECT_FALSE(map.Parse(head + " .text$_Z1fv\n"));
    TQzSourceLocation where;
    EXPECT_FALSE(map.Locate(0x1120, where));
}

TEST(QzMapReader, CarriageReturnsAndMangledSymbolsAsIn32BitMaps)
{
    const char text[] = "Linker script and memory map\r\n"
                        "                0x10000000                ___image_base__ = 0x10000000\r\n"
                        ".text           0x10001000     0x1000\r\n"
                        " .text          0x10001000      0x100 obj/Main.cpp.obj\r\n"
                        "                0x10001000                __ZN7TPlayer4PlayEv\r\n"
                        "                0x10001040                _WinMain@16\r\n";
    TQzMapReader map;
    ASSERT_TRUE(map.Parse(text)) << map.Error();
    TQzSourceLocation where;
    ASSERT_TRUE(map.Locate(0x1010, where));
    EXPECT_EQ(where.unitName, "Main.cpp");
    EXPECT_EQ(where.procedureName, "TPlayer.Play");
    ASSERT_TRUE(map.Locate(0x1040, where));
    EXPECT_EQ(where.procedureName, "_WinMain@16");
}

TEST(QzMapReader, NamesOfObjectsAndOfTheMapBesideAModule)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case units[] = {
        {"CMakeFiles/x.dir/Foo.cpp.obj", "Foo.cpp"},
        {"/usr/lib/libstdc++.a(eh_throw.o)", "eh_throw.o"},
        {"lib/libplayer.a(WaveOutThread.cpp.obj)", "WaveOutThread.cpp"},
        {"C:\\build\\Bar.c.o", "Bar.c"},
        {"dllcrt2.o", "dllcrt2.o"},
        {"  a.cpp.obj  ", "a.cpp"},
        {"", ""},
        {"(", "("},
        {")", ")"},
        {"lib.a()", ""},
    };
    for (const Case& c : units)
        EXPECT_EQ(MapUnitName(c.in), c.out) << c.in;
    const Case maps[] = {
        {"C:\\bin\\SonveloXControl1.dll", "C:\\bin\\SonveloXControl1.map"},
        {"C:\\bin.d\\Monitor", "C:\\bin.d\\Monitor.map"},
        {"/tmp/a.b/c.exe", "/tmp/a.b/c.map"},
        {"plain", "plain.map"},
    };
    for (const Case& c : maps)
        EXPECT_EQ(MapFileOf(c.in), c.out) << c.in;
}

TEST(QzMapReader, LoadsAFileUpToItsSizeLimit)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "qzmap-test.map";
    {
        std::ofstream out(file, std::ios::binary);
        out << kMap;
    }
    TQzMapReader map;
    EXPECT_TRUE(map.LoadFile(file.string())) << map.Error();
    EXPECT_FALSE(map.Procedures().empty());
    EXPECT_FALSE(map.LoadFile(file.string(), sizeof kMap - 2));
    EXPECT_NE(map.Error().find("too large"), std::string::npos);
    EXPECT_TRUE(map.Procedures().empty());
    std::filesystem::remove(file);
    EXPECT_FALSE(map.LoadFile(file.string()));
    EXPECT_NE(map.Error().find("no linker map"), std::string::npos);
}

// Damaged maps, each in a buffer of exactly its size so that a read past it is caught by the
// sanitizers: the reader answers or refuses, and what it answers lies in what it read.
TEST(QzMapReader, DamagedMapsNeitherCrashNorAnswerOutsideTheirUnits)
{
    const std::string original = kMap;
    std::mt19937 random(2718);
    const char alphabet[] = " \n\r0x1fz.$()*=_";
    int parsed = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = original;
        if (round < 400) {
            text.resize(random() % (text.size() + 1)); // cut short
        } else {
            for (int edits = 1 + random() % 6; edits > 0; --edits) {
                std::size_t at = random() % (text.size() + 1);
                switch (random() % 3) {
                case 0:
                    text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
                    break;
                case 1:
                    if (at < text.size())
                        text.erase(at, 1 + random() % 8);
                    break;
                default:
                    if (at < text.size())
                        text[at] = static_cast<char>(random());
                }
            }
        }
        std::unique_ptr<char[]> exact(new char[text.size()]);
        std::memcpy(exact.get(), text.data(), text.size());
        TQzMapReader map;
        if (!map.Parse(std::string_view(exact.get(), text.size()))) {
            EXPECT_FALSE(map.Error().empty());
            continue;
        }
        ++parsed;
        for (int probe = 0; probe < 20; ++probe) {
            std::uint64_t offset = 0xF00 + random() % 0x700;
            TQzSourceLocation where;
            if (!map.Locate(offset, where))
                continue;
            EXPECT_FALSE(where.procedureName.empty());
            bool inUnit = false;
            for (const auto& unit : map.Units())
                inUnit = inUnit || (offset >= unit.start && offset - unit.start < unit.size);
            EXPECT_TRUE(inUnit) << std::hex << offset;
        }
    }
    EXPECT_GT(parsed, 0); // the damage left some maps readable
}

TEST(QzSecondaryLocation, NamesAndDetailOfTheAnswer)
{
    struct Case {
        const char* unit;
        const char* source;
        const char* procedure;
        int line;
        bool counts;
        TQuenzelDebugDetail detail;
        const char* recordUnit;
        const char* recordClass;
        const char* recordProcedure;
    };
    const Case cases[] = {
        {"src/Player.cpp", "", "TPlayer.Play", 12, true, ddSourceCode, "Player.cpp", "TPlayer", "Play"},
        {"", "C:\\src\\Player.cpp", "TPlayer.Play", 0, true, ddUnitAndProcedure, "Player.cpp", "TPlayer",
         "Play"},
        {"Player.cpp", "", "player.Start", 0, true, ddUnitAndProcedure, "Player.cpp", "", "Start"},
        {"Player.cpp", "", "Unit1.TForm1.Click", 0, true, ddUnitAndProcedure, "Player.cpp", "TForm1",
         "Click"},
        {"Player.cpp", "", "a.b.c.d", 0, true, ddUnitAndProcedure, "Player.cpp", "b", "c.d"},
        {"", "", "@Init", 0, true, ddProcedure, "", "", "_Init"},
        {"", "", "TPlayer.Play", 7, true, ddSourceCode, "", "TPlayer", "Play"},
        {"Player.cpp", "", "", 12, false, ddNone, "", "", ""},
    };
    for (const Case& c : cases) {
        TQzSourceLocation where;
        where.unitName = c.unit;
        where.sourceName = c.source;
        where.procedureName = c.procedure;
        where.line = c.line;
        where.procedureLine = c.line ? 2 : 0;
        TQuenzelDebugInfo record;
        EXPECT_EQ(ApplySourceLocation(where, record), c.counts) << c.procedure;
        EXPECT_EQ(record.detail, c.detail) << c.procedure;
        EXPECT_EQ(record.unitName, c.recordUnit) << c.procedure;
        EXPECT_EQ(record.className, c.recordClass) << c.procedure;
        EXPECT_EQ(record.procedureName, c.recordProcedure) << c.procedure;
        EXPECT_EQ(record.line, c.counts ? c.line : 0) << c.procedure;
        EXPECT_EQ(record.procedureLine, c.counts && c.line ? 2u : 0u) << c.procedure;
    }
}
