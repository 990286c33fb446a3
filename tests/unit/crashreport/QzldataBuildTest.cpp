// The data tool's reading of the DWARF dumps, its units, the refusal of stored passwords and of
// files named as the reporter's own, and the resource search in a PE file.
#include "tool/ReporterDataBuild.h"

#include "base/ModuleOptions.h"
#include "symbols/Qzmoduledata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace crashreport;

namespace {

// Excerpts of objdump dumps of a 64-bit DLL based at 0x180000000.
const char kLines[] = R"(
a.dll:     file format pei-x86-64

Contents of the .debug_line section:

./player/WaveOutThread.cpp:
File name                            Line number    Starting address    View    Stmt
WaveOutThread.cpp                             10         0x180001000               x
WaveOutThread.cpp                             11         0x180001008               x
WaveOutThread.cpp                             11         0x180001008       1       x
WaveOutThread.cpp                             12         0x180001010               x

/usr/include/c++/bits/stl_vector.h:
stl_vector.h                                 133         0x180001020               x
stl_vector.h                                   -         0x180001028

WaveOutThread.cpp                             14         0x180001028               x
WaveOutThread.cpp                             20         0x180001030               x
WaveOutThread.cpp                             21         0x180001038
WaveOutThread.cpp                              -         0x180001040
)";

// The method is named in its declaration at <40>, inside the class, while its address stands in
// the definition at <60>, which refers back to it. For Helper, the name of the parameter and the
// address of the inner block must not replace its own. "Declared" has no address and yields no
// procedure.
const char kInfo[] = R"(
 <1><2d>: Abbrev Number: 5 (DW_TAG_class_type)
    <2e>   DW_AT_name        : TWaveOutThread
 <2><40>: Abbrev Number: 6 (DW_TAG_subprogram)
    <41>   DW_AT_name        : (indirect string, offset: 0x12): Execute
    <45>   DW_AT_declaration : 1
 <2><50>: Abbrev Number: 0
 <1><60>: Abbrev Number: 7 (DW_TAG_subprogram)
    <61>   DW_AT_specification: <0x40>
    <65>   DW_AT_low_pc      : 0x180001000
    <6d>   DW_AT_high_pc     : 0x30
 <1><80>: Abbrev Number: 8 (DW_TAG_subprogram)
    <81>   DW_AT_name        : Helper
    <85>   DW_AT_low_pc      : 0x180001030
 <2><87>: Abbrev Number: 9 (DW_TAG_formal_parameter)
    <88>   DW_AT_name        : count
 <2><89>: Abbrev Number: 10 (DW_TAG_lexical_block)
    <8a>   DW_AT_low_pc      : 0x180001034
 <2><8e>: Abbrev Number: 0
 <1><90>: Abbrev Number: 8 (DW_TAG_subprogram)
    <91>   DW_AT_name        : Declared
)";

// These addresses are counted from the start of the section, so 0x34 means 0x180001034 once the
// code base is added. Only entries with function type 20 count, which leaves gData out. The
// mangled name loses its namespace, and "helper.part.0" its suffix.
const char kSymbols[] = R"(
[ 92](sec  1)(fl 0x00)(ty   20)(scl   2) (nx 0) 0x0000000000000034 _ZN6player14TWaveOutThread4StopEv
[ 93](sec  1)(fl 0x00)(ty   20)(scl   3) (nx 0) 0x0000000000000038 helper.part.0
[ 94](sec  2)(fl 0x00)(ty    0)(scl   2) (nx 0) 0x0000000000000010 gData
)";

} // namespace

