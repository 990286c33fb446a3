// The player control in a minimal OLE container: in-place activation into a
// window of the host, moving, deactivation, class information, drawing and
// hit testing, stream persistence, data transfer, quick activation, the
// container's colour and look, the frame site, the property page and the
// about box.
#include "win/support/ControlTestSupport.h"
#include "win/support/DialogWatcher.h"
#include "win/support/TestFiles.h"

#include <olectl.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// Client site, in-place site and frame of one control in one host window;
// on request also the ambient properties (back colour and appearance) and
// a frame site that records what it filters.
class TestSite final : public IOleClientSite,
                       public IOleInPlaceSite,
                       public IOleInPlaceFrame,
                       public IDispatch,
                       public ISimpleFrameSite {
public:
    TestSite(HWND window, RECT position) : window_(window), position_(position) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IDispatch && ambient)
            *object = static_cast<IDispatch*>(this);
        else if (iid == IID_ISimpleFrameSite && frameSite)
            *object = static_cast<ISimpleFrameSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; } // lives on the test's stack

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* window) override
    {
        *window = window_;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override
    {
        ++activations;
        return S_OK;
    }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        *frame = this;
        AddRef();
        *document = nullptr;
        *position = position_;
        *clip = position_;
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override
    {
        ++deactivations;
        return S_OK;
    }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the ambient properties
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        if (id == DISPID_AMBIENT_BACKCOLOR && backColor) {
            V_VT(result) = VT_UI4;
            V_UI4(result) = *backColor;
        } else if (id == DISPID_AMBIENT_APPEARANCE && appearance) {
            V_VT(result) = VT_I2;
            V_I2(result) = *appearance;
        } else {
            return DISP_E_MEMBERNOTFOUND;
        }
        return S_OK;
    }

    // ISimpleFrameSite: keys are kept from the frame, the rest passes.
    STDMETHODIMP PreMessageFilter(HWND, UINT message, WPARAM, LPARAM, LRESULT* result, DWORD* cookie) override
    {
        filtered.push_back(message);
        *cookie = message;
        *result = 0;
        return message == WM_KEYDOWN ? S_FALSE : S_OK;
    }
    STDMETHODIMP PostMessageFilter(HWND, UINT message, WPARAM, LPARAM, LRESULT*, DWORD cookie) override
    {
        filtered.push_back(message);
        cookies.push_back(cookie);
        return S_OK;
    }

    int activations = 0;
    int deactivations = 0;
    bool ambient = false;
    std::optional<OLE_COLOR> backColor;
    std::optional<short> appearance;
    bool frameSite = false;
    std::vector<UINT> filtered;
    std::vector<DWORD> cookies;

private:
    HWND window_;
    RECT position_;
    ULONG references_ = 1;
};

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

template <class Interface>
ComPtr<Interface> As(IUnknown* object, const IID& iid)
{
    ComPtr<Interface> result;
    object->QueryInterface(iid, reinterpret_cast<void**>(result.Put()));
    return result;
}

RECT WindowRectIn(HWND window, HWND parent)
{
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::tuple<LONG, LONG, LONG, LONG> Corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

class ControlInContainer : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegisterControlLibrary(), S_OK);
        host.reset(CreateWindowExW(0, L"STATIC", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                   0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(host);
        ASSERT_TRUE(CreateControlByProgId(control));
        object = As<IOleObject>(control.Get(), IID_IOleObject);
        ASSERT_TRUE(object);
    }

    DialogWatcher watcher;
    ComApartment apartment;
    Window host;
    ComPtr<ISonvelo> control;
    ComPtr<IOleObject> object;
};

