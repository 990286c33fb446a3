// The module registry brought up to date with the modules loaded in the process.
#include "system/Folders.h"
#include "symbols/ModuleRegistry.h"
#include "symbols/ModuleSnapshot.h"

#include "support/WinHandles.h"
#include "support/FlagScope.h"

#include <algorithm>

namespace crashreport {

namespace {

// The process's modules through the process-status library, bound by name; empty when it fails.
std::vector<HMODULE> ModulesByStatusLibrary()
{
    LibraryHandle psapi(LoadLibraryA("psapi.dll"));
    if (!psapi)
        return {};
    using EnumModules = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    auto enumModules = reinterpret_cast<EnumModules>(
        reinterpret_cast<void*>(GetProcAddress(psapi.Get(), "EnumProcessModules")));
    KernelHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, GetCurrentProcessId()));
    DWORD needed = 0;
    if (!enumModules || !process || !enumModules(process.Get(), nullptr, 0, &needed) || needed == 0)
        return {};
    std::vector<HMODULE> modules(needed / sizeof(HMODULE));
    if (!enumModules(process.Get(), modules.data(), static_cast<DWORD>(modules.size() * sizeof(HMODULE)),
                     &needed))
        return {};
    modules.resize(std::min<std::size_t>(modules.size(), needed / sizeof(HMODULE)));
    return modules;
}

// The same from a module snapshot of the process.
std::vector<HMODULE> ModulesBySnapshot()
{
    std::vector<HMODULE> modules;
    for (const MODULEENTRY32W& entry : ModuleSnapshot(0))
        modules.push_back(entry.hModule);
    return modules;
}

} // namespace

void TQzModuleRegistry::RefreshModules()
{
    std::erase_if(modules_, [](const auto& m) {
        char name[MAX_PATH];
        return GetModuleFileNameA(m->Handle, name, MAX_PATH) == 0;
    });
    const TFlagScope enumeration(enumerating_);
    std::vector<HMODULE> loaded = ModulesByStatusLibrary();
    if (loaded.empty())
        loaded = ModulesBySnapshot();
    for (HMODULE module : loaded)
        LookupModule(module);
    std::sort(modules_.begin(), modules_.end(), [](const auto& a, const auto& b) {
        return reinterpret_cast<std::uintptr_t>(a->Handle) < reinterpret_cast<std::uintptr_t>(b->Handle);
    });
}

void TQzModuleRegistry::RemoveChangedModules()
{
    std::erase_if(modules_, [](const auto& m) { return GetModifiedDate(m->Name) != m->LastModified; });
}

} // namespace crashreport
