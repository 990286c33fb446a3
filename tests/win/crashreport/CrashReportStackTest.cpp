// Call stacks of the crash reporter under Wine: the stack of the wave-output
// thread's fault in the control library's test build, named through its own
// data and Wine's exports; this program's own code (no data of its own)
// named through the linker map beside it; the module's options.
#include "win/crashreport/FaultBuildFixture.h"
#include "symbols/ModuleRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace crashreport;

// Code of this program that only its map names.
struct TMapProbe {
    static int Twice(int value);
};
// Inlined code would have no address range of its own, and the lookup by address would then name
// the caller.
__attribute__((noinline)) int TMapProbe::Twice(int value)
{
    // The thread id is known only at run time, so the call cannot be folded into a constant.
    return value * 2 + static_cast<int>(GetCurrentThreadId() & 1);
}
// Like the class above, this stands outside the unnamed namespace, which would give it internal
// linkage and a different symbol name.
__attribute__((noinline)) int MapProbeFunction(int value)
{
    return TMapProbe::Twice(value) + 1;
}

namespace {

// ---- Names through the map beside a module without data -------------------

TEST(CrashReportMap, CodeOfAModuleWithoutDataIsNamedByTheMapBesideIt)
{
    TQzModuleRegistry registry;
    const auto program = reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    struct Case {
        std::uintptr_t address;
        const char* className;
        const char* procedure;
    };
    // The addresses lie 1 and 3 bytes inside the routines, as those in a call stack do, so the
    // lookup must find the symbol that starts below the address and not an exact match.
    const Case cases[] = {
        {reinterpret_cast<std::uintptr_t>(&MapProbeFunction) + 1, "", "MapProbeFunction"},
        {reinterpret_cast<std::uintptr_t>(&TMapProbe::Twice) + 3, "TMapProbe", "Twice"},
    };
    for (const Case& c : cases) {
        TQuenzelDebugInfo record = registry.LookupAddress(c.address);
        EXPECT_EQ(record.moduleHandle, program);
        EXPECT_EQ(record.detail, ddUnitAndProcedure) << c.procedure;
        EXPECT_EQ(record.unitName, "CrashReportStackTest.cpp") << c.procedure;
        EXPECT_EQ(record.className, c.className);
        EXPECT_EQ(record.procedureName, c.procedure);
        // A map lists symbols and no source lines, so the line stays 0 even though the unit is
        // known.
        EXPECT_EQ(record.line, 0);
    }
    const TQuenzelModuleInfo* info = registry.LookupModule(GetModuleHandleW(nullptr));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->HasData);
    EXPECT_TRUE(info->DebugSource) << info->DebugSourceError;

    // The reporter's own units in this program drop to module level unless they are to be shown.
    const auto own = reinterpret_cast<std::uintptr_t>(&MapUnitName) + 1;
    EXPECT_EQ(registry.LookupAddress(own).detail, ddModule);
    // The same registry answers differently after the switch, so it takes effect at lookup and not
    // only when the module is first read.
    registry.ShowQuenzelLogUnits = true;
    TQuenzelDebugInfo shown = registry.LookupAddress(own);
    EXPECT_EQ(shown.detail, ddUnitAndProcedure);
    EXPECT_EQ(shown.unitName, "LinkerMap.cpp");
    EXPECT_EQ(shown.className, "crashreport") << "a map tells no namespace from a class";
    EXPECT_EQ(shown.procedureName, "MapUnitName");
}

// A routine of the compiler's support library that the control links (a wide division).
#if defined(__i386__)
constexpr const char* kSupportRoutine = "__udivdi3";
#else
// The division is twice the width of a machine word: 64 bits on 32-bit x86, 128 bits here.
constexpr const char* kSupportRoutine = "__udivti3";
#endif

