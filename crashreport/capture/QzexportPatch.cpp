#include "QzexportPatch.h"

#include <cstdint>
#include <cstring>

namespace crashreport {

namespace {

const IMAGE_NT_HEADERS* NtHeaders(HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->Signature == IMAGE_NT_SIGNATURE ? nt : nullptr;
}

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

bool WriteSlot(DWORD* slot, DWORD rva)
{
    DWORD oldProtection = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &oldProtection))
        return false;
    *slot = rva;
    VirtualProtect(slot, sizeof *slot, oldProtection, &oldProtection);
    return true;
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
    if (!WriteSlot(slot, static_cast<DWORD>(target - base)))
        return nullptr;
    slot_ = slot;
    oldRva_ = oldRva;
    return reinterpret_cast<void*>(base + oldRva);
}

void TExportPatch::Restore()
{
    if (slot_)
        WriteSlot(slot_, oldRva_);
    slot_ = nullptr;
}

} // namespace crashreport
