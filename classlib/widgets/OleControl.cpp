#include "widgets/OleControl.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "text/NumberText.h"
#include "support/WinHandles.h"

#include <olectl.h>

#include <cstdio>
#include <memory>

// ---- OleVariant -------------------------------------------------------------

OleVariant::OleVariant(long value) : OleVariant()
{
    value_.vt = VT_I4;
    value_.lVal = value;
}

OleVariant::OleVariant(bool value) : OleVariant()
{
    value_.vt = VT_BOOL;
    value_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

OleVariant::OleVariant(const std::string& text) : OleVariant()
{
    const std::wstring wide = ToWide(text);
    value_.vt = VT_BSTR;
    value_.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

OleVariant::OleVariant(const OleVariant& other) : OleVariant()
{
    VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
}

OleVariant& OleVariant::operator=(const OleVariant& other)
{
    if (this != &other)
        VariantCopy(&value_, const_cast<VARIANT*>(&other.value_));
    return *this;
}

VARIANT* OleVariant::Put()
{
    VariantClear(&value_);
    return &value_;
}

long OleVariant::ToLong() const
{
    OleVariant converted;
    if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value_), 0, VT_I4)))
        return 0;
    return converted.value_.lVal;
}

std::string OleVariant::ToText() const
{
    OleVariant converted;
    if (FAILED(VariantChangeType(converted.Put(), const_cast<VARIANT*>(&value_), 0, VT_BSTR)) ||
        !converted.value_.bstrVal)
        return {};
    return ToAnsi(std::wstring_view(converted.value_.bstrVal, SysStringLen(converted.value_.bstrVal)));
}

// ---- error texts ------------------------------------------------------------

namespace {

std::string ClassIdText(const CLSID& clsid)
{
    wchar_t text[64] = {};
    StringFromGUID2(clsid, text, 64);
    return ToAnsi(text);
}

// Texts for the failures of object creation, where the system has none.
struct KnownFailure {
    HRESULT code;
    const char* text;
};
const KnownFailure kKnownFailures[] = {
    {REGDB_E_CLASSNOTREG, "Class not registered"},
    {CLASS_E_CLASSNOTAVAILABLE, "The class factory does not offer this class"},
    {CO_E_NOTINITIALIZED, "COM is not initialised on this thread"},
    {E_NOINTERFACE, "No such interface supported"},
    {CONNECT_E_NOCONNECTION, "No such connection"},
    {CONNECT_E_ADVISELIMIT, "The connection point takes no more sinks"},
};

} // namespace

std::string OleErrorDescription()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.Put()) != S_OK || !info)
        return {};
    BSTR description = nullptr;
    info->GetDescription(&description);
    std::string text =
        description ? ToAnsi(std::wstring_view(description, SysStringLen(description))) : std::string();
    SysFreeString(description);
    return text;
}

std::string OleErrorText(HRESULT result)
{
    const std::string code = "0x" + UpperHex(static_cast<std::uint32_t>(result), 8);
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const LocalMemory<wchar_t> owned(buffer);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        for (const KnownFailure& known : kKnownFailures)
            if (known.code == result)
                return code + " " + known.text;
    return text.empty() ? code : code + " " + ToAnsi(text);
}

namespace {

// IDispatch of an object without type information: only Invoke answers.
class UntypedDispatch : public IDispatch {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
};

} // namespace

// ---- the site ---------------------------------------------------------------