// Follows the data along the tool's path: dumps are parsed, the procedures merged, units built and
// encoded, and the encoded table is finally asked for single addresses.
TEST(QzldataBuild, UnitsFromTheDumps)
{
    std::istringstream lines(kLines), info(kInfo), symbols(kSymbols);
    // Start of the code section, 0x1000 above the image base. The same value must be given to the
    // symbol parser, the unit builder and the later lookup, because the offsets are counted from
    // it.
    const std::uint64_t codeBase = 0x180001000;
    auto rows = ParseDecodedLines(lines);
    // Headings, file paths and blank lines give no row. A row with "-" in place of a number does
    // count; it gets line -1 and marks the address where a run of code ends.
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0].file, "WaveOutThread.cpp");
    EXPECT_EQ(rows[5].line, -1);
    auto procedures = MergeProcedures(ParseSubprograms(info), ParseCoffFunctions(symbols, codeBase));
    // Two procedures come from each dump, and the merged list is in order of address: 0x180001000,
    // 0x180001030, 0x180001034 and 0x180001038. Later lookups need that order, as a procedure
    // reaches to the start of the next.
    ASSERT_EQ(procedures.size(), 4u);
    EXPECT_EQ(procedures[0].name, "TWaveOutThread.Execute");
    EXPECT_EQ(procedures[1].name, "Helper");
    EXPECT_EQ(procedures[2].name, "TWaveOutThread.Stop");
    EXPECT_EQ(procedures[3].name, "helper");

    auto units = BuildUnits(rows, procedures, codeBase);
    // A unit is a stretch of code from one file, not the whole file. The inlined header code
    // splits WaveOutThread.cpp into two units with the same name, one before and one after it.
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[0].name, "WaveOutThread.cpp");
    EXPECT_EQ(units[0].codeSize, 0x20u);
    ASSERT_EQ(units[0].rows.size(), 3u); // the repeated address keeps one row
    EXPECT_EQ(units[0].rows[0].procedure, "TWaveOutThread.Execute");
    EXPECT_EQ(units[1].name, "stl_vector.h");
    // The procedure follows from the address and not from the file: 0x180001020 lies between the
    // starts of Execute and Helper, so the header's code belongs to Execute.
    EXPECT_EQ(units[1].rows[0].procedure, "TWaveOutThread.Execute"); // inlined into it
    // The size ends at the end marker, 0x180001040, less the unit's start at 0x180001028. The
    // marker closes the unit but does not open another.
    EXPECT_EQ(units[2].codeSize, 0x18u);

    // Through the encoder and the reader: the table the tool writes resolves as the dumps say.
    TQzCipher cipher;
    // Encoder and reader share this cipher object, since the names in the table are stored in
    // coded form and can only be read with the same key.
    cipher.InitKey("");
    auto debug = EncodeDebugInfo(units, cipher);
    TQzNameCoding coding{6010, &cipher};
    struct Case {
        std::uint64_t address;
        const char* unit;
        const char* procedure;
        int line;
    };
    const Case cases[] = {
        {0x180001009, "WaveOutThread.cpp", "Execute", 11}, {0x180001024, "stl_vector.h", "Execute", 133},
        {0x18000102C, "WaveOutThread.cpp", "Execute", 14}, {0x180001031, "WaveOutThread.cpp", "Helper", 20},
        {0x180001035, "WaveOutThread.cpp", "Stop", 20},    {0x18000103C, "WaveOutThread.cpp", "helper", 21}};
    for (const Case& c : cases) {
        TQzDebugLocation where;
        ASSERT_TRUE(FindDebugLocation(debug.data(), debug.size(), coding, codeBase, c.address, {}, where))
            << std::hex << c.address;
        EXPECT_EQ(where.unitName, c.unit) << std::hex << c.address;
        EXPECT_EQ(where.procedureName, c.procedure) << std::hex << c.address;
        EXPECT_EQ(where.line, c.line) << std::hex << c.address;
    }
}

