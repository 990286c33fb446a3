// Export names, the export search, the reporter's own units, the qualified name and the
// formatters of the module and process lists.
#include "base/ListFormatters.h"
#include "symbols/AddressLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace crashreport;

TEST(QzExportNames, EveryForm)
{
    struct Case {
        const char* name;
        TQuenzelDebugDetail detail;
        const char* unit;
        const char* cls;
        const char* procedure;
    };
    const Case cases[] = {
        {"@Unit1@TForm1@Button1Click$qqrp14System@TObject", ddUnitAndProcedure, "Unit1.pas", "TForm1",
         "Button1Click"},
        {"Unit1.TForm1.Button1Click", ddUnitAndProcedure, "Unit1.pas", "TForm1", "Button1Click"},
        {"Unit1.Run@8", ddUnitAndProcedure, "Unit1.pas", "", "Run"},
        {"@Unit1@@Init$qqrv", ddUnitAndProcedure, "Unit1.pas", "", "_Init"},
        {"@NoDollar", ddModule, "", "", ""},
        {"A.B.C.D", ddModule, "", "", ""},
        {"MyFunction", ddProcedure, "", "", "MyFunction"},
        {"@$xp$Thing", ddProcedure, "", "", "_$xp$Thing"},
        {"?Hidden@@YAXXZ", ddModule, "", "", ""},
        {"_ZN6player14TWaveOutThread7ExecuteEv", ddProcedure, "", "TWaveOutThread", "Execute"},
        {"__ZN6player14TWaveOutThread7ExecuteEv", ddProcedure, "", "TWaveOutThread", "Execute"},
        {"_Z8PlayToneiSt6vectorIiSaIiEE", ddProcedure, "", "", "PlayTone"},
        {"_ZN6player4NameB5cxx11Ev", ddProcedure, "", "player", "Name"},
        {"_ZN12_GLOBAL__N_14Wave4fillEv", ddProcedure, "", "Wave", "fill"},
        {"DllRegisterServer", ddProcedure, "", "", "DllRegisterServer"},
    };
    for (const Case& c : cases) {
        TQuenzelDebugInfo r;
        r.detail = ddModule;
        ParseExportName(c.name, r);
        EXPECT_EQ(r.detail, c.detail) << c.name;
        EXPECT_EQ(r.unitName, c.unit) << c.name;
        EXPECT_EQ(r.className, c.cls) << c.name;
        EXPECT_EQ(r.procedureName, c.procedure) << c.name;
    }
}

TEST(QzExportNames, SearchByHalving)
{
    TQuenzelFunctionsList list = {
        {"a", 0x1000, 0x10}, {"b", 0x1010, 0x20}, {"c", 0x2000, 0}, {"d", 0x3000, 5}};
    struct Case {
        std::uint64_t address;
        int index;
    };
    const Case cases[] = {{0xFFF, -1},  {0x1000, 0}, {0x1010, 0},  {0x1011, 1}, {0x1030, 1},
                          {0x1031, -1}, {0x2000, 2}, {0x2001, -1}, {0x3005, 3}, {0x3006, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(FindExport(list, c.address), c.index) << std::hex << c.address;
    EXPECT_EQ(FindExport({}, 0x1000), -1);
}

// The reporter's units are known by their paths; its data carries units by file name only.
TEST(QzReporterUnits, AreTheSourceFilesOfTheReporterByTheirPaths)
{
    const std::filesystem::path root = std::filesystem::path(SONVELO_CRASHREPORT_DIR).parent_path();
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SONVELO_CRASHREPORT_DIR)) {
        // The data tool is no part of the reporter.
        if (entry.path().extension() != ".cpp" || entry.path().parent_path().filename() == "tool")
            continue;
        ++count;
        const std::string relative = entry.path().lexically_relative(root).generic_string();
        std::string backslashed = relative;
        std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
        EXPECT_TRUE(IsReporterUnit(entry.path().filename().string())) << relative;
        for (const std::string& path :
             {relative, "../../" + relative, "/work/tree/" + relative, "C:\\tree\\" + backslashed})
            EXPECT_TRUE(IsReporterUnitPath(path)) << path;
    }
    EXPECT_GT(count, 5);
    // Not the reporter's: another file, one of the same name elsewhere, a path that only ends alike.
    EXPECT_FALSE(IsReporterUnit("WaveOutThread.cpp"));
    for (const char* path : {"player/audio/WaveOutThread.cpp", "player/system/Clock.cpp", "system/Clock.cpp",
                             "../../mycrashreport/system/Clock.cpp", "Clock.cpp"})
        EXPECT_FALSE(IsReporterUnitPath(path)) << path;
    ASSERT_TRUE(IsReporterUnitPath("crashreport/system/Clock.cpp"));

    TQuenzelDebugInfo r;
    r.detail = ddSourceCode;
    r.unitName = "StackScan.cpp";
    r.procedureName = "RawStackWalk";
    r.line = 10;
    ReduceReporterUnit(r, true);
    EXPECT_EQ(r.detail, ddSourceCode);
    ReduceReporterUnit(r, false);
    EXPECT_EQ(r.detail, ddModule);
    EXPECT_EQ(r.procedureName, "");
    EXPECT_EQ(r.line, 0);
}

TEST(QzInspect, QualifiedNameAndShownLevels)
{
    TQuenzelDebugInfo r;
    r.unitName = "Main.cpp";
    r.procedureName = "Run";
    EXPECT_EQ(QualifiedName(r), "Main.Run");
    r.className = "TApp";
    EXPECT_EQ(QualifiedName(r), "Main.TApp.Run");
    EXPECT_EQ(ShownDebugDetails(TCallStackOptions(15)).bits,
              (1u << ddSourceCode) | (1u << ddProcedure) | (1u << ddUnitAndProcedure));
    EXPECT_EQ(ShownDebugDetails(TCallStackOptions(0)).bits, 1u << ddSourceCode);
}

TEST(QzListTexts, Formatters)
{
    EXPECT_EQ(PathText("D:\\Windows\\system32\\x.dll"), "D:\\Windows\\system32");
    EXPECT_EQ(PathText("D:\\x.dll"), "D:\\");
    EXPECT_EQ(PathText("\\??\\C:\\w\\a.exe"), "C:\\w");
    EXPECT_EQ(SizeText(1536), "2 Kb");
    EXPECT_EQ(SizeText(2560), "2 Kb");
    EXPECT_EQ(SizeText(2561), "3 Kb");
    EXPECT_EQ(SizeText(0), "");
    EXPECT_EQ(ShortVersion("5.1.2600.0"), "5.1.x");
    EXPECT_EQ(ShortVersion("5.1"), "5.1");
    EXPECT_EQ(ThreadCountText(0), "??");
    EXPECT_EQ(ThreadCountText(12), "12");
    struct Case {
        int base;
        const char* text;
    };
    const Case cases[] = {{8, "Normal"}, {13, "High"},        {24, "Real-Time"},
                          {4, "Low"},    {6, "Below-Normal"}, {10, "Above-Normal"},
                          {0, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(PriorityText(PriorityClassFromBase(c.base)), c.text) << c.base;
    EXPECT_EQ(VersionText(0, 0, 0, 0), "");
    EXPECT_EQ(VersionText(1, 2, 3, 4), "1.2.3.4");
}
