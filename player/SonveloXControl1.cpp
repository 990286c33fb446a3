// Entry points of the in-process COM server.
#include "control/ClassFactory.h"
#include "com/ControlExceptionSink.h"
#include "crashreport/CrashReporter.h"
#include "faults/FaultSwitches.h"
#include "control/Registration.h"
#include "com/ServerModule.h"
#include "control/SonveloPropertyPage.h"
#include "SonveloXControl1_h.h"

#include <windows.h>

namespace {

std::wstring ModulePath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(ServerModuleHandle(), path, MAX_PATH);
    return std::wstring(path, length);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        StartControlExceptionHandling(instance);
        SetServerModuleHandle(instance);
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        crashreport::StopCrashReporter(reserved != nullptr);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllCanUnloadNow()
{
    return ServerModuleInUse() ? S_FALSE : S_OK;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    ApplyFaultEnvironment();
    if (clsid == CLSID_Sonvelo)
        return TClassFactory::Control().QueryInterface(iid, object);
    if (clsid == CLSID_SonveloPropertyPage)
        return TClassFactory::PropertyPage().QueryInterface(iid, object);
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
