#include "control/Registration.h"

#include "control/SonveloPropertyPage.h"
#include "SonveloXControl1_h.h"
#include "support/WinHandles.h"

#include <oleauto.h>

#include <cwchar>
#include <initializer_list>

namespace {

const wchar_t kProgId[] = L"SonveloXControl1.Sonvelo";
const wchar_t kMiscStatus[] = L"131473";

std::wstring GuidText(REFGUID guid)
{
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return text;
}

LONG SetString(HKEY key, const wchar_t* name, const std::wstring& value)
{
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Creates HKEY_CLASSES_ROOT\path and sets its default value and, optionally,
// one named value.
HRESULT WriteKey(const std::wstring& path, const std::wstring& value, const wchar_t* name = nullptr,
                 const std::wstring& named = {})
{
    HKEY created = nullptr;
    LONG result = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &created, nullptr);
    const RegKeyHandle key(created);
    if (result == ERROR_SUCCESS)
        result = SetString(key.Get(), nullptr, value);
    if (result == ERROR_SUCCESS && name)
        result = SetString(key.Get(), name, named);
    return HRESULT_FROM_WIN32(result);
}

HRESULT DeleteTree(const std::wstring& path)
{
    const LONG result = RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str());
    return result == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(result);
}

class TypeLibrary {
public:
    explicit TypeLibrary(const std::wstring& path)
        : result_(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library_))
    {
    }
    ~TypeLibrary()
    {
        if (library_)
            library_->Release();
    }
    TypeLibrary(const TypeLibrary&) = delete;
    TypeLibrary& operator=(const TypeLibrary&) = delete;

    HRESULT Result() const { return result_; }
    ITypeLib* Get() const { return library_; }

private:
    ITypeLib* library_ = nullptr;
    HRESULT result_;
};

} // namespace

HRESULT RegisterControlServer(const std::wstring& modulePath)
{
    const std::wstring clsid = L"CLSID\\" + GuidText(CLSID_Sonvelo);
    const std::wstring page = L"CLSID\\" + GuidText(CLSID_SonveloPropertyPage);
    wchar_t verb[64];
    swprintf(verb, 64, L"%ls,%d,%d", L"Properties", 0, 2);
    wchar_t bitmap[MAX_PATH + 16];
    swprintf(bitmap, MAX_PATH + 16, L"%ls,%d", modulePath.c_str(), 1);

    struct Entry {
        std::wstring path;
        std::wstring value;
        const wchar_t* name;
        std::wstring named;
    };
    const Entry entries[] = {
        {clsid + L"\\InprocServer32", modulePath, L"ThreadingModel", L"Single"},
        {clsid + L"\\ProgID", kProgId, nullptr, {}},
        {std::wstring(kProgId) + L"\\CLSID", GuidText(CLSID_Sonvelo), nullptr, {}},
        {clsid + L"\\Version", L"1.0", nullptr, {}},
        {clsid + L"\\Typelib", GuidText(LIBID_SonveloXControl1), nullptr, {}},
        {clsid + L"\\MiscStatus", L"0", nullptr, {}},
        {clsid + L"\\MiscStatus\\1", kMiscStatus, nullptr, {}},
        {clsid + L"\\ToolboxBitmap32", bitmap, nullptr, {}},
        {clsid + L"\\Control", {}, nullptr, {}},
        {clsid + L"\\Verb", {}, nullptr, {}},
        {clsid + L"\\Verb\\0", verb, nullptr, {}},
        {page, L"Sonvelo Property Page", nullptr, {}},
        {page + L"\\InprocServer32", modulePath, L"ThreadingModel", L"Single"},
    };
    for (const Entry& entry : entries) {
        const HRESULT result = WriteKey(entry.path, entry.value, entry.name, entry.named);
        if (FAILED(result))
            return result;
    }

    TypeLibrary library(modulePath);
    if (FAILED(library.Result()))
        return library.Result();
    std::wstring path = modulePath;
    return RegisterTypeLib(library.Get(), path.data(), nullptr);
}

HRESULT UnregisterControlServer(const std::wstring& modulePath)
{
    for (const std::wstring& path : {L"CLSID\\" + GuidText(CLSID_Sonvelo), std::wstring(kProgId),
                                     L"CLSID\\" + GuidText(CLSID_SonveloPropertyPage)}) {
        const HRESULT result = DeleteTree(path);
        if (FAILED(result))
            return result;
    }

    TypeLibrary library(modulePath);
    if (FAILED(library.Result()))
        return library.Result();
    TLIBATTR* attr = nullptr;
    HRESULT result = library.Get()->GetLibAttr(&attr);
    if (FAILED(result))
        return result;
    // Looked up at run time: older automation libraries lack it.
    using UnRegisterTypeLibFunction = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
    HMODULE automation = GetModuleHandleW(L"oleaut32.dll");
    auto unregister = reinterpret_cast<UnRegisterTypeLibFunction>(
        reinterpret_cast<void*>(GetProcAddress(automation, "UnRegisterTypeLib")));
    result = unregister
                 ? unregister(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind)
                 : E_NOTIMPL;
    library.Get()->ReleaseTLibAttr(attr);
    return result;
}