// A file of the module that bears the name of one of the reporter's own source files is named,
// so that the tool refuses the module; the reporter's own file of that name is not, wherever the
// build keeps the sources.
TEST(QzldataBuild, AFileNamedAsOneOfTheReportersOwnIsRefused)
{
    // A heading gives the path for the rows below it until the next heading, with or without "CU:"
    // in front. The rows themselves show only the bare name, so two files called Clock.cpp can be
    // told apart by these headings alone.
    const char dump[] = R"(
Contents of the .debug_line section:

CU: ../../crashreport/system/Clock.cpp:
File name                            Line number    Starting address    View    Stmt
Clock.cpp                                     21          0x656322d0               x
/usr/include/c++/bits/basic_string.h:
basic_string.h                               233          0x656322e0               x
../../crashreport/system/Clock.cpp:
Clock.cpp                                     22          0x656322f0               x

CU: /work/tree/player/audio/Clock.cpp:
File name                            Line number    Starting address    View    Stmt
Clock.cpp                                     10          0x65633000               x
Clock.cpp                                      -          0x65633010

CU: ./monitor/Folders.cpp:[++]
Folders.cpp                                    5          0x65634000               x
./monitor/Folders.cpp:
Folders.cpp                                    6          0x65634008               x

CU: ../../crashreport/system/Folders.cpp:
Folders.cpp                                   30          0x65635000               x
/work/tree/player/audio/WaveOutThread.cpp:
WaveOutThread.cpp                             40          0x65636000               x
)";
    std::istringstream lines(dump);
    const std::vector<TQzLineRecord> rows = ParseDecodedLines(lines);
    ASSERT_EQ(rows.size(), 9u);
    // The path is taken without the "CU:" in front and the colon behind; for the Folders.cpp
    // heading, the "[++]" mark has to go as well.
    EXPECT_EQ(rows[0].path, "../../crashreport/system/Clock.cpp");
    EXPECT_EQ(rows[1].path, "/usr/include/c++/bits/basic_string.h");
    // This is the end marker of the second Clock.cpp. It carries file and path like the rows
    // before it.
    EXPECT_EQ(rows[4].file, "Clock.cpp");
    EXPECT_EQ(rows[4].path, "/work/tree/player/audio/Clock.cpp");
    // A path is reported once, however many rows it has: Folders.cpp of the monitor has two.
    // WaveOutThread.cpp is not reported, because the reporter has no file of that name.
    EXPECT_EQ(ReporterUnitNamesakes(rows),
              (std::vector<std::string>{"/work/tree/player/audio/Clock.cpp", "./monitor/Folders.cpp"}));

    // The reporter's own files alone, as a module that links the reporter has them.
    std::vector<TQzLineRecord> own;
    // Keeps the reporter's Clock.cpp and Folders.cpp and one unrelated file. The names that caused
    // a refusal above are still there, but now only with the reporter's own paths, so the list
    // must be empty.
    for (const TQzLineRecord& row : rows)
        if (row.path.find("crashreport/") != std::string::npos || row.file == "WaveOutThread.cpp")
            own.push_back(row);
    EXPECT_TRUE(ReporterUnitNamesakes(own).empty());
}

namespace {

// Little-endian bytes of range-list entries.
std::vector<std::uint8_t> RangeBytes(std::initializer_list<std::uint64_t> values, int size)
{
    // The lowest byte goes first, and the size sets how many bytes are kept: 0x1040 with size 4
    // gives 40 10 00 00.
    std::vector<std::uint8_t> bytes;
    for (std::uint64_t v : values)
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return bytes;
}

} // namespace

