// The player control's COM surface: class factory and module lifetime,
// dispatch through the type library, error information, connection points,
// property-change notification, [out] values, the play types' output
// objects, the control's window without a container and what its window
// properties do to it.
#include "win/support/AudioTestSupport.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "runtime/ExceptionSink.h"
#include "win/support/TestFiles.h"

#include <mmsystem.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

using GetClassObjectFunction = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT(WINAPI*)();

template <class Function>
Function Export(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A property sink that refuses or accepts every change and records what it heard.
class PropertySink final : public IPropertyNotifySink {
public:
    explicit PropertySink(bool refuse) : refuse_(refuse) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IPropertyNotifySink) {
            *object = static_cast<IPropertyNotifySink*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; } // lives on the test's stack
    STDMETHODIMP OnChanged(DISPID id) override
    {
        changed.push_back(id);
        return S_OK;
    }
    STDMETHODIMP OnRequestEdit(DISPID id) override
    {
        requested.push_back(id);
        return refuse_ ? S_FALSE : S_OK;
    }
    std::vector<DISPID> changed, requested;

private:
    bool refuse_;
    ULONG references_ = 1;
};

class ControlObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegisterControlLibrary(), S_OK);
        ASSERT_TRUE(CreateControlByProgId(control));
    }
    void TearDown() override
    {
        control = ComPtr<ISonvelo>();
        sink->Release();
    }

    ComPtr<IConnectionPoint> Point(const IID& iid)
    {
        ComPtr<IConnectionPointContainer> container;
        control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put()));
        ComPtr<IConnectionPoint> point;
        if (container)
            container->FindConnectionPoint(iid, point.Put());
        return point;
    }

    DialogWatcher watcher;
    ComApartment apartment;
    ComPtr<ISonvelo> control;
    EventSink* sink = new EventSink;
};

TEST(ControlLibrary, FactoryServesTheControlAndTheLibraryStaysWhileAnythingLives)
{
    ComApartment apartment;
    HMODULE library = LoadLibraryW((ModuleFolder() + L"SonveloXControl1.dll").c_str());
    ASSERT_NE(library, nullptr);
    const auto getClassObject = Export<GetClassObjectFunction>(library, "DllGetClassObject");
    const auto canUnloadNow = Export<CanUnloadNowFunction>(library, "DllCanUnloadNow");
    ASSERT_TRUE(getClassObject && canUnloadNow);
    EXPECT_EQ(canUnloadNow(), S_OK);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_Sonvelo, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    ComPtr<IUnknown> outer(factory);
    ISonvelo* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_ISonvelo, reinterpret_cast<void**>(&object)),
              CLASS_E_NOAGGREGATION);
    outer = ComPtr<IUnknown>();
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISonvelo, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    factory->Release();
    object->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "locked";
    factory->LockServer(FALSE);
    EXPECT_EQ(canUnloadNow(), S_OK);

    ComPtr<IUnknown> withObject;
    ASSERT_EQ(getClassObject(CLSID_Sonvelo, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(withObject.Put())),
              S_OK);
    factory->Release();
    EXPECT_EQ(canUnloadNow(), S_FALSE) << "a control lives";
    withObject = ComPtr<IUnknown>();
    EXPECT_EQ(canUnloadNow(), S_OK);
    FreeLibrary(library);
}

