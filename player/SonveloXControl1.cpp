// Entry points of the in-process COM server.
#include "Registration.h"

#include <windows.h>

namespace {

HMODULE g_module = nullptr;

std::wstring ModulePath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH);
    return std::wstring(path, length);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

// The control's class factory is not part of this build: no class is served.
extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return S_OK;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID, REFIID, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT WINAPI DllRegisterServer()
{
    return RegisterControlServer(ModulePath());
}

extern "C" HRESULT WINAPI DllUnregisterServer()
{
    return UnregisterControlServer(ModulePath());
}