TEST(QzldataBuild, RangeLists)
{
    using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    // An address with all bits set, in the place of a range's start, says that the next value is a
    // new base address. Its width follows the address size, so lists with 4-byte addresses use
    // 0xFFFFFFFF instead.
    const std::uint64_t all = ~std::uint64_t{0};
    struct Case {
        const char* what;
        std::vector<std::uint8_t> section;
        std::uint64_t offset;
        int size;
        // The unit's base address is added to both ends of a range until the list itself sets
        // another: 0x69000000 with the pair 0x10, 0x20 gives 0x69000010 to 0x69000020.
        std::uint64_t base;
        Ranges expected;
    };
    // A list is a row of start and end pairs closed by a pair of zeros. A new base affects only
    // what follows it, so in the third case the first pair stays at 0x10 and the second moves to
    // 0x6A000010. Offset 16 skips four values of four bytes, the whole first list. A list that
    // cannot be read to its end gives nothing at all, even where its first pair was complete.
    const Case cases[] = {
        {"two parts",
         RangeBytes({0x1000, 0x1040, 0x9000, 0x9010, 0, 0}, 8),
         0,
         8,
         0,
         {{0x1000, 0x1040}, {0x9000, 0x9010}}},
        {"from the unit's base",
         RangeBytes({0x10, 0x20, 0, 0}, 4),
         0,
         4,
         0x69000000,
         {{0x69000010, 0x69000020}}},
        {"a base address entry",
         RangeBytes({0x10, 0x20, 0xFFFFFFFF, 0x6A000000, 0x10, 0x18, 0, 0}, 4),
         0,
         4,
         0,
         {{0x10, 0x20}, {0x6A000010, 0x6A000018}}},
        {"a 64-bit base address entry",
         RangeBytes({all, 0x180000000, 0x30, 0x38, 0, 0}, 8),
         0,
         8,
         0,
         {{0x180000030, 0x180000038}}},
        {"empty ranges are left out", RangeBytes({0x30, 0x30, 0x40, 0x48, 0, 0}, 4), 0, 4, 0, {{0x40, 0x48}}},
        {"at an offset", RangeBytes({0x1, 0x2, 0, 0, 0x50, 0x60, 0, 0}, 4), 16, 4, 0, {{0x50, 0x60}}},
        {"no end of list", RangeBytes({0x10, 0x20, 0x30}, 4), 0, 4, 0, {}},
        {"past the section", RangeBytes({0x10, 0x20, 0, 0}, 4), 64, 4, 0, {}},
        {"an odd address size", RangeBytes({0x10, 0x20, 0, 0}, 4), 0, 3, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRangeList(c.section, c.offset, c.size, c.base), c.expected) << c.what;
}

// A procedure the optimiser split into a hot and a cold part has ranges, not a start address;
// both parts are named after it, also when the cold part follows code of other procedures.
TEST(QzldataBuild, SplitProceduresAreNamedInEachPart)
{
    // The unit's header supplies the DWARF version and the address size needed to read a range
    // list. The compile unit has ranges and a start address of its own, at offset 0, and these
    // must not turn it into a procedure; its start address serves only as the base.
    const char info[] = R"(
  Compilation Unit @ offset 0:
   Length:        0x141f (32-bit)
   Version:       4
   Pointer Size:  8
 <0><b>: Abbrev Number: 1 (DW_TAG_compile_unit)
    <c>   DW_AT_ranges      : 0x0
    <10>   DW_AT_low_pc      : 0
 <1><2d>: Abbrev Number: 5 (DW_TAG_class_type)
    <2e>   DW_AT_name        : TWaveOutThread
 <2><40>: Abbrev Number: 6 (DW_TAG_subprogram)
    <41>   DW_AT_name        : (indirect string, offset: 0x12): Execute
    <45>   DW_AT_declaration : 1
 <2><50>: Abbrev Number: 0
 <1><60>: Abbrev Number: 7 (DW_TAG_subprogram)
    <61>   DW_AT_specification: <0x40>
    <65>   DW_AT_ranges      : 0x30
 <1><80>: Abbrev Number: 8 (DW_TAG_subprogram)
    <81>   DW_AT_name        : Helper
    <85>   DW_AT_low_pc      : 0x180001030
 <2><87>: Abbrev Number: 9 (DW_TAG_formal_parameter)
    <88>   DW_AT_name        : count
 <2><89>: Abbrev Number: 10 (DW_TAG_lexical_block)
    <8a>   DW_AT_low_pc      : 0x180001034
 <2><8e>: Abbrev Number: 0
)";
    // The filler puts the list at offset 0x30, where the procedure's DW_AT_ranges points. A reader
    // that ignored the offset would meet the filler bytes instead of the list.
    std::vector<std::uint8_t> ranges(0x30, 0xEE);
    for (std::uint8_t b : RangeBytes({0x180001000, 0x180001030, 0x180001034, 0x180001040, 0, 0}, 8))
        ranges.push_back(b);
    std::istringstream dump(info);
    auto procedures = ParseSubprograms(dump, ranges);
    // The split method appears once for each of its parts, with Helper between them by address.
    // The class and name come from the declaration in both cases.
    ASSERT_EQ(procedures.size(), 3u);
    EXPECT_EQ(procedures[0].address, 0x180001000u);
    EXPECT_EQ(procedures[0].name, "TWaveOutThread.Execute");
    EXPECT_EQ(procedures[1].name, "Helper");
    EXPECT_EQ(procedures[2].address, 0x180001034u);
    EXPECT_EQ(procedures[2].name, "TWaveOutThread.Execute");

    // Without the section's bytes, or in a DWARF 5 unit (whose lists lie in .debug_rnglists),
    // the split procedure has no known start.
    std::string version5 = info;
    // Exactly the 16 characters of the version field are exchanged, so the rest of the dump stays
    // as it was.
    version5.replace(version5.find("Version:       4"), 16, "Version:       5");
    for (const std::string& text : {std::string(info), version5}) {
        std::istringstream again(text);
        // The two runs fail for different reasons: the unchanged dump is read without section
        // bytes, the version 5 dump with them. In both, Helper is still found, so an unreadable
        // list costs only its own procedure.
        auto known = ParseSubprograms(again, text == info ? std::vector<std::uint8_t>{} : ranges);
        ASSERT_EQ(known.size(), 1u);
        EXPECT_EQ(known[0].name, "Helper");
    }

    // The cold part's rows resolve to it, not to the procedure before it.
    std::istringstream lines(kLines);
    const std::uint64_t codeBase = 0x180001000;
    auto units = BuildUnits(ParseDecodedLines(lines), procedures, codeBase);
    TQzCipher cipher;
    cipher.InitKey("");
    auto debug = EncodeDebugInfo(units, cipher);
    TQzNameCoding coding{6010, &cipher};
    struct Case {
        std::uint64_t address;
        const char* procedure;
        int line;
    };
    // The last address is the one that matters: with a single entry for Execute, the nearest start
    // before 0x18000103C would be Helper's at 0x180001030. The entry for the cold part at
    // 0x180001034 prevents that. Its line comes from the row at 0x180001038.
    const Case cases[] = {
        {0x180001008, "Execute", 11}, {0x180001031, "Helper", 20}, {0x18000103C, "Execute", 21}};
    for (const Case& c : cases) {
        TQzDebugLocation where;
        ASSERT_TRUE(FindDebugLocation(debug.data(), debug.size(), coding, codeBase, c.address, {}, where))
            << std::hex << c.address;
        EXPECT_EQ(where.procedureName, c.procedure) << std::hex << c.address;
        // The part of the name before the dot is given back separately as the class. Helper
        // belongs to none, so its class is empty.
        EXPECT_EQ(where.className, std::string(c.procedure) == "Helper" ? "" : "TWaveOutThread")
            << std::hex << c.address;
        EXPECT_EQ(where.line, c.line) << std::hex << c.address;
    }
}