TEST_F(ControlObject, DispatchReachesMembersByTheirIdentifiers)
{
    struct Name {
        const wchar_t* name;
        DISPID id;
    } names[] = {
        {L"Play", SV_DISPID_PLAY},
        {L"NumberPlayDevices", SV_DISPID_NUMBERPLAYDEVICES},
        {L"QueueBuffer", SV_DISPID_QUEUEBUFFER},
        {L"BufferFree", SV_DISPID_BUFFERFREE},
        {L"Caption", SV_DISPID_CAPTION},
        {L"AboutBox", SV_DISPID_ABOUTBOX},
        {L"DataSize", SV_DISPID_DATASIZE},
    };
    for (const Name& n : names) {
        LPOLESTR name = const_cast<LPOLESTR>(n.name);
        DISPID id = 0;
        EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK) << testing::PrintToString(n.name);
        EXPECT_EQ(id, n.id) << testing::PrintToString(n.name);
    }

    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_I4;
    V_I4(&value) = svTalvoricMultipleBuffer;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&value, &named, 1, 1};
    ASSERT_EQ(control->Invoke(SV_DISPID_PLAYTYPE, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr,
                              nullptr),
              S_OK);

    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(control->Invoke(SV_DISPID_BUFFERSIZE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result,
                              nullptr, nullptr),
              S_OK);
    EXPECT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), 15808) << "a wave output of 15808-byte buffers";
    VariantClear(&result);
    ASSERT_EQ(control->Invoke(SV_DISPID_PLAYTYPE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                              nullptr),
              S_OK);
    EXPECT_EQ(V_I4(&result), svTalvoricMultipleBuffer);
}

// Counts what reaches the host's own exception sink.
class HostSink : public IExceptionSink {
public:
    void ExceptionAtBoundary(TBoundary) noexcept override { ++reports; }
    std::atomic<int> reports{0};
};

TEST_F(ControlObject, AFailingMemberGoesToTheControlsReporterNotTheHosts)
{
    HostSink host;
    TExceptionSinkScope installed(host);
    const std::size_t before = ControlExceptionLog().size();
    ASSERT_EQ(control->put_Font(nullptr), DISP_E_EXCEPTION);
    EXPECT_EQ(host.reports, 0) << "the control's exception reached the host's sink";
    // The control's crash reporter deals with it: the control's plain log stays as it was.
    EXPECT_EQ(ControlExceptionLog().size(), before) << ControlExceptionLog().substr(before);
}

TEST_F(ControlObject, FailingMemberReturnsTheExceptionsMessageBothWays)
{
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(control->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.Put())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISonvelo), S_OK);

    ASSERT_EQ(control->put_Font(nullptr), DISP_E_EXCEPTION);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR source = nullptr, description = nullptr;
    GUID guid{};
    info->GetSource(&source);
    info->GetDescription(&description);
    info->GetGUID(&guid);
    EXPECT_STREQ(source, L"SonveloXControl1.Sonvelo");
    EXPECT_STREQ(description, L"[SafeCall Exception]: Invalid font");
    EXPECT_EQ(guid, IID_ISonvelo);
    SysFreeString(source);
    SysFreeString(description);
    info->Release();

    VARIANT font;
    VariantInit(&font);
    V_VT(&font) = VT_DISPATCH;
    V_DISPATCH(&font) = nullptr;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put = {&font, &named, 1, 1};
    EXCEPINFO exception{};
    EXPECT_EQ(control->Invoke(SV_DISPID_FONT, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, &exception,
                              nullptr),
              DISP_E_EXCEPTION);
    EXPECT_STREQ(exception.bstrDescription, L"[SafeCall Exception]: Invalid font");
    EXPECT_STREQ(exception.bstrSource, L"SonveloXControl1.Sonvelo");
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
}