TEST_F(ControlInContainer, ActivatesInPlaceMovesAndDeactivates)
{
    const RECT position = {10, 20, 195, 61};
    TestSite site(host.get(), position);
    DWORD status = 0;
    ASSERT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, 0x20191u) << "the client site comes first";
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(As<IPersistStreamInit>(control.Get(), IID_IPersistStreamInit)->InitNew(), S_OK);
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, host.get(), &position), S_OK);
    EXPECT_EQ(site.activations, 1);

    HWND window = nullptr;
    const auto inPlace = As<IOleInPlaceObject>(control.Get(), IID_IOleInPlaceObject);
    ASSERT_TRUE(inPlace);
    ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(GetParent(window), host.get());
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Corners(WindowRectIn(window, host.get())), Corners(position));

    const RECT moved = {30, 40, 130, 90};
    ASSERT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
    EXPECT_EQ(Corners(WindowRectIn(window, host.get())), Corners(moved));

    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(site.deactivations, 1);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_NE(GetParent(window), host.get());
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    EXPECT_EQ(object->SetClientSite(nullptr), S_OK);
}

TEST_F(ControlInContainer, DescribesItsClassAndDrawsItself)
{
    CLSID clsid{};
    EXPECT_EQ(object->GetUserClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Sonvelo);
    const auto classInfo = As<IProvideClassInfo2>(control.Get(), IID_IProvideClassInfo2);
    ASSERT_TRUE(classInfo);
    GUID events{};
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_EQ(events, DIID_ISonveloEvents);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(classInfo->GetClassInfo(info.Put()), S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, CLSID_Sonvelo);
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    info->ReleaseTypeAttr(attributes);

    const auto view = As<IViewObject2>(control.Get(), IID_IViewObject2);
    ASSERT_TRUE(view);
    {
        const DibSurface canvas(200, 50);
        const RECTL bounds = {0, 0, 185, 41};
        EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, canvas.Dc(), &bounds, nullptr,
                             nullptr, 0),
                  S_OK);
        EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, canvas.Dc(), &bounds, nullptr,
                             nullptr, 0),
                  DV_E_DVASPECT);
    }
    SIZEL extent{};
    EXPECT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
}

TEST_F(ControlInContainer, StreamKeepsTheCaptionAndRefusesForeignData)
{
    const Bstr caption = Text(L"Line 1");
    ASSERT_EQ(control->put_Caption(caption.get()), S_OK);
    const auto persist = As<IPersistStreamInit>(control.Get(), IID_IPersistStreamInit);
    ASSERT_TRUE(persist);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ComPtr<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    ComPtr<ISonvelo> copy;
    ASSERT_TRUE(CreateControlByProgId(copy));
    const auto copyPersist = As<IPersistStreamInit>(copy.Get(), IID_IPersistStreamInit);
    const LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(copyPersist->Load(stream.Get()), S_OK);
    BSTR loaded = nullptr;
    ASSERT_EQ(copy->get_Caption(&loaded), S_OK);
    EXPECT_STREQ(loaded, L"Line 1");
    SysFreeString(loaded);

    ComPtr<IStream> foreign;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, foreign.Put()), S_OK);
    const char junk[] = "not the control's data at all";
    foreign->Write(junk, sizeof junk, nullptr);
    foreign->Seek(start, STREAM_SEEK_SET, nullptr);
    EXPECT_TRUE(FAILED(copyPersist->Load(foreign.Get())));
    ASSERT_EQ(copy->get_Caption(&loaded), S_OK);
    EXPECT_STREQ(loaded, L"Line 1") << "nothing taken from foreign data";
    SysFreeString(loaded);
}

TEST_F(ControlInContainer, StorageHoldsTheSameDataInItsContentsStream)
{
    const Bstr caption = Text(L"Line 2");
    ASSERT_EQ(control->put_Caption(caption.get()), S_OK);
    ComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Put()), S_OK);
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                           0, storage.Put()),
              S_OK);
    const auto persist = As<IPersistStorage>(control.Get(), IID_IPersistStorage);
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Save(storage.Get(), TRUE), S_OK);
    EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);

    ComPtr<ISonvelo> copy;
    ASSERT_TRUE(CreateControlByProgId(copy));
    ASSERT_EQ(As<IPersistStorage>(copy.Get(), IID_IPersistStorage)->Load(storage.Get()), S_OK);
    BSTR loaded = nullptr;
    ASSERT_EQ(copy->get_Caption(&loaded), S_OK);
    EXPECT_STREQ(loaded, L"Line 2");
    SysFreeString(loaded);
}

