#include "capture/ExportPatch.h"

#include "capture/ImportPatch.h"
#include "capture/ProcessMemory.h"

#include <cstdint>
#include <cstring>

namespace crashreport {

namespace {

// The export address table's entry of `routine`, found through the name table.
DWORD* ExportSlot(HMODULE module, const char* routine)
{
    const IMAGE_NT_HEADERS* nt = NtHeaders(module);
    if (!nt || nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_EXPORT)
        return nullptr;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (directory.VirtualAddress == 0 || directory.Size == 0)
        return nullptr;
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    auto* functions = reinterpret_cast<DWORD*>(base + exports->AddressOfFunctions);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(base + names[i]), routine) != 0)
            continue;
        return ordinals[i] < exports->NumberOfFunctions ? &functions[ordinals[i]] : nullptr;
    }
    return nullptr;
}

} // namespace

void* TExportPatch::Patch(HMODULE module, const char* routine, const void* replacement)
{
    Restore();
    const IMAGE_NT_HEADERS* nt = module ? NtHeaders(module) : nullptr;
    DWORD* slot = nt ? ExportSlot(module, routine) : nullptr;
    if (!slot)
        return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto target = reinterpret_cast<std::uintptr_t>(replacement);
    if (target <= base || target - base >= nt->OptionalHeader.SizeOfImage)
        return nullptr;
    const DWORD oldRva = *slot;
    const auto rva = static_cast<DWORD>(target - base);
    if (!PatchCode(slot, &rva, sizeof rva))
        return nullptr;
    slot_ = slot;
    oldRva_ = oldRva;
    return reinterpret_cast<void*>(base + oldRva);
}

void TExportPatch::Restore()
{
    if (slot_)
        PatchCode(slot_, &oldRva_, sizeof oldRva_);
    slot_ = nullptr;
}

} // namespace crashreport
