// Helpers of the player control's tests: COM on the test's thread, the
// control created as a host creates it, an event sink that records what it
// receives, chunks packed into COM strings, and the fixture of the playback
// tests.
#pragma once

#include "win/support/AudioTestSupport.h"
#include "runtime/ComPtr.h"
#include "text/ComString.h"
#include "win/support/DialogWatcher.h"
#include "graphics/DibSurface.h"
#include "interface/SonveloDispIds.h"
#include "SonveloXControl1_h.h"

#include <windows.h>
#include <ocidl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// COM for the life of a test, on its thread.
class ComApartment {
public:
    ComApartment() { CoInitialize(nullptr); }
    ~ComApartment() { CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// Registers the control library of the test's folder.
HRESULT RegisterControlLibrary();
HRESULT UnregisterControlLibrary();
// Creates the control by its program identifier (the library registered).
// Failures carry the error information's description.
::testing::AssertionResult CreateControlByProgId(ComPtr<ISonvelo>& control);
// The description of the thread's current error information.
std::wstring ErrorDescription();
// What the control library's own exception sink logged so far (its log beside the library).
std::string ControlExceptionLog();

// A sink of ISonveloEvents: the dispatch identifiers it received and the
// threads they arrived on.
class EventSink final : public IDispatch {
public:
    EventSink() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&references_); }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

    // Advises this sink on the control's event connection point.
    HRESULT Connect(IUnknown* control, DWORD* cookie = nullptr);

    std::vector<DISPID> events;
    std::vector<DWORD> threads;
    // Called for each event after it is recorded.
    std::function<void(DISPID)> onEvent;

    std::size_t Count(DISPID id) const;

private:
    LONG references_ = 1;
};

// A COM string whose memory holds bytes (N bytes in N/2 characters).
Bstr ByteString(const std::string& bytes);
Bstr Text(const wchar_t* text);

// The control created as a host creates it, with an event sink connected,
// over an empty capture file; message boxes are recorded and dismissed.
class ControlPlaybackFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegisterControlLibrary(), S_OK);
        RemoveCapture();
        ASSERT_TRUE(CreateControlByProgId(control));
        ASSERT_EQ(sink->Connect(control.Get()), S_OK);
    }
    void TearDown() override
    {
        control = ComPtr<ISonvelo>();
        sink->Release();
    }

    DialogWatcher watcher;
    ComApartment apartment;
    ComPtr<ISonvelo> control;
    EventSink* sink = new EventSink;
};