// One registry goes through the sources in turn: the module's own data, then the map for code the
// data leaves out, then the export table for a system DLL with neither.
TEST(CrashReportMap, AModulesOwnDataGoesBeforeItsMapAndWineDllsHaveNeither)
{
    HMODULE control = LoadLibraryW((ModuleFolder() + L"SonveloXControl1.dll").c_str());
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(std::filesystem::exists(ModuleFolder() + L"SonveloXControl1.map"))
        << "the build writes the control's map";
    TQzModuleRegistry registry;
    const auto address = reinterpret_cast<std::uintptr_t>(GetProcAddress(control, "DllGetClassObject")) + 1;
    TQuenzelDebugInfo record = registry.LookupAddress(address);
    EXPECT_EQ(record.detail, ddSourceCode);
    EXPECT_GT(record.line, 0);
    // The pointer is used again after the next lookup, where the same record must show that the
    // map has been read in the meantime.
    const TQuenzelModuleInfo* info = registry.LookupModule(control);
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->DebugSource) << "the map is not read where the module's data answers";

    // Code of the control that its data does not cover (the compiler's support library): the map
    // beside it names it.
    std::uintptr_t mapBase = 0, mapRoutine = 0;
    std::ifstream map(std::filesystem::path(ModuleFolder() + L"SonveloXControl1.map"));
    for (std::string line; std::getline(map, line);) {
        std::istringstream fields(line);
        std::string value, name;
        fields >> value >> name;
        // Only lines that begin with a hexadecimal address can define a symbol; headings and
        // section lines are skipped.
        if (value.rfind("0x", 0) != 0)
            continue;
        if (name == "__image_base__")
            mapBase = static_cast<std::uintptr_t>(std::stoull(value, nullptr, 16));
        else if (name == kSupportRoutine && fields.rdbuf()->in_avail() == 0)
            mapRoutine = static_cast<std::uintptr_t>(std::stoull(value, nullptr, 16));
    }
    // If either symbol is absent its value stays 0, and the address below would be meaningless.
    ASSERT_TRUE(mapBase && mapRoutine);
    // The map holds link-time addresses, so the routine's offset from the link base is added to
    // the real load address. With a base of 0x10000000, a routine at 0x10012340 and the module
    // loaded at 0x6A000000, this gives 0x6A012341, one byte inside.
    const std::uintptr_t support = reinterpret_cast<std::uintptr_t>(control) + (mapRoutine - mapBase) + 1;
    record = registry.LookupAddress(support);
    EXPECT_GE(record.detail, ddProcedure);
    EXPECT_EQ(record.procedureName, kSupportRoutine);
    EXPECT_TRUE(info->DebugSource) << info->DebugSourceError;

    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    record =
        registry.LookupAddress(reinterpret_cast<std::uintptr_t>(GetProcAddress(kernel, "CreateFileW")) + 1);
    EXPECT_EQ(record.detail, ddProcedure);
    EXPECT_EQ(record.procedureName, "CreateFileW");
    info = registry.LookupModule(kernel);
    ASSERT_NE(info, nullptr);
    // A module without a map is still named by its exports, and the reason for the absent source
    // is kept as text.
    EXPECT_NE(info->DebugSourceError.find("no linker map"), std::string::npos) << info->DebugSourceError;
    // The control stays loaded until the lookups in it are over, since their addresses hold only
    // while it is.
    FreeLibrary(control);
}

// ---- The test build's last exception ---------------------------------------

struct TStackLine {
    // One stack entry read back from the text the library exports. The defaults describe an entry
    // of which nothing is known.
    std::uintptr_t address = 0;
    int detail = 0;
    bool exceptionAddress = false;
    std::string module, unit, className, procedure;
    int line = 0;
};

// Adds the exports for the last stack and the options to the fault-build fixture, and turns the
// stack's text back into entries and table rows.
class FaultStack : public FaultBuild {
protected:
    void SetUp() override
    {
        FaultBuild::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this check
        // the exports would be looked up in a library that may not be there.
        if (HasFatalFailure())
            return;
        lastStack_ = Export<TextExport>("SonveloLastExceptionStack");
        options_ = Export<TextExport>("SonveloCurrentOptions");
        ASSERT_TRUE(lastStack_ && options_);
    }

    // The entries and the table of the last exception's stack.
    void LastStack(std::vector<TStackLine>& entries, std::vector<std::string>& table)
    {
        std::istringstream input(Text(lastStack_));
        for (std::string line; std::getline(input, line);) {
            // The tab tells the two kinds of line apart: entries have their fields separated by
            // tabs, and any line without one is a row of the printed table.
            if (line.find('\t') == std::string::npos) {
                table.push_back(line);
                continue;
            }
            std::istringstream fields(line);
            std::vector<std::string> f;
            for (std::string field; std::getline(fields, field, '\t');)
                f.push_back(field);
            f.resize(8);
            TStackLine entry;
            // The address is written in hexadecimal, the level and the line number in decimal.
            entry.address = static_cast<std::uintptr_t>(std::stoull(f[0], nullptr, 16));
            entry.detail = std::stoi(f[1]);
            entry.exceptionAddress = f[2] == "1";
            entry.module = f[3];
            entry.unit = f[4];
            entry.className = f[5];
            entry.procedure = f[6];
            entry.line = f[7].empty() ? 0 : std::stoi(f[7]);
            entries.push_back(entry);
        }
    }