TEST_F(ControlObject, EventPointTakesFiveSinksAndThePropertyPointAnyNumber)
{
    const ComPtr<IConnectionPoint> events = Point(DIID_ISonveloEvents);
    ASSERT_TRUE(events);
    std::vector<DWORD> cookies(5);
    for (DWORD& cookie : cookies)
        ASSERT_EQ(events->Advise(static_cast<IDispatch*>(sink), &cookie), S_OK);
    DWORD sixth = 1;
    EXPECT_EQ(events->Advise(static_cast<IDispatch*>(sink), &sixth), CONNECT_E_ADVISELIMIT);
    EXPECT_EQ(sixth, 0u);

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(events->EnumConnections(connections.Put()), S_OK);
    CONNECTDATA data[6] = {};
    ULONG fetched = 0;
    EXPECT_EQ(connections->Next(6, data, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 5u);
    for (ULONG i = 0; i < fetched; ++i)
        data[i].pUnk->Release();

    EXPECT_EQ(events->Unadvise(cookies[2]), S_OK);
    EXPECT_EQ(events->Unadvise(cookies[2]), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(events->Advise(static_cast<IDispatch*>(sink), &sixth), S_OK) << "a place came free";

    const ComPtr<IConnectionPoint> properties = Point(IID_IPropertyNotifySink);
    ASSERT_TRUE(properties);
    PropertySink accepting(false);
    std::vector<DWORD> propertyCookies(12);
    for (std::size_t i = 0; i < propertyCookies.size(); ++i)
        EXPECT_EQ(properties->Advise(&accepting, &propertyCookies[i]), S_OK) << i;
    EXPECT_EQ(Point(IID_IDispatch).Get(), nullptr);
    // The sink lives on this stack: the control must not keep it.
    for (DWORD cookie : propertyCookies)
        properties->Unadvise(cookie);
}

TEST_F(ControlObject, PropertySinkCanRefuseAChange)
{
    const ComPtr<IConnectionPoint> properties = Point(IID_IPropertyNotifySink);
    ASSERT_TRUE(properties);
    PropertySink refusing(true);
    DWORD cookie = 0;
    ASSERT_EQ(properties->Advise(&refusing, &cookie), S_OK);
    const Bstr caption = Text(L"Player");
    EXPECT_EQ(control->put_Caption(caption.get()), S_FALSE);
    BSTR now = nullptr;
    ASSERT_EQ(control->get_Caption(&now), S_OK);
    EXPECT_STREQ(now ? now : L"", L"");
    SysFreeString(now);
    EXPECT_EQ(refusing.requested, std::vector<DISPID>{SV_DISPID_CAPTION});
    EXPECT_TRUE(refusing.changed.empty());

    ASSERT_EQ(properties->Unadvise(cookie), S_OK);
    PropertySink accepting(false);
    ASSERT_EQ(properties->Advise(&accepting, &cookie), S_OK);
    EXPECT_EQ(control->put_Caption(caption.get()), S_OK);
    EXPECT_EQ(control->put_Enabled(VARIANT_FALSE), S_OK);
    ASSERT_EQ(control->get_Caption(&now), S_OK);
    EXPECT_STREQ(now, L"Player");
    SysFreeString(now);
    VARIANT_BOOL enabled = VARIANT_TRUE;
    EXPECT_EQ(control->get_Enabled(&enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_FALSE);
    EXPECT_EQ(accepting.changed, (std::vector<DISPID>{SV_DISPID_CAPTION, SV_DISPID_ENABLED}));
    properties->Unadvise(cookie);
}

TEST_F(ControlObject, FontTravelsAsAnOleFontObject)
{
    FONTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.lpstrName = const_cast<LPOLESTR>(L"Courier New");
    description.cySize.int64 = 12 * 10000;
    description.sWeight = FW_BOLD;
    ComPtr<IFontDisp> font;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(font.Put())), S_OK);
    ASSERT_EQ(control->put_Font(font.Get()), S_OK);

    ComPtr<IFontDisp> current;
    ASSERT_EQ(control->get_Font(current.Put()), S_OK);
    ASSERT_TRUE(current);
    EXPECT_NE(current.Get(), font.Get()) << "a new font object";
    ComPtr<IFont> face;
    ASSERT_EQ(current->QueryInterface(IID_IFont, reinterpret_cast<void**>(face.Put())), S_OK);
    // The face the system gave the font, which may stand in for the one asked for.
    ComPtr<IFont> given;
    ASSERT_EQ(font->QueryInterface(IID_IFont, reinterpret_cast<void**>(given.Put())), S_OK);
    BSTR name = nullptr, givenName = nullptr;
    ASSERT_EQ(face->get_Name(&name), S_OK);
    ASSERT_EQ(given->get_Name(&givenName), S_OK);
    EXPECT_STREQ(name, givenName);
    SysFreeString(name);
    SysFreeString(givenName);
    BOOL bold = FALSE;
    ASSERT_EQ(face->get_Bold(&bold), S_OK);
    EXPECT_TRUE(bold) << "the control's own font is not bold";
    CY size{};
    ASSERT_EQ(face->get_Size(&size), S_OK);
    EXPECT_NEAR(static_cast<double>(size.int64) / 10000, 12.0, 1.0);
}

TEST_F(ControlObject, PutrefFontReleasesTheFontItIsHandedOnEveryPath)
{
    FONTDESC description{};
    description.cbSizeofstruct = sizeof description;
    description.lpstrName = const_cast<LPOLESTR>(L"Courier New");
    description.cySize.int64 = 10 * 10000;
    ComPtr<IFontDisp> font;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(font.Put())), S_OK);
    // No font: the event sink is a dispatch object without IFont.
    EventSink* notAFont = new EventSink;
    auto references = [](IUnknown* object) {
        object->AddRef();
        return object->Release();
    };
    const ComPtr<IConnectionPoint> properties = Point(IID_IPropertyNotifySink);
    ASSERT_TRUE(properties);
    PropertySink refusing(true);

    struct Case {
        const char* path;
        IFontDisp* given;
        bool refuse;
        HRESULT expected;
    } cases[] = {
        {"taken", font.Get(), false, S_OK},
        {"refused by a property sink", font.Get(), true, S_FALSE},
        {"not a font", reinterpret_cast<IFontDisp*>(static_cast<IDispatch*>(notAFont)), false,
         DISP_E_EXCEPTION},
    };
    for (const Case& c : cases) {
        DWORD cookie = 0;
        if (c.refuse) {
            ASSERT_EQ(properties->Advise(&refusing, &cookie), S_OK);
        }
        const ULONG before = references(c.given);
        IFontDisp* handed = c.given;
        handed->AddRef(); // the reference the control is handed
        EXPECT_EQ(control->putref_Font(&handed), c.expected) << c.path;
        EXPECT_EQ(references(c.given), before) << c.path;
        if (c.refuse)
            properties->Unadvise(cookie);
    }
    EXPECT_EQ(control->putref_Font(nullptr), E_POINTER);
    notAFont->Release();
}