TEST(QzldataBuild, ImageBase)
{
    // The base is printed in hexadecimal without a prefix, so it has to be read as such; a decimal
    // reading would give 180000000.
    std::istringstream dump("Magic\t\t\t020b\t(PE32+)\nImageBase\t\t0000000180000000\n");
    EXPECT_EQ(ParseImageBase(dump), std::optional<std::uint64_t>(0x180000000));
}

TEST(QzldataBuild, StoredPasswordsAreNamed)
{
    TQuenzelModuleOptions o;
    // A fresh options object holds no passwords, so a module that leaves these fields alone is not
    // refused.
    EXPECT_TRUE(StoredPasswordFields(o).empty());
    o.SMTPPassword = "x";
    o.ZipPassword = "y";
    // The answer gives the names of the fields and not their contents, so it can be shown in a
    // message without revealing a password.
    EXPECT_EQ(StoredPasswordFields(o), (std::vector<std::string>{"SMTPPassword", "ZipPassword"}));
}

TEST(QzldataBuild, ResourceOfAPeFile)
{
    // A minimal PE32 image: headers, one section .rsrc at RVA 0x1000, raw offset 0x200, holding
    // RCDATA "QZLDATA" with the bytes 1 2 3.
    std::vector<std::uint8_t> file(0x400, 0);
    // Both helpers write the lowest byte first, as the PE format stores its numbers.
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        file[at] = v & 0xFF;
        file[at + 1] = v >> 8;
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file[at + i] = (v >> (8 * i)) & 0xFF;
    };
    // The header at the file's start points here to the PE signature, and the later header places
    // are counted from it: 0x86 and 0x94 lie in the file header, and the optional header begins at
    // 0x98.
    put32(0x3C, 0x80);
    put32(0x80, 0x00004550);
    put16(0x86, 1);                // sections
    put16(0x94, 0xE0);             // optional header size
    put16(0x98, 0x10B);            // PE32
    // In a PE32 optional header the data directories begin at byte 96 and take 8 bytes each. The
    // resource directory is the third, hence 16 more.
    put32(0x98 + 96 + 16, 0x1000); // resource directory
    // The section table follows the optional header directly, so its place depends on the size
    // written above: 0x98 + 0xE0 = 0x178.
    std::size_t section = 0x98 + 0xE0;
    std::memcpy(&file[section], ".rsrc", 5);
    // In order: the size in memory, the address in memory, the size in the file and the place in
    // the file. The second and the fourth together turn an RVA into a file offset.
    put32(section + 8, 0x200);
    put32(section + 12, 0x1000);
    put32(section + 16, 0x200);
    put32(section + 20, 0x200);
    const std::size_t root = 0x200;
    // A directory starts with 16 bytes, which end with the number of named entries at 12 and of
    // numbered entries at 14. Its entries of 8 bytes follow. The three levels are type, name and
    // language.
    put16(root + 14, 1);  // one id entry
    put32(root + 16, 10); // RT_RCDATA
    // The top bit says that the entry leads to another directory. The rest is an offset from the
    // root of the resources, not from the file's start.
    put32(root + 20, 0x80000000 | 0x18);
    put16(root + 0x18 + 12, 1); // one named entry
    // Here the top bit marks a name stored as text, at offset 0x100 from the root, instead of a
    // number.
    put32(root + 0x18 + 16, 0x80000000 | 0x100);
    put32(root + 0x18 + 20, 0x80000000 | 0x30);
    put16(root + 0x30 + 14, 1); // one language
    put32(root + 0x30 + 16, 0x409);
    // Without the top bit the entry leads to the data's description and ends the descent.
    put32(root + 0x30 + 20, 0x48);
    // Unlike the offsets above, this is an RVA. The search must map it through the section: 0x1120
    // - 0x1000 + 0x200 = 0x320 in the file, which is root + 0x120.
    put32(root + 0x48, 0x1000 + 0x120); // data RVA
    put32(root + 0x4C, 3);
    // The name is stored as a count of characters followed by 16-bit characters, without a closing
    // zero, so a comparison has to use the count.
    put16(root + 0x100, 7);
    const char* name = "QZLDATA";
    for (int i = 0; i < 7; ++i)
        put16(root + 0x102 + 2 * i, name[i]);
    file[root + 0x120] = 1;
    file[root + 0x121] = 2;
    file[root + 0x122] = 3;
    EXPECT_EQ(FindPeRcData(file, "QZLDATA"), (std::optional<std::vector<std::uint8_t>>({1, 2, 3})));
    // The directory is intact but has no such name, so the answer is an empty optional, not an
    // empty list of bytes.
    EXPECT_EQ(FindPeRcData(file, "OTHER"), std::nullopt);
    // The cut at 0x250 keeps the directories and the data's description but removes the name at
    // 0x300 and the data at 0x320. The section header still claims 0x200 bytes, so the search has
    // to check against the real file size.
    file.resize(0x250); // the directory runs past the file
    EXPECT_EQ(FindPeRcData(file, "QZLDATA"), std::nullopt);
}