// What the control sees of its container: client site, in-place site and
// frame, control site, and the ambient properties through IDispatch. It
// outlives the host when the control keeps a reference; Detach cuts it off.
class TOleControl::Site final : public IOleClientSite,
                                public IOleInPlaceSiteEx,
                                public IOleInPlaceFrame,
                                public IOleControlSite,
                                public UntypedDispatch {
public:
    explicit Site(TOleControl* host) : host_(host) {}
    void Detach() { host_ = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite || iid == IID_IOleInPlaceSiteEx)
            *object = static_cast<IOleInPlaceSiteEx*>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IOleControlSite)
            *object = static_cast<IOleControlSite*>(this);
        else if (iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --references_;
        if (count == 0)
            delete this;
        return count;
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return S_OK; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override
    {
        if (moniker)
            *moniker = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        if (container)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* window) override
    {
        if (!window)
            return E_POINTER;
        *window = host_ ? host_->Handle() : nullptr;
        return *window ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return S_OK; }

    // IOleInPlaceSite, IOleInPlaceSiteEx
    STDMETHODIMP CanInPlaceActivate() override { return host_ ? S_OK : S_FALSE; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                  LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        if (!frame || !document || !position || !clip || !info)
            return E_POINTER;
        if (!host_)
            return E_FAIL;
        *frame = this;
        AddRef();
        *document = nullptr;
        *position = host_->ClientRect();
        *clip = *position;
        info->fMDIApp = FALSE;
        info->hwndFrame = GetAncestor(host_->Handle(), GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    // The control stays over the host's client area.
    STDMETHODIMP OnPosRectChange(LPCRECT) override
    {
        if (host_)
            host_->Resized();
        return S_OK;
    }
    STDMETHODIMP OnInPlaceActivateEx(BOOL* noRedraw, DWORD) override
    {
        if (noRedraw)
            *noRedraw = FALSE;
        return S_OK;
    }
    STDMETHODIMP OnInPlaceDeactivateEx(BOOL) override { return S_OK; }
    STDMETHODIMP RequestUIActivate() override { return S_OK; }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no tools, menus or status line.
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

    // IOleControlSite
    STDMETHODIMP OnControlInfoChanged() override { return S_OK; }
    STDMETHODIMP LockInPlaceActive(BOOL) override { return S_OK; }
    STDMETHODIMP GetExtendedControl(IDispatch** extended) override
    {
        if (extended)
            *extended = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP TransformCoords(POINTL*, POINTF*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    STDMETHODIMP OnFocus(BOOL) override { return S_OK; }
    STDMETHODIMP ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDispatch: the ambient properties.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        if (!(flags & DISPATCH_PROPERTYGET) || !result)
            return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        auto boolean = [result](bool value) {
            result->vt = VT_BOOL;
            result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        };
        auto colour = [result](int systemColour) {
            result->vt = VT_UI4; // OLE_COLOR: a system colour index with the high bit set
            result->ulVal = 0x80000000u | static_cast<ULONG>(systemColour);
        };
        switch (id) {
        case DISPID_AMBIENT_USERMODE:
            boolean(true);
            return S_OK;
        case DISPID_AMBIENT_UIDEAD:
        case DISPID_AMBIENT_SHOWHATCHING:
        case DISPID_AMBIENT_SHOWGRABHANDLES:
        case DISPID_AMBIENT_MESSAGEREFLECT:
        case DISPID_AMBIENT_SUPPORTSMNEMONICS:
        case DISPID_AMBIENT_DISPLAYASDEFAULT:
            boolean(false);
            return S_OK;
        case DISPID_AMBIENT_LOCALEID:
            result->vt = VT_I4;
            result->lVal = static_cast<LONG>(GetUserDefaultLCID());
            return S_OK;
        case DISPID_AMBIENT_BACKCOLOR:
            colour(COLOR_BTNFACE);
            return S_OK;
        case DISPID_AMBIENT_FORECOLOR:
            colour(COLOR_BTNTEXT);
            return S_OK;
        case DISPID_AMBIENT_DISPLAYNAME: {
            const std::wstring name = host_ ? ToWide(host_->Name()) : std::wstring();
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
            return S_OK;
        }
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    ~Site() = default;

    TOleControl* host_; // not owned; null once the host is gone
    ULONG references_ = 1;
};

// ---- the event sink ---------------------------------------------------------

// Receives the control's events and calls the host's handlers.
class TOleControl::EventSink final : public UntypedDispatch {
public:
    EventSink(TOleControl* host, const IID& events) : host_(host), events_(events) {}
    void Detach() { host_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == events_) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG count = --references_;
        if (count == 0)
            delete this;
        return count;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        if (result)
            VariantInit(result);
        if (!host_)
            return S_OK;
        const auto handler = host_->handlers_.find(id);
        if (handler == host_->handlers_.end() || !handler->second)
            return S_OK;
        // A copy: the handler may destroy the host, and with it the map.
        const std::function<void()> call = handler->second;
        const ComPtr<IDispatch> keep(this);
        CatchAtBoundary(TBoundary::ComMember, 0, [&] {
            call();
            return 0;
        });
        return S_OK;
    }

private:
    ~EventSink() = default;

    TOleControl* host_; // not owned; null once the host is gone
    IID events_;
    ULONG references_ = 1;
};

// ---- TOleControl --------------------------------------------------------------

TOleControl::TOleControl(TComponent* owner, TWinControl* parent, std::string name, const CLSID& clsid,
                         const IID& events, int left, int top, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"TOleControl";
    params.ownClass = true;
    params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    CreateHandle(params);
    Create(clsid, events);
}

TOleControl::~TOleControl()
{
    Teardown();
}

void TOleControl::Create(const CLSID& clsid, const IID& events)
{
    Application(); // OLE is initialised on this thread with the application object
    ComPtr<IUnknown> control;
    HRESULT result = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(control.Put()));
    if (FAILED(result)) {
        Fail("creating the control " + ClassIdText(clsid), result);
        return;
    }
    result = control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object_.Put()));
    if (FAILED(result)) {
        Fail("asking the control for IOleObject", result);
        return;
    }
    site_ = new Site(this);
    IOleClientSite* clientSite = site_;
    DWORD status = 0;
    object_->GetMiscStatus(DVASPECT_CONTENT, &status);
    const bool siteFirst = (status & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst && FAILED(result = object_->SetClientSite(clientSite))) {
        Fail("setting the client site", result);
        return;
    }
    ComPtr<IPersistStreamInit> persist;
    if (SUCCEEDED(control->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(persist.Put()))) &&
        FAILED(result = persist->InitNew())) {
        Fail("initialising the control", result);
        return;
    }
    if (!siteFirst && FAILED(result = object_->SetClientSite(clientSite))) {
        Fail("setting the client site", result);
        return;
    }
    RECT position = ClientRect();
    result = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, clientSite, 0, Handle(), &position);
    if (FAILED(result)) {
        Fail("activating the control in place", result);
        return;
    }
    control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace_.Put()));
    control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch_.Put()));

    if (events != GUID_NULL) {
        ComPtr<IConnectionPointContainer> points;
        result =
            control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(points.Put()));
        if (SUCCEEDED(result))
            result = points->FindConnectionPoint(events, eventPoint_.Put());
        if (FAILED(result)) {
            Fail("finding the control's events", result);
            return;
        }
        sink_ = new EventSink(this, events);
        result = eventPoint_->Advise(static_cast<IDispatch*>(sink_), &eventCookie_);
        if (FAILED(result)) {
            eventPoint_ = ComPtr<IConnectionPoint>();
            Fail("connecting to the control's events", result);
            return;
        }
    }
    control_ = control;
}