TEST_F(ControlObject, MembersWithNothingToReportWriteAnEmptyValue)
{
    LONG count = -1;
    ASSERT_EQ(control->get_NumberPlayDevices(&count), S_OK);
    EXPECT_EQ(count, static_cast<LONG>(waveOutGetNumDevs()));
    BSTR garbage = reinterpret_cast<BSTR>(static_cast<INT_PTR>(1));
    for (LONG index : {-1L, count, 10L}) {
        BSTR name = garbage;
        EXPECT_EQ(control->get_GetPlayName(index, &name), S_OK) << index;
        EXPECT_EQ(name, nullptr) << index;
    }
    if (count > 0) {
        WAVEOUTCAPSW caps{};
        ASSERT_EQ(waveOutGetDevCapsW(0, &caps, sizeof caps), MMSYSERR_NOERROR);
        BSTR name = nullptr;
        ASSERT_EQ(control->get_GetPlayName(0, &name), S_OK);
        EXPECT_STREQ(name, caps.szPname);
        SysFreeString(name);
    }

    BSTR text = garbage;
    EXPECT_EQ(control->get_sBuffer(&text), S_OK);
    EXPECT_EQ(text, nullptr);
    LONG value = -1;
    EXPECT_EQ(control->get_State(&value), S_OK);
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_EQ(control->get_BufferCount(&value), S_OK) << "no output object yet";
    EXPECT_EQ(value, 0);
    value = -1;
    EXPECT_EQ(control->get_BufferFree(&value), S_OK);
    EXPECT_EQ(value, 0);
}

