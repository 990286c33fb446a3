#include "symbols/ModuleFacts.h"

#include "base/ListFormatters.h"
#include "symbols/ModuleRegistry.h"
#include "support/WinHandles.h"

#include <cstring>
#include <vector>

namespace crashreport {

TQzVersionFacts ReadVersionFacts(const std::string& fileName)
{
    TQzVersionFacts facts;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName.c_str(), &ignored);
    if (size == 0)
        return facts;
    std::vector<std::uint8_t> data(size);
    if (!GetFileVersionInfoA(fileName.c_str(), 0, size, data.data()))
        return facts;
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    if (VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations),
                       &length) &&
        translations && length >= sizeof(Translation)) {
        char* text = nullptr;
        UINT textLength = 0;
        const std::string query = FileDescriptionQuery(translations->language, translations->codePage);
        if (VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&text), &textLength) &&
            text && textLength > 1)
            facts.description.assign(text, strnlen(text, textLength));
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedLength = 0;
    if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedLength) && fixed &&
        fixedLength >= sizeof(VS_FIXEDFILEINFO))
        facts.version = VersionText(HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                                    HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    return facts;
}

std::string MainModuleVersion()
{
    char name[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, name, MAX_PATH);
    return length ? ReadVersionFacts(std::string(name, length)).version : std::string();
}

std::uint32_t FileSizeOf(const std::string& fileName)
{
    WIN32_FIND_DATAA found;
    if (!FindHandle(FindFirstFileA(fileName.c_str(), &found)))
        return 0;
    return found.nFileSizeLow;
}

TQuenzelModuleType ClassifyModule(HMODULE module)
{
    return ClassifyModuleImage(TQzProcessMemory(), reinterpret_cast<std::uintptr_t>(module));
}

bool ModuleIsLibrary(HMODULE module)
{
    if (std::optional<bool> library =
            ImageIsLibrary(TQzProcessMemory(), reinterpret_cast<std::uintptr_t>(module)))
        return *library;
    HMODULE own = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ModuleIsLibrary), &own);
    return own && own != GetModuleHandleW(nullptr);
}

} // namespace crashreport
