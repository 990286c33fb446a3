#pragma once

// Export-table patch: the entry of a routine a module exports is pointed at a
// replacement inside the same module, so that a caller finding the routine
// by name (GetProcAddress) gets the replacement; put back when destroyed.

#include <windows.h>

namespace crashreport {

class TExportPatch {
public:
    TExportPatch() = default;
    ~TExportPatch() { Restore(); }
    TExportPatch(const TExportPatch&) = delete;
    TExportPatch& operator=(const TExportPatch&) = delete;

    // Points `module`'s export `routine` at `replacement` and answers the real
    // routine; null (nothing changed) when the module does not export it by
    // that name or the replacement lies outside the module's image.
    void* Patch(HMODULE module, const char* routine, const void* replacement);
    void Restore();

private:
    DWORD* slot_ = nullptr;
    DWORD oldRva_ = 0;
};

} // namespace crashreport