TEST_F(ControlObject, PlayTypeChoosesTheOutputObjectAndItsSizes)
{
    auto sizes = [&] {
        LONG size = -1, count = -1;
        control->get_BufferSize(&size);
        control->get_BufferCount(&count);
        return std::make_pair(size, count);
    };
    ASSERT_EQ(control->put_PlayType(svTalvoricMultipleBuffer), S_OK);
    EXPECT_EQ(sizes(), std::make_pair(15808L, 8L));
    control->put_BufferSize(16); // too small: kept
    EXPECT_EQ(sizes(), std::make_pair(15808L, 8L));
    control->put_BufferSize(14976);
    control->put_BufferCount(3);
    EXPECT_EQ(sizes(), std::make_pair(14976L, 3L));
    // A ring of one buffer would take nothing and play nothing.
    for (LONG count : {1L, 0L, -1L}) {
        EXPECT_EQ(control->put_BufferCount(count), DISP_E_EXCEPTION) << count;
        EXPECT_EQ(ErrorDescription(), L"[SafeCall Exception]: BufferCount must be 2 or more") << count;
        EXPECT_EQ(sizes(), std::make_pair(14976L, 3L)) << count;
    }
    EXPECT_EQ(control->put_BufferCount(2), S_OK);
    EXPECT_EQ(sizes(), std::make_pair(14976L, 2L));
    control->put_BufferCount(3);

    // Wave buffers: a converting player; the sizes are the chunk size and its fixed ring.
    ASSERT_EQ(control->put_PlayType(svWaveBuffer), S_OK);
    EXPECT_EQ(sizes(), std::make_pair(0L, 8L));
    control->put_BufferSize(1560);
    control->put_BufferCount(3);
    EXPECT_EQ(sizes(), std::make_pair(1560L, 8L));

    ASSERT_EQ(control->put_PlayType(svTalvoricOneBuffer), S_OK);
    EXPECT_EQ(sizes(), std::make_pair(15808L, 8L)) << "a new wave output";
    SvPlayType type = svTalvoricFile;
    EXPECT_EQ(control->get_PlayType(&type), S_OK);
    EXPECT_EQ(type, svTalvoricOneBuffer);
}

TEST_F(ControlObject, WindowExistsUncontainedAndReportsClicksOnThisThread)
{
    ASSERT_EQ(sink->Connect(control.Get()), S_OK);
    ComPtr<IOleWindow> oleWindow;
    ASSERT_EQ(control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())), S_OK);
    HWND window = nullptr;
    ASSERT_EQ(oleWindow->GetWindow(&window), S_OK);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    EXPECT_FALSE(IsWindowVisible(window));

    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(sink->events, (std::vector<DISPID>{SV_DISPID_ONCLICK, SV_DISPID_ONDBLCLICK}));
    for (DWORD thread : sink->threads)
        EXPECT_EQ(thread, GetCurrentThreadId());
}

