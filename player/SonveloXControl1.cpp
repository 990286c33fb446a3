// Entry points of the in-process COM server.
#include <windows.h>
#include <olectl.h>

// The control's class factory and registration are not part of this build:
// the entry points answer honestly that there is nothing to serve or register.

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return S_OK;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID, REFIID, void** object)
{
    if (object)
        *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT WINAPI DllRegisterServer()
{
    return SELFREG_E_CLASS;
}

extern "C" HRESULT WINAPI DllUnregisterServer()
{
    return SELFREG_E_CLASS;
}
