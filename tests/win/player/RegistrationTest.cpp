/*
 * Registers the control's DLL by running regsvr32 as a child process, compares what lands in the
 * registry with a table of expected values, then unregisters it and checks that the entries are
 * gone. The steps share the machine's registry and build on each other, so they sit in one test in
 * that order. A second test needs no registration: it loads the DLL by path and calls its class
 * factory export directly.
 */
#include "win/support/Process.h"
#include "win/support/TestFiles.h"

#include <windows.h>
#include <oleauto.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const wchar_t kClsidKey[] = L"CLSID\\{AFC4F470-C482-11D4-9C77-00D0B721F0FC}";
// The control's property page.
const wchar_t kPageKey[] = L"CLSID\\{B915776E-2481-4948-97A5-E24A12DF39F1}";
const GUID kLibrary = {0xAFC4F46B, 0xC482, 0x11D4, {0x9C, 0x77, 0x00, 0xD0, 0xB7, 0x21, 0xF0, 0xFC}};

// A string value under HKEY_CLASSES_ROOT, or nothing when the key or value is missing.
std::optional<std::wstring> ClassesValue(const std::wstring& key, const wchar_t* name = nullptr)
{
    // The size goes in as bytes, 2048 here, not characters. A value too long for the buffer, or of
    // a type other than REG_SZ, also comes back as nothing. A null name reads the key's default
    // value.
    wchar_t data[1024];
    DWORD size = sizeof data;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

// The options are pasted directly before the quoted path, so a non-empty one must bring its own
// trailing space: "/u " gives regsvr32.exe /s /u "...dll". The /s keeps regsvr32 from showing a
// message box that would hold the test until the timeout.
DWORD RunRegsvr32(const std::wstring& options)
{
    ChildProcess regsvr(L"regsvr32.exe /s " + options + L"\"" + ModuleFolder() + L"SonveloXControl1.dll\"");
    return regsvr.Started() ? regsvr.Wait(30000) : 255;
}

TEST(ControlRegistration, WritesAndRemovesTheClassProgIdAndTypeLibraryEntries)
{
    ASSERT_EQ(RunRegsvr32(L""), 0u)
        << "regsvr32's exit code (259: still running after 30 s, 255: not started)";

    const std::wstring dll = ModuleFolder() + L"SonveloXControl1.dll";
    const std::wstring clsid = kClsidKey;
    const auto server = ClassesValue(clsid + L"\\InprocServer32");
    ASSERT_TRUE(server.has_value());
    // Windows paths ignore case, so only this comparison does too. The table below reuses the
    // registered spelling through *server and can compare exactly.
    EXPECT_EQ(_wcsicmp(server->c_str(), dll.c_str()), 0) << *server;
    struct Expected {
        std::wstring key;
        const wchar_t* name;
        std::wstring value;
    } expected[] = {
        {clsid + L"\\InprocServer32", L"ThreadingModel", L"Single"},
        {clsid + L"\\ProgID", nullptr, L"SonveloXControl1.Sonvelo"},
        {L"SonveloXControl1.Sonvelo\\CLSID", nullptr, L"{AFC4F470-C482-11D4-9C77-00D0B721F0FC}"},
        {clsid + L"\\Version", nullptr, L"1.0"},
        {clsid + L"\\Typelib", nullptr, L"{AFC4F46B-C482-11D4-9C77-00D0B721F0FC}"},
        {clsid + L"\\MiscStatus", nullptr, L"0"},
        {clsid + L"\\MiscStatus\\1", nullptr, L"131473"},
        {clsid + L"\\ToolboxBitmap32", nullptr, *server + L",1"},
        {clsid + L"\\Control", nullptr, L""},
        {clsid + L"\\Verb", nullptr, L""},
        {clsid + L"\\Verb\\0", nullptr, L"Properties,0,2"},
        {std::wstring(kPageKey) + L"\\InprocServer32", nullptr, *server},
        {std::wstring(kPageKey) + L"\\InprocServer32", L"ThreadingModel", L"Single"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ClassesValue(e.key, e.name), e.value) << testing::PrintToString(e.key);
    BSTR path = nullptr;
    ASSERT_EQ(QueryPathOfRegTypeLib(kLibrary, 1, 0, 0x0409, &path), S_OK);
    EXPECT_EQ(_wcsicmp(path, dll.c_str()), 0);
    // The query allocates the string and leaves it to the caller to free.
    SysFreeString(path);

    ASSERT_EQ(RunRegsvr32(L"/u "), 0u);
    EXPECT_FALSE(ClassesValue(clsid + L"\\InprocServer32").has_value());
    EXPECT_FALSE(ClassesValue(L"SonveloXControl1.Sonvelo\\CLSID").has_value());
    EXPECT_FALSE(ClassesValue(std::wstring(kPageKey) + L"\\InprocServer32").has_value());
    HKEY key = nullptr;
    // Opening the class key itself shows that the whole key went, not just the subkey read above.
    EXPECT_NE(RegOpenKeyExW(HKEY_CLASSES_ROOT, kClsidKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_NE(QueryPathOfRegTypeLib(kLibrary, 1, 0, 0x0409, &path), S_OK);
}

TEST(ControlLibrary, ServesNoOtherClassAndChecksItsOutPointer)
{
    HMODULE library = LoadLibraryW((ModuleFolder() + L"SonveloXControl1.dll").c_str());
    ASSERT_NE(library, nullptr);
    using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
    auto getClassObject = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject")));
    ASSERT_NE(getClassObject, nullptr);
    // Starts out non-null, pointing at itself, so the null check below proves that the call
    // cleared it.
    void* object = &object;
    EXPECT_EQ(getClassObject(CLSID_NULL, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // The class is unknown here too, so E_POINTER is returned only if the pointer is tested before
    // the class.
    EXPECT_EQ(getClassObject(CLSID_NULL, IID_IClassFactory, nullptr), E_POINTER);
    FreeLibrary(library);
}

} // namespace
