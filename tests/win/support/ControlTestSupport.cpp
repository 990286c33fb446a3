/*
 * Drives the control through COM as a host would and records the events it fires. The library has
 * to be registered before CreateControlByProgId can find the class, and the calling thread needs
 * COM initialised. EventSink::Connect then hooks the sink to the control's connection point, after
 * which each event reaches Invoke, which stores it and passes it on to onEvent.
 */
#include "win/support/ControlTestSupport.h"

#include "win/support/TestFiles.h"

#include <algorithm>

namespace {

// Calls a registration entry of the control library of the test's folder.
HRESULT CallControlLibrary(const char* entry)
{
    HMODULE library = LoadLibraryW((ModuleFolder() + L"SonveloXControl1.dll").c_str());
    if (!library)
        return HRESULT_FROM_WIN32(GetLastError());
    using Register = HRESULT(WINAPI*)();
    // A missing export leaves call null and gives E_FAIL; the step through void* avoids the
    // compiler's warning about casting between unlike function types.
    auto call = reinterpret_cast<Register>(reinterpret_cast<void*>(GetProcAddress(library, entry)));
    const HRESULT result = call ? call() : E_FAIL;
    FreeLibrary(library);
    return result;
}

} // namespace

HRESULT RegisterControlLibrary()
{
    return CallControlLibrary("DllRegisterServer");
}

HRESULT UnregisterControlLibrary()
{
    return CallControlLibrary("DllUnregisterServer");
}

::testing::AssertionResult CreateControlByProgId(ComPtr<ISonvelo>& control)
{
    CLSID clsid{};
    HRESULT result = CLSIDFromProgID(L"SonveloXControl1.Sonvelo", &clsid);
    if (FAILED(result))
        return ::testing::AssertionFailure() << "no class for the program identifier: " << std::hex << result;
    result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISonvelo,
                              reinterpret_cast<void**>(control.Put()));
    if (FAILED(result))
        return ::testing::AssertionFailure() << "creation failed: " << std::hex << result << " "
                                             << testing::PrintToString(ErrorDescription());
    return ::testing::AssertionSuccess();
}

// GetErrorInfo also clears the thread's error object, so a second call without a new error returns
// an empty string.
std::wstring ErrorDescription()
{
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    info->GetDescription(&description);
    std::wstring text = description ? description : L"";
    SysFreeString(description);
    info->Release();
    return text;
}

STDMETHODIMP EventSink::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // The event interface is a dispatch interface, with the same function table as IDispatch, so
    // one pointer serves all three identifiers.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_ISonveloEvents) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// The count starts at 1 for whoever made the sink with new, who must give that reference up
// through Release and not with delete. It is copied to a local because the member is gone after
// the deletion.
STDMETHODIMP_(ULONG) EventSink::Release()
{
    const ULONG count = InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    return count;
}

STDMETHODIMP EventSink::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

// Entries of events and threads with the same index belong together. The event's arguments are not
// kept, and onEvent runs on the calling thread before the caller gets its result.
STDMETHODIMP EventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    events.push_back(id);
    threads.push_back(GetCurrentThreadId());
    if (onEvent)
        onEvent(id);
    return S_OK;
}

HRESULT EventSink::Connect(IUnknown* control, DWORD* cookie)
{
    ComPtr<IConnectionPointContainer> container;
    HRESULT result =
        control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put()));
    if (FAILED(result))
        return result;
    ComPtr<IConnectionPoint> point;
    result = container->FindConnectionPoint(DIID_ISonveloEvents, point.Put());
    if (FAILED(result))
        return result;
    DWORD ignored = 0;
    // Advise needs somewhere to write the cookie, even for a caller who passes none and so cannot
    // disconnect by it later.
    return point->Advise(static_cast<IDispatch*>(this), cookie ? cookie : &ignored);
}

std::size_t EventSink::Count(DISPID id) const
{
    return static_cast<std::size_t>(std::count(events.begin(), events.end(), id));
}

Bstr ByteString(const std::string& bytes)
{
    // The length is passed along, so zero bytes inside the data do not end it, whereas Text stops
    // at the first null character.
    return PackBytes(bytes.data(), bytes.size());
}

Bstr Text(const wchar_t* text)
{
    return Bstr(SysAllocString(text));
}

std::string ControlExceptionLog()
{
    return ReadWholeFile(ModuleFolder() + L"SonveloXControl1.log");
}