void TOleControl::Fail(const std::string& step, HRESULT result)
{
    creationError_ = Name() + ": " + step + " failed: " + OleErrorText(result);
    Teardown();
}

void TOleControl::Teardown()
{
    if (eventPoint_) {
        eventPoint_->Unadvise(eventCookie_);
        eventPoint_ = ComPtr<IConnectionPoint>();
    }
    if (sink_) {
        sink_->Detach();
        sink_->Release();
        sink_ = nullptr;
    }
    if (inPlace_) {
        inPlace_->InPlaceDeactivate();
        inPlace_ = ComPtr<IOleInPlaceObject>();
    }
    if (object_) {
        object_->Close(OLECLOSE_NOSAVE);
        object_->SetClientSite(nullptr);
        object_ = ComPtr<IOleObject>();
    }
    dispatch_ = ComPtr<IDispatch>();
    control_ = ComPtr<IUnknown>();
    if (site_) {
        site_->Detach();
        site_->Release();
        site_ = nullptr;
    }
}

HWND TOleControl::ControlWindow() const
{
    HWND window = nullptr;
    if (inPlace_ && FAILED(inPlace_->GetWindow(&window)))
        window = nullptr;
    return window;
}

void TOleControl::SetEventHandler(DISPID id, std::function<void()> handler)
{
    handlers_[id] = std::move(handler);
}

RECT TOleControl::ClientRect() const
{
    RECT rect{};
    GetClientRect(Handle(), &rect);
    return rect;
}

void TOleControl::Resized()
{
    if (inPlace_) {
        const RECT rect = ClientRect();
        inPlace_->SetObjectRects(&rect, &rect);
    }
}

HRESULT TOleControl::Invoke(DISPID id, WORD flags, DISPPARAMS& parameters, VARIANT* result)
{
    lastError_.clear();
    if (!dispatch_) {
        lastError_ = Available() ? Name() + ": the control has no IDispatch" : creationError_;
        return E_NOINTERFACE;
    }
    EXCEPINFO exception{};
    UINT argumentError = 0;
    const HRESULT outcome = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result,
                                              &exception, &argumentError);
    std::string description;
    if (outcome == DISP_E_EXCEPTION) {
        if (exception.pfnDeferredFillIn)
            exception.pfnDeferredFillIn(&exception);
        if (exception.bstrDescription)
            description =
                ToAnsi(std::wstring_view(exception.bstrDescription, SysStringLen(exception.bstrDescription)));
    }
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    if (FAILED(outcome)) {
        if (description.empty())
            description = OleErrorDescription();
        char member[32];
        std::snprintf(member, sizeof member, "member 0x%lX", static_cast<unsigned long>(id));
        lastError_ = Name() + " " + member + ": " + (description.empty() ? "" : description + " ") + "(" +
                     OleErrorText(outcome) + ")";
    }
    return outcome;
}

HRESULT TOleControl::SetProperty(DISPID id, const OleVariant& value)
{
    VARIANT argument = value.Get(); // a shallow copy: Invoke does not change its arguments
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{&argument, &named, 1, 1};
    return Invoke(id, DISPATCH_PROPERTYPUT, parameters, nullptr);
}

HRESULT TOleControl::GetProperty(DISPID id, OleVariant& value)
{
    DISPPARAMS parameters{nullptr, nullptr, 0, 0};
    return Invoke(id, DISPATCH_PROPERTYGET, parameters, value.Put());
}