TEST_F(ControlInContainer, QuickActivationConnectsTheEventSink)
{
    TestSite site(host.get(), {0, 0, 185, 41});
    EventSink* sink = new EventSink;
    QACONTAINER container{};
    container.cbSize = sizeof container;
    container.pClientSite = &site;
    container.pUnkEventSink = static_cast<IDispatch*>(sink);
    QACONTROL result{};
    result.cbSize = sizeof result;
    const auto quick = As<IQuickActivate>(control.Get(), IID_IQuickActivate);
    ASSERT_TRUE(quick);
    ASSERT_EQ(quick->QuickActivate(&container, &result), S_OK);
    EXPECT_EQ(result.dwMiscStatus, 0x20191u);
    EXPECT_NE(result.dwEventCookie, 0u);
    ComPtr<IOleClientSite> given;
    EXPECT_EQ(object->GetClientSite(given.Put()), S_OK);
    EXPECT_EQ(given.Get(), static_cast<IOleClientSite*>(&site));
    given = ComPtr<IOleClientSite>();

    HWND window = nullptr;
    As<IOleWindow>(control.Get(), IID_IOleWindow)->GetWindow(&window);
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(sink->Count(3), 1u);
    object->SetClientSite(nullptr);
    control = ComPtr<ISonvelo>();
    object = ComPtr<IOleObject>();
    sink->Release();
}