TEST_F(ControlObject, TemplateThatCannotBeReadIsShownAndTheControlStillOpens)
{
    const std::wstring folder = ModuleFolder();
    auto write = [&](const wchar_t* name, const std::string& bytes) {
        std::ofstream(std::filesystem::path(folder + name), std::ios::binary) << bytes;
        return folder + name;
    };
    const std::string riffWithoutFormat = std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20);
    struct Case {
        std::wstring file;
        std::wstring message;
    } cases[] = {
        {L"", L"Filename not set"},
        {folder + L"missing-template.wav", L"Filename not set"},
        {write(L"template-not-riff.wav", std::string(80, 'x')), L"Error 265"},
        {write(L"template-without-format.wav", riffWithoutFormat), L"mmioDescend failed rResult = 265"},
    };
    ASSERT_EQ(control->put_PlayType(svWaveBuffer), S_OK);
    ASSERT_EQ(sink->Connect(control.Get()), S_OK);
    std::size_t seen = 0;
    for (const Case& c : cases) {
        const Bstr name = Text(c.file.c_str());
        ASSERT_EQ(control->put_Filename(name.get()), S_OK);
        ASSERT_EQ(control->Open(-1), S_OK);
        ASSERT_TRUE(watcher.WaitFor(seen + 1, 10000)) << testing::PrintToString(c.file);
        const auto dialogs = watcher.Seen();
        seen = dialogs.size();
        EXPECT_EQ(dialogs.back().text, c.message) << testing::PrintToString(c.file);

        // Opened without a usable output: chunks go nowhere, Play still starts.
        VARIANT_BOOL queued = VARIANT_TRUE;
        const Bstr chunk = ByteString(std::string(7600, '\xd5'));
        EXPECT_EQ(control->QueueBuffer(chunk.get(), &queued), S_OK);
        EXPECT_EQ(queued, VARIANT_FALSE);
        const std::size_t starts = sink->Count(SV_DISPID_ONSTART);
        EXPECT_EQ(control->Play(), S_OK);
        EXPECT_EQ(sink->Count(SV_DISPID_ONSTART), starts + 1);
        EXPECT_EQ(control->Stop(), S_OK);
        const std::size_t stops = sink->Count(SV_DISPID_ONSTOP);
        EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) > stops; }, 10000));
    }
}

} // namespace

TEST_F(ControlObject, EveryInterfaceReachesEveryOtherAndTheSameObject)
{
    const IID* iids[] = {&IID_IUnknown,
                         &IID_IDispatch,
                         &IID_ISonvelo,
                         &IID_ISupportErrorInfo,
                         &IID_IProvideClassInfo,
                         &IID_IProvideClassInfo2,
                         &IID_IConnectionPointContainer,
                         &IID_IOleObject,
                         &IID_IOleWindow,
                         &IID_IOleInPlaceObject,
                         &IID_IOleInPlaceObjectWindowless,
                         &IID_IOleInPlaceActiveObject,
                         &IID_IOleControl,
                         &IID_IViewObject,
                         &IID_IViewObject2,
                         &IID_IViewObjectEx,
                         &IID_IPersist,
                         &IID_IPersistStreamInit,
                         &IID_IPersistStorage,
                         &IID_IQuickActivate,
                         &IID_ISpecifyPropertyPages,
                         &IID_IDataObject,
                         &IID_ISimpleFrameSite};
    ComPtr<IUnknown> identity;
    ASSERT_EQ(control->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.Put())), S_OK);
    for (const IID* from : iids) {
        ComPtr<IUnknown> start;
        ASSERT_EQ(control->QueryInterface(*from, reinterpret_cast<void**>(start.Put())), S_OK)
            << testing::PrintToString(*from);
        for (const IID* to : iids) {
            ComPtr<IUnknown> reached;
            ASSERT_EQ(start->QueryInterface(*to, reinterpret_cast<void**>(reached.Put())), S_OK)
                << testing::PrintToString(*from) << " to " << testing::PrintToString(*to);
            ComPtr<IUnknown> same;
            reached->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(same.Put()));
            EXPECT_EQ(same.Get(), identity.Get());
        }
    }
}