    // The line of the source file that holds the text.
    static int SourceLineOf(const char* file, const std::string& text)
    {
        // A file that cannot be opened yields no lines and ends in 0, as a text that is not found
        // does. Real lines count from 1, so callers can test for 0.
        std::ifstream source(file);
        int number = 0;
        for (std::string line; std::getline(source, line);) {
            ++number;
            if (line.find(text) != std::string::npos)
                return number;
        }
        return 0;
    }

    TextExport lastStack_ = nullptr;
    TextExport options_ = nullptr;
};

// True for an entry that names at least a procedure. A name from an export is enough, a bare
// module is not.
bool SourceLevel(int detail)
{
    return detail >= ddProcedure && detail <= ddSourceCode;
}

TEST_F(FaultStack, TheWaveOutputFaultsStackBeginsAtTheThreadsProcedureAndWineFramesGoThroughExports)
{
    // The expected line is looked up in the source itself, so edits above the fault do not break
    // the test. The quotes are part of the text searched for.
    const int faultLine = SourceLineOf(SONVELO_WAVE_THREAD_SOURCE, "\"WaveThreadNullRead\"");
    ASSERT_GT(faultLine, 0);
    CreateControl();
    arm_("WaveThreadNullRead");
    OpenOwnFormat();
    // The fault happens on another thread, so messages are pumped until its dispatch is recorded;
    // before that there may be no stack to read.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Dispatches().empty(); }, kReportBound));

    std::vector<TStackLine> entries;
    std::vector<std::string> table;
    LastStack(entries, table);
    ASSERT_FALSE(entries.empty());
    // The whole stack as text, printed only when a check fails.
    std::ostringstream all;
    for (const TStackLine& e : entries)
        all << std::hex << e.address << std::dec << " " << e.detail << " " << e.module << " " << e.unit << " "
            << e.className << "." << e.procedure << ":" << e.line << "\n";

    // Entries that name only a module may come first. The first one with a procedure must be the
    // fault itself, with no frames of the reporter above it.
    const TStackLine* first = nullptr;
    for (const TStackLine& e : entries)
        if (!first && SourceLevel(e.detail))
            first = &e;
    ASSERT_TRUE(first) << all.str();
    EXPECT_TRUE(first->exceptionAddress) << all.str();
    EXPECT_EQ(first->detail, ddSourceCode);
    EXPECT_EQ(first->unit, "WaveOutThread.cpp") << all.str();
    EXPECT_EQ(first->className, "TWaveOutThread");
    EXPECT_EQ(first->procedure, "Execute");
    EXPECT_EQ(first->line, faultLine);
    EXPECT_NE(first->module.find("faults"), std::string::npos) << first->module;

    // The thread's start in Wine's own DLLs: named by their exports.
    bool wineExport = false;
    // An entry counts when its level is exactly that of a procedure without a unit, its module is
    // not the control's test build, and it has a name.
    for (const TStackLine& e : entries)
        wineExport = wineExport || (e.detail == ddProcedure && e.module.find("faults") == std::string::npos &&
                                    !e.procedure.empty());
    EXPECT_TRUE(wineExport) << all.str();

    // The table shows the entry with its unit and line, under the module's titles.
    ASSERT_GE(table.size(), 4u);
    EXPECT_NE(table[1].find("|Address |"), std::string::npos) << table[1];
    bool shown = false;
    for (const std::string& row : table)
        shown = shown || (row.find("WaveOutThread.cpp") != std::string::npos &&
                          row.find(std::to_string(faultLine) + "[") != std::string::npos);
    EXPECT_TRUE(shown);
}

TEST_F(FaultStack, TheModulesOptionsAreItsDataAndAnAssertionWithoutTheReporter)
{
    EXPECT_EQ(Text(options_), "ActivateLog=1");
    // From here until the restart at the end, the options export answers with the assertion's
    // message instead of options, and the stack export with empty text.
    Export<void (*)()>("SonveloStopCrashReporter")();
    const std::string message = Text(options_);
    EXPECT_NE(
        message.find("Cannot use 'CurrentQuenzelLogOptions' function in module \"SonveloXControl1.dll\""),
        std::string::npos)
        << message;
    EXPECT_NE(message.find("(QzReport, line 15180)"), std::string::npos) << message;
    EXPECT_EQ(Text(lastStack_), "") << "no stack without the reporter";
    // Started again so that the library is left with its reporter running, as it was found.
    Export<void (*)()>("SonveloStartCrashReporter")();
}

} // namespace