TEST_F(ControlInContainer, AboutBoxShowsTheControlsNameAndItsGlyphIsTheToolboxPicture)
{
    // The registration names bitmap 1 of the library as the toolbox picture.
    HMODULE library =
        LoadLibraryExW((ModuleFolder() + L"SonveloXControl1.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(library, nullptr);
    HBITMAP glyph = static_cast<HBITMAP>(LoadImageW(library, MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(glyph, nullptr);
    BITMAP size{};
    GetObjectW(glyph, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 16);
    EXPECT_EQ(size.bmHeight, 16);
    DeleteObject(glyph);
    FreeLibrary(library);

    ASSERT_EQ(control->AboutBox(), S_OK);
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"About");
    EXPECT_NE(seen[0].text.find(L"Talvoric Player"), std::wstring::npos);
    EXPECT_NE(seen[0].text.find(L"Talvoric/Wave player"), std::wstring::npos);
}

// Records the page's status changes.
class TestPageSite final : public IPropertyPageSite {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IPropertyPageSite) {
            *object = static_cast<IPropertyPageSite*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; } // lives on the test's stack
    STDMETHODIMP OnStatusChange(DWORD flags) override
    {
        statuses.push_back(flags);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* locale) override
    {
        *locale = LOCALE_USER_DEFAULT;
        return S_OK;
    }
    STDMETHODIMP GetPageContainer(IUnknown** container) override
    {
        *container = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return S_FALSE; }

    std::vector<DWORD> statuses;

private:
    ULONG references_ = 1;
};

// Records the data changes it is told.
class DataSink final : public IAdviseSink {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IAdviseSink) {
            *object = static_cast<IAdviseSink*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; } // lives on the test's stack
    STDMETHODIMP_(void) OnDataChange(FORMATETC* format, STGMEDIUM*) override
    {
        formats.push_back(format->cfFormat);
    }
    STDMETHODIMP_(void) OnViewChange(DWORD, LONG) override {}
    STDMETHODIMP_(void) OnRename(IMoniker*) override {}
    STDMETHODIMP_(void) OnSave() override {}
    STDMETHODIMP_(void) OnClose() override {}

    std::vector<CLIPFORMAT> formats;

private:
    ULONG references_ = 1;
};

std::wstring CaptionOf(ISonvelo& control)
{
    BSTR caption = nullptr;
    control.get_Caption(&caption);
    std::wstring text = caption ? caption : L"";
    SysFreeString(caption);
    return text;
}

TEST_F(ControlInContainer, ViewIsOpaqueAndHitWhereverItIsDrawn)
{
    const auto view = As<IViewObjectEx>(control.Get(), IID_IViewObjectEx);
    ASSERT_TRUE(view);
    DWORD status = 0;
    ASSERT_EQ(view->GetViewStatus(&status), S_OK);
    EXPECT_EQ(status, static_cast<DWORD>(VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND));

    const RECT bounds = {10, 20, 195, 61};
    struct Point {
        POINT at;
        DWORD hit;
    } points[] = {
        {{10, 20}, HITRESULT_HIT},    {{100, 40}, HITRESULT_HIT},     {{194, 60}, HITRESULT_HIT},
        {{9, 40}, HITRESULT_OUTSIDE}, {{195, 40}, HITRESULT_OUTSIDE}, {{100, 61}, HITRESULT_OUTSIDE},
    };
    for (const Point& p : points) {
        DWORD hit = 99;
        EXPECT_EQ(view->QueryHitPoint(DVASPECT_CONTENT, &bounds, p.at, 0, &hit), S_OK);
        EXPECT_EQ(hit, p.hit) << p.at.x << "," << p.at.y;
    }
    struct Area {
        RECT area;
        DWORD hit;
    } areas[] = {
        {{0, 0, 11, 21}, HITRESULT_HIT},
        {{50, 30, 60, 40}, HITRESULT_HIT},
        {{0, 0, 10, 20}, HITRESULT_OUTSIDE},
        {{195, 61, 300, 300}, HITRESULT_OUTSIDE},
    };
    for (const Area& a : areas) {
        DWORD hit = 99;
        EXPECT_EQ(view->QueryHitRect(DVASPECT_CONTENT, &bounds, &a.area, 0, &hit), S_OK);
        EXPECT_EQ(hit, a.hit) << a.area.left << "," << a.area.top;
    }
    DWORD hit = 0;
    EXPECT_EQ(view->QueryHitPoint(DVASPECT_ICON, &bounds, POINT{100, 40}, 0, &hit), DV_E_DVASPECT);

    SIZEL extent = {5000, 2000};
    ASSERT_EQ(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
    RECTL rect{};
    ASSERT_EQ(view->GetRect(DVASPECT_CONTENT, &rect), S_OK);
    EXPECT_EQ(std::make_tuple(rect.left, rect.top, rect.right, rect.bottom),
              std::make_tuple(0L, 0L, 5000L, 2000L));
    DVEXTENTINFO info{};
    info.cb = sizeof info;
    info.dwExtentMode = DVEXTENT_CONTENT;
    SIZEL natural{};
    ASSERT_EQ(view->GetNaturalExtent(DVASPECT_CONTENT, -1, nullptr, nullptr, &info, &natural), S_OK);
    EXPECT_EQ(std::make_pair(natural.cx, natural.cy), std::make_pair(4895L, 1085L)) << "185 x 41 pixels";
    info.dwExtentMode = DVEXTENT_INTEGRAL;
    info.sizelProposed = {1234, 567};
    ASSERT_EQ(view->GetNaturalExtent(DVASPECT_CONTENT, -1, nullptr, nullptr, &info, &natural), S_OK);
    EXPECT_EQ(std::make_pair(natural.cx, natural.cy), std::make_pair(1234L, 567L)) << "any size fits";

    // Quick activation tells the same view status.
    TestSite site(host.get(), {0, 0, 185, 41});
    QACONTAINER container{};
    container.cbSize = sizeof container;
    container.pClientSite = &site;
    QACONTROL result{};
    result.cbSize = sizeof result;
    ASSERT_EQ(As<IQuickActivate>(control.Get(), IID_IQuickActivate)->QuickActivate(&container, &result),
              S_OK);
    EXPECT_EQ(result.dwViewStatus, status);
    object->SetClientSite(nullptr);
}

TEST_F(ControlInContainer, DataIsThePictureAndThePersistedState)
{
    const COLORREF blue = RGB(0, 0, 255);
    ASSERT_EQ(control->put_Color(blue), S_OK);
    const Bstr caption = Text(L"Line 3");
    ASSERT_EQ(control->put_Caption(caption.get()), S_OK);
    const auto data = As<IDataObject>(control.Get(), IID_IDataObject);
    ASSERT_TRUE(data);
    const CLIPFORMAT embedSource = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"Embed Source"));

    struct Query {
        FORMATETC format;
        HRESULT result;
    } queries[] = {
        {{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF}, S_OK},
        {{embedSource, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE}, S_OK},
        {{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_TYMED},
        {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, DV_E_FORMATETC},
        {{CF_ENHMETAFILE, nullptr, DVASPECT_ICON, -1, TYMED_ENHMF}, DV_E_DVASPECT},
    };
    for (Query& q : queries)
        EXPECT_EQ(data->QueryGetData(&q.format), q.result) << q.format.cfFormat << " " << q.format.tymed;

    ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, formats.Put()), S_OK);
    FORMATETC listed[3] = {};
    ULONG count = 0;
    EXPECT_EQ(formats->Next(3, listed, &count), S_FALSE);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(listed[0].cfFormat, CF_ENHMETAFILE);
    EXPECT_EQ(listed[1].cfFormat, embedSource);

    // The picture: the control drawn at its extent, in its colour.
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&queries[0].format, &medium), S_OK);
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ENHMF));
    ENHMETAHEADER header{};
    ASSERT_TRUE(GetEnhMetaFileHeader(medium.hEnhMetaFile, sizeof header, &header));
    SIZEL extent{};
    object->GetExtent(DVASPECT_CONTENT, &extent);
    EXPECT_NEAR(header.rclFrame.right - header.rclFrame.left, extent.cx, 30);
    EXPECT_NEAR(header.rclFrame.bottom - header.rclFrame.top, extent.cy, 30);
    {
        const DibSurface canvas(185, 41);
        const RECT all = {0, 0, 185, 41};
        FillRect(canvas.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EXPECT_TRUE(PlayEnhMetaFile(canvas.Dc(), medium.hEnhMetaFile, &all));
        EXPECT_EQ(GetPixel(canvas.Dc(), 92, 30), blue);
    }
    ReleaseStgMedium(&medium);

    // The state: an embedding of the control, taken by another one; giving
    // it leaves the control as dirty as it was.
    ASSERT_EQ(data->GetData(&queries[1].format, &medium), S_OK);
    ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTORAGE));
    CLSID clsid{};
    EXPECT_EQ(ReadClassStg(medium.pstg, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Sonvelo);
    ComPtr<ISonvelo> copy;
    ASSERT_TRUE(CreateControlByProgId(copy));
    ASSERT_EQ(As<IPersistStorage>(copy.Get(), IID_IPersistStorage)->Load(medium.pstg), S_OK);
    EXPECT_EQ(CaptionOf(*copy.Get()), L"Line 3");
    OLE_COLOR color = 0;
    EXPECT_EQ(copy->get_Color(&color), S_OK);
    EXPECT_EQ(color, blue);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(As<IPersistStreamInit>(control.Get(), IID_IPersistStreamInit)->IsDirty(), S_OK);

    // Sinks hear of every change.
    DataSink sink;
    DWORD connection = 0;
    ASSERT_EQ(data->DAdvise(&queries[0].format, ADVF_NODATA, &sink, &connection), S_OK);
    ASSERT_EQ(control->put_Enabled(VARIANT_FALSE), S_OK);
    EXPECT_EQ(sink.formats, std::vector<CLIPFORMAT>{CF_ENHMETAFILE});
    EXPECT_EQ(data->DUnadvise(connection), S_OK);
    ASSERT_EQ(control->put_Enabled(VARIANT_TRUE), S_OK);
    EXPECT_EQ(sink.formats.size(), 1u);
}