TEST_F(ControlObject, WindowlessContainerMessagesReachTheControlsWindow)
{
    ASSERT_EQ(sink->Connect(control.Get()), S_OK);
    ComPtr<IOleInPlaceObjectWindowless> windowless;
    ASSERT_EQ(
        control->QueryInterface(IID_IOleInPlaceObjectWindowless, reinterpret_cast<void**>(windowless.Put())),
        S_OK);
    LRESULT result = -1;
    EXPECT_EQ(windowless->OnWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5), &result), S_OK);
    EXPECT_EQ(windowless->OnWindowMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5), &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(sink->events, std::vector<DISPID>{SV_DISPID_ONCLICK});
    const Bstr caption = Text(L"Windowless");
    ASSERT_EQ(control->put_Caption(caption.get()), S_OK);
    EXPECT_EQ(windowless->OnWindowMessage(WM_GETTEXTLENGTH, 0, 0, &result), S_OK);
    EXPECT_EQ(result, 10);

    IDropTarget* target = reinterpret_cast<IDropTarget*>(1);
    EXPECT_EQ(windowless->GetDropTarget(&target), E_NOTIMPL) << "nothing is dropped on the control";
    EXPECT_EQ(target, nullptr);
}

TEST_F(ControlObject, CursorIsShownOverTheWindow)
{
    HWND window = nullptr;
    ComPtr<IOleWindow> oleWindow;
    ASSERT_EQ(control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())), S_OK);
    ASSERT_EQ(oleWindow->GetWindow(&window), S_OK);
    struct Case {
        short cursor;
        LPCWSTR system;
    } cases[] = {
        {0, IDC_ARROW},  {-2, IDC_ARROW},    {-4, IDC_IBEAM}, {-11, IDC_WAIT},
        {-21, IDC_HAND}, {-22, IDC_SIZEALL}, {-1, nullptr},   {5, IDC_ARROW},
    };
    for (const Case& c : cases) {
        SetCursor(LoadCursorW(nullptr, IDC_CROSS));
        ASSERT_EQ(control->put_Cursor(c.cursor), S_OK);
        short cursor = 1;
        ASSERT_EQ(control->get_Cursor(&cursor), S_OK);
        EXPECT_EQ(cursor, c.cursor);
        SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor(), c.system ? LoadCursorW(nullptr, c.system) : nullptr) << c.cursor;
    }
}

TEST_F(ControlObject, DoubleBufferingComposesTheWindow)
{
    HWND window = nullptr;
    ComPtr<IOleWindow> oleWindow;
    ASSERT_EQ(control->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(oleWindow.Put())), S_OK);
    ASSERT_EQ(oleWindow->GetWindow(&window), S_OK);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_COMPOSITED);
    ASSERT_EQ(control->put_DoubleBuffered(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_COMPOSITED);
    ShowWindow(window, SW_SHOWNA);
    EXPECT_TRUE(UpdateWindow(window)) << "painted through the off-screen bitmap";
    ASSERT_EQ(control->put_DoubleBuffered(VARIANT_FALSE), S_OK);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_COMPOSITED);
}

TEST_F(ControlObject, Ctl3DDrawsTheFrameEtchedOrFlat)
{
    ComPtr<IViewObject> view;
    ASSERT_EQ(control->QueryInterface(IID_IViewObject, reinterpret_cast<void**>(view.Put())), S_OK);
    const COLORREF background = RGB(0, 128, 0);
    ASSERT_EQ(control->put_Color(background), S_OK);
    // The left edge of the frame, half way down.
    auto edge = [&](VARIANT_BOOL ctl3D) {
        EXPECT_EQ(control->put_Ctl3D(ctl3D), S_OK);
        const DibSurface canvas(185, 41);
        const RECTL bounds = {0, 0, 185, 41};
        EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.Dc(), &bounds, nullptr,
                             nullptr, 0),
                  S_OK);
        return std::make_pair(GetPixel(canvas.Dc(), 0, 30), GetPixel(canvas.Dc(), 1, 30));
    };
    EXPECT_EQ(edge(VARIANT_TRUE),
              std::make_pair(GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(edge(VARIANT_FALSE), std::make_pair(GetSysColor(COLOR_WINDOWFRAME), background));
    VARIANT_BOOL parent = VARIANT_TRUE;
    EXPECT_EQ(control->get_ParentCtl3D(&parent), S_OK);
    EXPECT_EQ(parent, VARIANT_FALSE) << "an own look is no longer the container's";
}
