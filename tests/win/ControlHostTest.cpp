// The player control in a minimal OLE container: in-place activation into a
// window of the host, moving, deactivation, class information, drawing,
// stream persistence, quick activation and the about box.
#include "ControlTestSupport.h"
#include "DialogWatcher.h"
#include "TestFiles.h"

#include <olectl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>

namespace {

// Client site, in-place site and frame of one control in one host window.
class TestSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    TestSite(HWND window, RECT position) : window_(window), position_(position) {}

    // The three bases each bring their own IUnknown, so a plain cast would be ambiguous. IUnknown
    // is answered through IOleClientSite every time, because COM compares objects by that one
    // pointer. IOleWindow lies under both the in-place site and the frame; it goes through the
    // site, so GetWindow still answers with the host window.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        // The pointer handed out carries a reference that the caller must release.
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; } // lives on the test's stack

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    // The out pointer is cleared before the failure is returned, since COM callers may look at it
    // whatever the result.
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    // With no container to offer, the control has to work from the client site alone.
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
    // Gives the control everything it needs to place its window: the frame, the rectangles and the
    // accelerator data. The same object plays the frame, and a null document window tells the
    // control that the document and the frame share one window. Position and clip are the same
    // rectangle, so nothing of the control is cut off.
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        *frame = this;
        // This call bypasses QueryInterface, so the reference for the returned frame has to be
        // added by hand.
        AddRef();
        *document = nullptr;
        *position = position_;
        *clip = position_;
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        // No accelerator table goes with a count of zero; the two must agree.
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
    // S_FALSE says that the key was not used, so the control carries on with it.
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // Counts the notifications from the control, so that a test can tell one activation from none
    // or from a repeated one.
    int activations = 0;
    int deactivations = 0;

private:
    // Borrowed from the fixture, which destroys the window; the site must not outlive it.
    HWND window_;
    RECT position_;
    // Starts at one for the test itself. The count never deletes the object, so it has no say in
    // how long the site lives.
    ULONG references_ = 1;
};

// HWND is itself a pointer type, so a unique_ptr over the type it points to can hold it. The
// deleter runs only for a non-null handle, so a failed CreateWindowExW needs no special case.
struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

// Asks for an interface and drops the HRESULT: an interface that is not supported shows up as an
// empty pointer. Callers that need it therefore assert on the result before they use it.
template <class Interface>
ComPtr<Interface> As(IUnknown* object, const IID& iid)
{
    ComPtr<Interface> result;
    object->QueryInterface(iid, reinterpret_cast<void**>(result.Put()));
    return result;
}

// Gives a window's outer rectangle in the client coordinates of the parent, the system in which
// the tests state their positions.
RECT WindowRectIn(HWND window, HWND parent)
{
    RECT rect;
    GetWindowRect(window, &rect);
    // A null source window means screen coordinates, which is what GetWindowRect delivers. The
    // RECT is passed as two points, its top left and its bottom right corner.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// RECT has no comparison operator; a tuple has one, and the test framework can print it when a
// comparison fails.
std::tuple<LONG, LONG, LONG, LONG> Corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

class ControlInContainer : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can use host, control
    // and object without checking them again.
    void SetUp() override
    {
        ASSERT_EQ(RegisterControlLibrary(), S_OK);
        // The host is created visible because IsWindowVisible reports a child as visible only when
        // all its parents are. STATIC is a predefined class, so none has to be registered.
        host.reset(CreateWindowExW(0, L"STATIC", L"Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                   400, 300, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(host);
        ASSERT_TRUE(CreateControlByProgId(control));
        // A second interface on the same control, with a reference of its own; the control lives
        // until both pointers have let go.
        object = As<IOleObject>(control.Get(), IID_IOleObject);
        ASSERT_TRUE(object);
    }

    // The order of these members matters. They are destroyed from the last to the first, so both
    // interface pointers are released while the host window and the apartment still exist.
    DialogWatcher watcher;
    ComApartment apartment;
    Window host;
    ComPtr<ISonvelo> control;
    ComPtr<IOleObject> object;
};

TEST_F(ControlInContainer, ActivatesInPlaceMovesAndDeactivates)
{
    // 185 wide and 41 high: 195 - 10 and 61 - 20. DoVerb receives this rectangle and the site
    // returns the same one from GetWindowContext, so the result does not depend on which of them
    // the control reads.
    const RECT position = {10, 20, 195, 61};
    TestSite site(host.get(), position);
    DWORD status = 0;
    ASSERT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    EXPECT_EQ(status, 0x20191u) << "the client site comes first";
    // The site is set before InitNew, in the order that the status message above asks for.
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    // A new control has to be initialised or loaded before it is used; no stored data exists here,
    // so InitNew takes the place of Load.
    ASSERT_EQ(As<IPersistStreamInit>(control.Get(), IID_IPersistStreamInit)->InitNew(), S_OK);
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, host.get(), &position), S_OK);
    EXPECT_EQ(site.activations, 1);

    HWND window = nullptr;
    // Fetched once and kept, as the same interface later moves the control and deactivates it.
    const auto inPlace = As<IOleInPlaceObject>(control.Get(), IID_IOleInPlaceObject);
    ASSERT_TRUE(inPlace);
    ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(GetParent(window), host.get());
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Corners(WindowRectIn(window, host.get())), Corners(position));

    // 100 by 50, so that both the place and the size change. The clip equals the position again,
    // which leaves the whole window to be compared.
    const RECT moved = {30, 40, 130, 90};
    ASSERT_EQ(inPlace->SetObjectRects(&moved, &moved), S_OK);
    EXPECT_EQ(Corners(WindowRectIn(window, host.get())), Corners(moved));

    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_EQ(site.deactivations, 1);
    // These two checks hold for a window that is hidden and has left the host, and also for one
    // that is destroyed, so they do not tie the control to either way.
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_NE(GetParent(window), host.get());
    EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
    // The site is local to this test while the control lives on until the fixture is torn down, so
    // the control has to let go of the site here.
    EXPECT_EQ(object->SetClientSite(nullptr), S_OK);
}

