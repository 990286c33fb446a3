// The module registry of the crash reporter (Windows): each loaded module's file facts, its
// reporter data and its exports, and the lookup of code addresses through them.
#pragma once

#include "base/ModuleOptions.h"
#include "symbols/DebugInfo.h"
#include "base/Qzencrypt.h"
#include "symbols/AddressLookup.h"
#include "symbols/LinkerMap.h"
#include "symbols/ModuleKind.h"
#include "symbols/Qzmoduledata.h"
#include "symbols/StackScan.h"
#include "base/ReporterApiEvents.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace crashreport {

// Memory of this process, read only where VirtualQuery finds committed, accessible pages.
class TQzProcessMemory : public IQzMemory {
public:
    bool IsReadable(std::uint64_t address, std::size_t size) const override;
    bool Read(std::uint64_t address, void* buffer, std::size_t size) const override;
};

QzArch ProcessArch();

struct TQuenzelModuleInfo {
    HMODULE Handle = nullptr;
    std::string Name;
    std::string Description;                   // from the file's version information
    std::string Version;                       // the fixed file version; empty for 0.0.0.0 or none
    std::uint32_t Size = 0;                    // of the file; 0 when not found
    double LastModified = 0;                   // last write of the file, local time; 0 when unknown
    TQuenzelModuleType ModuleType = mtUnknown; // mtUnknown in the light records a refresh makes
    TQuenzelFunctionsList Functions;
    TQzModuleData Data; // DataVersion, CompiledDate, DebugInfo
    bool HasData = false;
    std::unique_ptr<TQuenzelModuleOptions> Options;
    std::string Password;
    bool PasswordValid = true;
    TQzCipher Cipher; // keyed with Password
    // The secondary reader of a module without data (its linker map), read on first need.
    std::unique_ptr<IQzDebugSource> DebugSource;
    bool DebugSourceRead = false;
    std::string DebugSourceError; // why there is none
};

// The password of a module's data: the module itself is asked first (through its exported
// password request); when that does not open the data of a module other than `self`, this
// module's own password handlers are asked and the data tried once more. Each question gets
// the password tried so far and the report running (null: none), and answers the one to try.
struct TQzPasswordQuestion {
    using TAsk = std::function<std::string(HMODULE module, const std::string& current,
                                           const QuenzelLogEventRecord* report)>;
    HMODULE self = nullptr;
    TAsk askModule;
    TAsk askHandlers;
    // Fills the view of the report running, if one runs (its texts live while the question
    // is asked); false when none runs.
    std::function<bool(QuenzelLogEventRecord& view)> currentReport;
};

// Asks a module through its exports "QuenzelLog_PasswordRequestEventEx" (with the report) or
// else "QuenzelLog_PasswordRequestEvent"; the current password when it has neither.
std::string AskModuleForPassword(HMODULE module, const std::string& current,
                                 const QuenzelLogEventRecord* report = nullptr);

// The length-prefixed text of a password request (at most 255 characters).
struct TQzPasswordBuffer {
    unsigned char bytes[256] = {};
    explicit TQzPasswordBuffer(const std::string& text);
    std::string Text() const { return std::string(reinterpret_cast<const char*>(bytes + 1), bytes[0]); }
    // The answer, cut to maxLength (and to 255).
    void Put(const std::string& text, int maxLength);
};

class TQzModuleRegistry {
public:
    // The record of a loaded module, made on first need; null for no module. Outside a refresh a light
    // record (kind mtUnknown) is made again in full: exports, kind, debug information, password.
    TQuenzelModuleInfo* LookupModule(HMODULE module);
    // One record per loaded module, sorted by handle: records of unloaded modules dropped, new
    // modules added as light records.
    void RefreshModules();
    // Drops the records whose file was written since they were made.
    void RemoveChangedModules();
    const std::vector<std::unique_ptr<TQuenzelModuleInfo>>& Modules() const { return modules_; }
    // The record of an address: own data (or, without data, the map beside the module), then
    // exports, else module level.
    TQuenzelDebugInfo LookupAddress(std::uint64_t address, bool fullLookup = true);
    // Reporter units are shown at module level unless this is set.
    bool ShowQuenzelLogUnits = false;
    // Where the passwords of modules' data come from; by default each module is asked alone.
    TQzPasswordQuestion PasswordQuestion{nullptr, &AskModuleForPassword, {}, {}};
    // Makes the options object of a module's record; plain options when not set.
    std::function<std::unique_ptr<TQuenzelModuleOptions>(HMODULE module, const std::string& name)>
        MakeOptions;

private:
    const IQzDebugSource* SecondarySource(TQuenzelModuleInfo& module);
    void LoadModuleData(TQuenzelModuleInfo& info);
    void CheckPassword(TQuenzelModuleInfo& info);

    std::vector<std::unique_ptr<TQuenzelModuleInfo>> modules_;
    bool enumerating_ = false; // set while RefreshModules lists the modules
    TQzProcessMemory memory_;
};

// The loaded module that holds an address; null for none.
HMODULE ModuleOf(std::uint64_t address);

// Exported functions of a loaded module, by address.
TQuenzelFunctionsList ReadExports(HMODULE module, const IQzMemory& memory);

// The data of the module's QZLDATA resource; none without one.
bool QzResource(HMODULE module, const std::uint8_t*& data, std::size_t& size);

// The stack of the calling thread from the caller's frame to its top, all levels, callees added.
TQuenzelStackList GetCurrentCallStack(TQzModuleRegistry& registry);
// The same from a first level, with at most a number of levels (-1: no limit) and the levels
// the options show; no callee entries.
TQuenzelStackList GetCallStackByLevels(TQzModuleRegistry& registry, const TQuenzelModuleOptions& options,
                                       int firstLevel, int levels);
// The compile date of a registered module with data, in UTC or local time.
bool GetCompilationDate(TQzModuleRegistry& registry, HMODULE module, bool localTime, double& date);

} // namespace crashreport

// A module carries reporter data (resource QZLDATA with a valid magic, or appended data).
extern "C" BOOL WINAPI IsQuenzelLogModule(HMODULE module);
// The stored version of that data; 0 without.
extern "C" WORD WINAPI GetQuenzelLogModuleVersion(HMODULE module);
