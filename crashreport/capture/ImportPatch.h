#pragma once

// Import-table patches: the slots of a module's import address table that
// hold a routine of a library are pointed at a replacement, and put back.

#include <windows.h>

#include <string>
#include <vector>

namespace crashreport {

class TImportPatches {
public:
    TImportPatches() = default;
    ~TImportPatches() { RestoreAll(); }
    TImportPatches(const TImportPatches&) = delete;
    TImportPatches& operator=(const TImportPatches&) = delete;

    // Points every slot of `module`'s imports from `library` that holds
    // `oldAddress` at `newAddress`; returns how many were patched (0 when the
    // module has no import directory or does not import it).
    int Patch(HMODULE module, const char* library, const void* oldAddress, const void* newAddress);
    // Imports `routine` of `library` (loaded) into `module` through
    // `replacement`; the real routine's address goes to `real` in any case.
    bool TryHook(HMODULE module, const char* library, const char* routine, const void* replacement,
                 void** real);
    // The same, raising: EProcNull when `library` is not loaded or has no
    // export `routine`; EHookingError ("library.routine") when `module` has
    // no import directory or no slot of it holds the routine. Returns the
    // real routine's address.
    void* Hook(HMODULE module, const char* library, const char* routine, const void* replacement);
    // Puts every patched slot back, the last first.
    void RestoreAll();
    std::size_t Count() const { return patches_.size(); }

private:
    struct TPatch {
        void** slot;
        const void* oldAddress;
        const void* newAddress;
    };
    std::vector<TPatch> patches_;
};

// The import address table slots of `module` for `library` (case ignored).
std::vector<void**> ImportSlots(HMODULE module, const char* library);
// `module`'s NT headers, read with checks; null when they are not a valid image's.
const IMAGE_NT_HEADERS* NtHeaders(HMODULE module);

} // namespace crashreport