TEST_F(ControlInContainer, DescribesItsClassAndDrawsItself)
{
    CLSID clsid{};
    EXPECT_EQ(object->GetUserClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Sonvelo);
    const auto classInfo = As<IProvideClassInfo2>(control.Get(), IID_IProvideClassInfo2);
    ASSERT_TRUE(classInfo);
    // Asks for the event interface by which a container finds out what to connect its sink to.
    GUID events{};
    EXPECT_EQ(classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    EXPECT_EQ(events, DIID_ISonveloEvents);
    ComPtr<ITypeInfo> info;
    ASSERT_EQ(classInfo->GetClassInfo(info.Put()), S_OK);
    // The type information owns this structure. It goes back through ReleaseTypeAttr, after the
    // last read and while the info pointer is still held.
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->guid, CLSID_Sonvelo);
    EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
    info->ReleaseTypeAttr(attributes);

    const auto view = As<IViewObject2>(control.Get(), IID_IViewObject2);
    ASSERT_TRUE(view);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with the memory DC: a new memory DC holds a monochrome
    // bitmap of one pixel, and a bitmap made from it would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 50);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // 185 by 41 fits within the bitmap of 200 by 50, so the drawing is not cut off at its edge.
    const RECTL bounds = {0, 0, 185, 41};
    EXPECT_EQ(view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, memory, &bounds, nullptr, nullptr, 0), S_OK);
    // An aspect other than the content is refused with its own error code, which a container can
    // tell from a failed drawing.
    EXPECT_EQ(view->Draw(DVASPECT_ICON, -1, nullptr, nullptr, nullptr, memory, &bounds, nullptr, nullptr, 0),
              DV_E_DVASPECT);
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back in first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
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
    // S_OK means changed and S_FALSE means unchanged. Both count as success, so the exact code is
    // compared and SUCCEEDED would not do.
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ComPtr<IStream> stream;
    // TRUE hands the memory to the stream, which frees it on its last release.
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()), S_OK);
    // TRUE asks the control to clear its changed mark, which the next check relies on.
    ASSERT_EQ(persist->Save(stream.Get(), TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    ComPtr<ISonvelo> copy;
    ASSERT_TRUE(CreateControlByProgId(copy));
    const auto copyPersist = As<IPersistStreamInit>(copy.Get(), IID_IPersistStreamInit);
    const LARGE_INTEGER start{};
    // Saving leaves the position behind the data and Load reads from the current position, so
    // without this step it would find nothing.
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(copyPersist->Load(stream.Get()), S_OK);
    BSTR loaded = nullptr;
    ASSERT_EQ(copy->get_Caption(&loaded), S_OK);
    EXPECT_STREQ(loaded, L"Line 1");
    // The string returned by get_Caption belongs to the caller. The variable is reused further
    // down, so the first string is freed here.
    SysFreeString(loaded);

    ComPtr<IStream> foreign;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, foreign.Put()), S_OK);
    const char junk[] = "not the control's data at all";
    foreign->Write(junk, sizeof junk, nullptr);
    foreign->Seek(start, STREAM_SEEK_SET, nullptr);
    // Loaded into the copy that already holds a caption: a load that changed the control before
    // finding the error would show in the next comparison.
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
    // The storage is built on memory and not on a file, so nothing is left on disk. TRUE frees the
    // memory with the last release.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Put()), S_OK);
    ComPtr<IStorage> storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           storage.Put()),
              S_OK);
    const auto persist = As<IPersistStorage>(control.Get(), IID_IPersistStorage);
    ASSERT_TRUE(persist);
    ASSERT_EQ(persist->Save(storage.Get(), TRUE), S_OK);
    // After Save a control may not write to its storage until SaveCompleted is called. Null means
    // that it keeps the storage it has.
    EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);

    ComPtr<ISonvelo> copy;
    ASSERT_TRUE(CreateControlByProgId(copy));
    ASSERT_EQ(As<IPersistStorage>(copy.Get(), IID_IPersistStorage)->Load(storage.Get()), S_OK);
    BSTR loaded = nullptr;
    ASSERT_EQ(copy->get_Caption(&loaded), S_OK);
    EXPECT_STREQ(loaded, L"Line 2");
    SysFreeString(loaded);
}

