#include "capture/ImportPatch.h"

#include "capture/CodeSplice.h"
#include "capture/ProcessMemory.h"

namespace crashreport {

const IMAGE_NT_HEADERS* NtHeaders(HMODULE module)
{
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (!IsValidBlockAddr(dos, sizeof *dos) || dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew == 0)
        return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (!IsValidBlockAddr(nt, sizeof *nt) || nt->Signature != IMAGE_NT_SIGNATURE)
        return nullptr;
    return nt;
}

std::vector<void**> ImportSlots(HMODULE module, const char* library)
{
    std::vector<void**> slots;
    const IMAGE_NT_HEADERS* nt = module ? NtHeaders(module) : nullptr;
    if (!nt)
        return slots;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0 || directory.Size == 0)
        return slots;
    auto* base = reinterpret_cast<BYTE*>(module);
    for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + descriptor->Name), library) != 0)
            continue;
        for (auto** slot = reinterpret_cast<void**>(base + descriptor->FirstThunk); *slot; ++slot)
            slots.push_back(slot);
    }
    return slots;
}

int TImportPatches::Patch(HMODULE module, const char* library, const void* oldAddress, const void* newAddress)
{
    if (!oldAddress)
        return 0;
    int patched = 0;
    for (void** slot : ImportSlots(module, library)) {
        if (*slot != oldAddress)
            continue;
        if (PatchCode(slot, &newAddress, sizeof newAddress)) {
            patches_.push_back({slot, oldAddress, newAddress});
            ++patched;
        }
    }
    return patched;
}

bool TImportPatches::TryHook(HMODULE module, const char* library, const char* routine,
                             const void* replacement, void** real)
{
    HMODULE loaded = GetModuleHandleA(library);
    void* address = loaded ? reinterpret_cast<void*>(GetProcAddress(loaded, routine)) : nullptr;
    if (real)
        *real = address;
    return address && Patch(module, library, address, replacement) > 0;
}

void* TImportPatches::Hook(HMODULE module, const char* library, const char* routine, const void* replacement)
{
    const std::string name = std::string(library) + "." + routine;
    void* real = nullptr;
    if (TryHook(module, library, routine, replacement, &real))
        return real;
    if (!real)
        throw EProcNull(name);
    throw EHookingError(name);
}

void TImportPatches::RestoreAll()
{
    while (!patches_.empty()) {
        const TPatch& patch = patches_.back();
        if (*patch.slot == patch.newAddress)
            PatchCode(patch.slot, &patch.oldAddress, sizeof patch.oldAddress);
        patches_.pop_back();
    }
}

} // namespace crashreport
