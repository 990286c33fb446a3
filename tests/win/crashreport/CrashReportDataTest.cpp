// The crash reporter's data in the control under Wine: the exports that tell it, address lookup
// through the embedded data against addr2line's rows, exports of Wine's own DLLs, call stacks.
#include "base/Qzconsts.h"
#include "symbols/ModuleRegistry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace crashreport;

namespace {

struct LoadedControl {
    HMODULE module = LoadLibraryW(L"SonveloXControl1.dll");
    ~LoadedControl()
    {
        if (module)
            FreeLibrary(module);
    }
};

} // namespace

TEST(CrashReportData, ControlTellsItsData)
{
    LoadedControl control;
    ASSERT_NE(control.module, nullptr);
    auto isModule = reinterpret_cast<BOOL(WINAPI*)(HMODULE)>(
        reinterpret_cast<void*>(GetProcAddress(control.module, "IsQuenzelLogModule")));
    auto version = reinterpret_cast<WORD(WINAPI*)(HMODULE)>(
        reinterpret_cast<void*>(GetProcAddress(control.module, "GetQuenzelLogModuleVersion")));
    ASSERT_TRUE(isModule && version);
    EXPECT_TRUE(isModule(control.module));
    EXPECT_EQ(version(control.module), QuenzelLogCurrentVersion);
    EXPECT_FALSE(isModule(GetModuleHandleW(nullptr)));
    EXPECT_EQ(version(GetModuleHandleW(nullptr)), 0);

    TQzModuleRegistry registry;
    TQuenzelModuleInfo* info = registry.LookupModule(control.module);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->HasData);
    EXPECT_TRUE(info->PasswordValid);
    TQuenzelModuleOptions shipped;
    shipped.ActivateLog = true;
    EXPECT_EQ(info->Options->SaveToStream(), shipped.SaveToStream());
    double date = 0;
    ASSERT_TRUE(GetCompilationDate(registry, control.module, false, date));
    EXPECT_GT(date, 45000.0); // after 2023
}

TEST(CrashReportData, SampledRowsResolveAsAddr2lineSays)
{
    std::ifstream rows(SONVELO_CONTROL_ROWS);
    ASSERT_TRUE(rows) << SONVELO_CONTROL_ROWS;
    LoadedControl control;
    ASSERT_NE(control.module, nullptr);
    TQzModuleRegistry registry;
    registry.ShowQuenzelLogUnits = true;
    int compared = 0;
    for (std::string line; std::getline(rows, line);) {
        std::istringstream fields(line);
        std::string rvaText, file, lineText, procedure;
        std::getline(fields, rvaText, '\t');
        std::getline(fields, file, '\t');
        std::getline(fields, lineText, '\t');
        std::getline(fields, procedure, '\t');
        std::uint64_t address =
            reinterpret_cast<std::uintptr_t>(control.module) + std::stoull(rvaText, nullptr, 16);
        TQuenzelDebugInfo record = registry.LookupAddress(address);
        EXPECT_EQ(record.detail, ddSourceCode) << line;
        EXPECT_EQ(record.unitName, file.substr(0, 64)) << line;
        EXPECT_EQ(record.line, std::stoi(lineText)) << line;
        if (procedure != "??") { // addr2line named no function there
            // The rows name procedures without leading "_" (the 32-bit addr2line drops one).
            std::string name = record.procedureName;
            name.erase(0, name.find_first_not_of('_'));
            EXPECT_EQ(name.substr(0, procedure.size()), procedure.substr(0, 64)) << line;
        }
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST(CrashReportData, WineDllsResolveThroughExports)
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    auto address = reinterpret_cast<std::uintptr_t>(GetProcAddress(kernel, "CreateFileW"));
    ASSERT_NE(address, 0u);
    TQzModuleRegistry registry;
    TQuenzelDebugInfo record = registry.LookupAddress(address + 1);
    EXPECT_EQ(record.detail, ddProcedure);
    EXPECT_EQ(record.procedureName, "CreateFileW");
    EXPECT_NE(record.moduleName.find("kernel32"), std::string::npos);
}

// An export reaches as far as its routine measures, not up to the next export.
TEST(CrashReportData, ExportsReachTheEndOfTheirRoutine)
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    TQzModuleRegistry registry;
    const TQuenzelModuleInfo* info = registry.LookupModule(kernel);
    ASSERT_NE(info, nullptr);
    const TQuenzelFunctionsList& functions = info->Functions;
    ASSERT_FALSE(functions.empty());
    int measured = 0;
    for (std::size_t i = 0; i + 1 < functions.size() && measured < 5; ++i) {
        const TQuenzelFunctionInfo& f = functions[i];
        if (f.Size < 2 || f.Address + f.Size + 1 >= functions[i + 1].Address)
            continue;
        SCOPED_TRACE(f.Name);
        ++measured;
        EXPECT_EQ(registry.LookupAddress(f.Address + f.Size).procedureName, f.Name) << "its last byte";
        EXPECT_NE(registry.LookupAddress(f.Address + f.Size + 1).procedureName, f.Name)
            << "the gap behind it";
    }
    EXPECT_EQ(measured, 5) << "routines shorter than the way to the next export";
}

namespace {

__attribute__((noinline)) TQuenzelStackList StackHere(TQzModuleRegistry& registry)
{
    return GetCurrentCallStack(registry);
}

} // namespace

TEST(CrashReportData, CurrentCallStackHoldsTheCallers)
{
    TQzModuleRegistry registry;
    TQuenzelStackList stack = StackHere(registry);
    ASSERT_FALSE(stack.empty());
    // The test program carries no data of its own: its frames are at module level, and they are there.
    bool ownModule = false;
    for (const TQuenzelDebugInfo& e : stack)
        ownModule =
            ownModule || e.moduleHandle == reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
    EXPECT_TRUE(ownModule);
    std::vector<std::string> text;
    TQzCallStackTitles titles{"Address", "Module", "Unit", "Class", "Procedure/Method", "Line"};
    CallStackToStrings(stack, titles, text);
    // Wine's own DLLs resolve through exports at procedure level, which the table shows.
    EXPECT_FALSE(text.empty());
}