// QuickActivate does in one call what otherwise takes SetClientSite, a status query and a
// connection to the event source. The test checks each of these results, then raises an event to
// see that the connection works.
TEST_F(ControlInContainer, QuickActivationConnectsTheEventSink)
{
    TestSite site(host.get(), {0, 0, 185, 41});
    // Lives on the heap, unlike the site. The test keeps its own reference until the last line, so
    // the count can be read whatever the control does with its own.
    EventSink* sink = new EventSink;
    // Zeroed first, so that each member not set below reads as not supplied; the size member tells
    // the control which layout it was given.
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
    // Drops the reference that GetClientSite added, before the site is detached.
    given = ComPtr<IOleClientSite>();

    HWND window = nullptr;
    As<IOleWindow>(control.Get(), IID_IOleWindow)->GetWindow(&window);
    // SendMessageW returns only after the window has handled the message, so the event must have
    // been counted by the next line without a message loop.
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_EQ(sink->Count(3), 1u);
    // The control lets go of the site first, then the test drops both of its pointers to the
    // control, and the sink comes last so that it outlasts these releases.
    object->SetClientSite(nullptr);
    control = ComPtr<ISonvelo>();
    object = ComPtr<IOleObject>();
    sink->Release();
}

TEST_F(ControlInContainer, AboutBoxShowsTheControlsNameAndItsGlyphIsTheToolboxPicture)
{
    // The registration names bitmap 1 of the library as the toolbox picture.
    HMODULE library = LoadLibraryExW((ModuleFolder() + L"SonveloXControl1.dll").c_str(), nullptr,
                                     LOAD_LIBRARY_AS_DATAFILE);
    // The library is mapped as data only: its resources can be read, but its entry point does not
    // run.
    ASSERT_NE(library, nullptr);
    // Zero for width and height, without the default size flag, loads the picture in its stored
    // size. The 16 by 16 below is therefore the size of the resource and not the result of
    // scaling.
    HBITMAP glyph = static_cast<HBITMAP>(LoadImageW(library, MAKEINTRESOURCEW(1), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(glyph, nullptr);
    BITMAP size{};
    GetObjectW(glyph, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 16);
    EXPECT_EQ(size.bmHeight, 16);
    DeleteObject(glyph);
    FreeLibrary(library);

    ASSERT_EQ(control->AboutBox(), S_OK);
    // Read after AboutBox has returned. Exactly one dialog is expected, which also makes the index
    // 0 below valid.
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"About");
    EXPECT_NE(seen[0].text.find(L"Talvoric Player"), std::wstring::npos);
    EXPECT_NE(seen[0].text.find(L"Talvoric/Wave player"), std::wstring::npos);
}

} // namespace