TEST_F(ControlInContainer, ParentColorAndLookFollowTheContainer)
{
    TestSite site(host.get(), {0, 0, 185, 41});
    site.ambient = true;
    site.backColor = RGB(1, 2, 3);
    site.appearance = 0;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    VARIANT_BOOL flag = VARIANT_FALSE;
    OLE_COLOR color = 0;
    EXPECT_EQ(control->get_Ctl3D(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE) << "the container's flat look";
    EXPECT_EQ(control->get_Color(&color), S_OK);
    EXPECT_EQ(color, 0x80000000u | COLOR_BTNFACE) << "an own colour until ParentColor";

    ASSERT_EQ(control->put_ParentColor(VARIANT_TRUE), S_OK);
    EXPECT_EQ(control->get_Color(&color), S_OK);
    EXPECT_EQ(color, RGB(1, 2, 3));
    site.backColor = RGB(4, 5, 6);
    site.appearance = 1;
    ASSERT_EQ(As<IOleControl>(control.Get(), IID_IOleControl)->OnAmbientPropertyChange(DISPID_UNKNOWN), S_OK);
    EXPECT_EQ(control->get_Color(&color), S_OK);
    EXPECT_EQ(color, RGB(4, 5, 6));
    EXPECT_EQ(control->get_Ctl3D(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);

    // Own values end the following.
    ASSERT_EQ(control->put_Color(RGB(7, 8, 9)), S_OK);
    ASSERT_EQ(control->put_Ctl3D(VARIANT_FALSE), S_OK);
    EXPECT_EQ(control->get_ParentColor(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(control->get_ParentCtl3D(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    site.backColor = RGB(10, 11, 12);
    site.appearance = 1;
    As<IOleControl>(control.Get(), IID_IOleControl)->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR);
    EXPECT_EQ(control->get_Color(&color), S_OK);
    EXPECT_EQ(color, RGB(7, 8, 9));
    EXPECT_EQ(control->get_Ctl3D(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    object->SetClientSite(nullptr);
}

TEST_F(ControlInContainer, FrameSiteFiltersGoToTheContainersFrameSite)
{
    const auto frame = As<ISimpleFrameSite>(control.Get(), IID_ISimpleFrameSite);
    ASSERT_TRUE(frame);
    LRESULT result = 0;
    DWORD cookie = 99;
    EXPECT_EQ(frame->PreMessageFilter(host.get(), WM_KEYDOWN, 'A', 0, &result, &cookie), S_OK)
        << "without a frame site of the container every message goes on";
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(frame->PostMessageFilter(host.get(), WM_KEYDOWN, 'A', 0, &result, cookie), S_OK);

    TestSite site(host.get(), {0, 0, 185, 41});
    site.frameSite = true;
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    EXPECT_EQ(frame->PreMessageFilter(host.get(), WM_KEYDOWN, 'A', 0, &result, &cookie), S_FALSE);
    EXPECT_EQ(cookie, static_cast<DWORD>(WM_KEYDOWN));
    EXPECT_EQ(frame->PreMessageFilter(host.get(), WM_CHAR, 'A', 0, &result, &cookie), S_OK);
    EXPECT_EQ(frame->PostMessageFilter(host.get(), WM_CHAR, 'A', 0, &result, cookie), S_OK);
    EXPECT_EQ(site.filtered, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_CHAR}));
    EXPECT_EQ(site.cookies, std::vector<DWORD>{WM_CHAR});
    object->SetClientSite(nullptr);
}

TEST_F(ControlInContainer, PropertyPageShowsAndAppliesTheControlsProperties)
{
    const auto specify = As<ISpecifyPropertyPages>(control.Get(), IID_ISpecifyPropertyPages);
    ASSERT_TRUE(specify);
    CAUUID pages{};
    ASSERT_EQ(specify->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    const CLSID pageClass = pages.pElems[0];
    CoTaskMemFree(pages.pElems);
    ComPtr<IPropertyPage> page;
    ASSERT_EQ(CoCreateInstance(pageClass, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                               reinterpret_cast<void**>(page.Put())),
              S_OK);

    PROPPAGEINFO info{};
    ASSERT_EQ(page->GetPageInfo(&info), S_OK);
    EXPECT_STREQ(info.pszTitle, L"General");
    EXPECT_GT(info.size.cx, 0);
    EXPECT_GT(info.size.cy, 0);
    CoTaskMemFree(info.pszTitle);

    TestSite other(host.get(), {});
    IUnknown* foreign = static_cast<IOleClientSite*>(&other);
    EXPECT_EQ(page->SetObjects(1, &foreign), E_NOINTERFACE) << "only the control's objects";

    const Bstr caption = Text(L"Before");
    ASSERT_EQ(control->put_Caption(caption.get()), S_OK);
    TestPageSite site;
    ASSERT_EQ(page->SetPageSite(&site), S_OK);
    IUnknown* objects[] = {control.Get()};
    ASSERT_EQ(page->SetObjects(1, objects), S_OK);
    const RECT area = {0, 0, 300, 100};
    ASSERT_EQ(page->Activate(host.get(), &area, TRUE), S_OK);
    ASSERT_EQ(page->Show(SW_SHOW), S_OK);
    HWND dialog = FindWindowExW(host.get(), nullptr, L"#32770", nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    HWND enabled = FindWindowExW(dialog, nullptr, L"Button", L"Enabled");
    HWND look = FindWindowExW(dialog, nullptr, L"Button", L"3-D look");
    ASSERT_TRUE(edit && enabled && look);
    wchar_t shown[32] = {};
    GetWindowTextW(edit, shown, 32);
    EXPECT_STREQ(shown, L"Before");
    EXPECT_EQ(SendMessageW(enabled, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(look, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);

    SetWindowTextW(edit, L"After");
    SendMessageW(enabled, BM_CLICK, 0, 0);
    SendMessageW(look, BM_CLICK, 0, 0);
    EXPECT_EQ(page->IsPageDirty(), S_OK);
    ASSERT_FALSE(site.statuses.empty());
    EXPECT_TRUE(site.statuses.back() & PROPPAGESTATUS_DIRTY);
    EXPECT_EQ(CaptionOf(*control.Get()), L"Before") << "nothing changes before Apply";

    ASSERT_EQ(page->Apply(), S_OK);
    EXPECT_EQ(page->IsPageDirty(), S_FALSE);
    EXPECT_EQ(CaptionOf(*control.Get()), L"After");
    VARIANT_BOOL flag = VARIANT_TRUE;
    EXPECT_EQ(control->get_Enabled(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(control->get_Ctl3D(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);

    EXPECT_EQ(page->Deactivate(), S_OK);
    EXPECT_EQ(FindWindowExW(host.get(), nullptr, L"#32770", nullptr), nullptr);
    EXPECT_EQ(page->SetObjects(0, nullptr), S_OK);
    EXPECT_EQ(page->SetPageSite(nullptr), S_OK);
}

TEST_F(ControlInContainer, PropertiesVerbShowsThePageInAPropertyFrame)
{
    ComPtr<IEnumOLEVERB> verbs;
    ASSERT_EQ(object->EnumVerbs(verbs.Put()), S_OK);
    OLEVERB verb{};
    ASSERT_EQ(verbs->Next(1, &verb, nullptr), S_OK);
    EXPECT_EQ(verb.lVerb, 0);
    EXPECT_STREQ(verb.lpszVerbName, L"Properties");
    CoTaskMemFree(verb.lpszVerbName);

    for (LONG properties : {0L, static_cast<LONG>(OLEIVERB_PROPERTIES)}) {
        const std::size_t before = watcher.Seen().size();
        ASSERT_EQ(object->DoVerb(properties, nullptr, nullptr, 0, host.get(), nullptr), S_OK) << properties;
        const auto seen = watcher.Seen();
        ASSERT_EQ(seen.size(), before + 1) << properties;
        EXPECT_NE(seen.back().caption.find(L"Sonvelo"), std::wstring::npos);
        EXPECT_NE(seen.back().text.find(L"Caption:"), std::wstring::npos) << "the page inside the frame";
    }
}

} // namespace
