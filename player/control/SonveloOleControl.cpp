// The control in an OLE container: object, in-place object and active
// object, control, view, stream persistence, quick activation, property
// pages and frame site. Nothing here is needed by a host that never
// activates the control.
#include "control/Sonveloimpl1.h"

#include "com/ComError.h"
#include "control/SonveloPropertyPage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Recompose on resize, cannot link inside, inside-out, activate when
// visible, set client site first.
constexpr DWORD kMiscStatus = 0x20191;
constexpr DWORD kStreamMagic = 0x31435653; // "SVC1"
constexpr DWORD kMaxCaption = 4096;
// The group box fills its whole rectangle with one colour.
constexpr DWORD kViewStatus = VIEWSTATUS_OPAQUE | VIEWSTATUS_SOLIDBKGND;
constexpr SIZEL kNaturalExtent = {4895, 1085}; // HIMETRIC of 185 x 41 pixels at 96 dpi

// An ambient property of the container as a number, empty when it does not
// tell it.
std::optional<ULONG> AmbientNumber(IOleClientSite* site, DISPID id)
{
    ComPtr<IDispatch> ambient;
    if (!site || FAILED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(ambient.Put()))))
        return std::nullopt;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    VARIANT value;
    VariantInit(&value);
    std::optional<ULONG> number;
    if (SUCCEEDED(ambient->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &value,
                                  nullptr, nullptr)) &&
        SUCCEEDED(VariantChangeType(&value, &value, 0, VT_UI4)))
        number = V_UI4(&value);
    VariantClear(&value);
    return number;
}

HRESULT ReadExactly(IStream& stream, void* data, ULONG size)
{
    ULONG read = 0;
    const HRESULT result = stream.Read(data, size, &read);
    if (FAILED(result))
        return result;
    return read == size ? S_OK : E_FAIL;
}

HRESULT WriteExactly(IStream& stream, const void* data, ULONG size)
{
    ULONG written = 0;
    const HRESULT result = stream.Write(data, size, &written);
    if (FAILED(result))
        return result;
    return written == size ? S_OK : STG_E_MEDIUMFULL;
}

RECT ToRect(const RECTL& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

// ---- IOleObject -----------------------------------------------------------

STDMETHODIMP TSonveloImpl::SetClientSite(IOleClientSite* site)
{
    clientSite_ = site;
    TakeAmbientProperties();
    return S_OK;
}

void TSonveloImpl::TakeAmbientProperties()
{
    const std::optional<ULONG> color = AmbientNumber(clientSite_.Get(), DISPID_AMBIENT_BACKCOLOR);
    const std::optional<ULONG> appearance = AmbientNumber(clientSite_.Get(), DISPID_AMBIENT_APPEARANCE);
    window_->SetAmbient(color ? std::optional<OLE_COLOR>(*color) : std::nullopt,
                        appearance ? std::optional<bool>(*appearance != 0) : std::nullopt);
}

STDMETHODIMP TSonveloImpl::GetClientSite(IOleClientSite** site)
{
    if (!site)
        return E_POINTER;
    *site = clientSite_.Get();
    if (*site)
        (*site)->AddRef();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::Close(DWORD saveOption)
{
    InPlaceDeactivate();
    if (saveOption == OLECLOSE_SAVEIFDIRTY && dirty_ && clientSite_)
        clientSite_->SaveObject();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::SetMoniker(DWORD, IMoniker*)
{
    return E_NOTIMPL; // the control is never linked
}

STDMETHODIMP TSonveloImpl::GetMoniker(DWORD assign, DWORD which, IMoniker** moniker)
{
    if (!moniker)
        return E_POINTER;
    *moniker = nullptr;
    return clientSite_ ? clientSite_->GetMoniker(assign, which, moniker) : E_UNEXPECTED;
}

STDMETHODIMP TSonveloImpl::InitFromData(IDataObject*, BOOL, DWORD)
{
    return E_NOTIMPL; // no data formats are taken
}

STDMETHODIMP TSonveloImpl::GetClipboardData(DWORD, IDataObject** data)
{
    if (data)
        *data = nullptr;
    return E_NOTIMPL; // no data formats are given
}

STDMETHODIMP TSonveloImpl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent, LPCRECT bounds)
{
    switch (verb) {
    case OLEIVERB_PRIMARY: // the registered verb 0, "Properties"
    case OLEIVERB_PROPERTIES:
        return ComGuard([&] {
            ShowPropertyFrame(parent);
            return S_OK;
        });
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
    case OLEIVERB_UIACTIVATE:
        return ComGuard([&] {
            ActivateInPlace(site, parent, bounds);
            return S_OK;
        });
    case OLEIVERB_HIDE:
        window_->SetVisible(false);
        return S_OK;
    default:
        return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
}

// Shows the window inside the container: through the in-place site when the
// client site offers one, else as a child of the parent window given.
void TSonveloImpl::ActivateInPlace(IOleClientSite* site, HWND parent, LPCRECT bounds)
{
    if (inPlaceSite_) {
        window_->SetVisible(true);
        return;
    }
    IOleClientSite* from = site ? site : clientSite_.Get();
    ComPtr<IOleInPlaceSite> inPlace;
    if (from &&
        SUCCEEDED(from->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(inPlace.Put())))) {
        if (inPlace->CanInPlaceActivate() != S_OK)
            throw std::runtime_error("The container refuses in-place activation");
        inPlace->OnInPlaceActivate();
        HWND siteWindow = nullptr;
        if (SUCCEEDED(inPlace->GetWindow(&siteWindow)) && siteWindow)
            parent = siteWindow;
        ComPtr<IOleInPlaceFrame> frame;
        ComPtr<IOleInPlaceUIWindow> document;
        RECT position = {}, clip = {};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        if (SUCCEEDED(inPlace->GetWindowContext(frame.Put(), document.Put(), &position, &clip, &frameInfo)))
            bounds = &position;
        inPlaceSite_ = inPlace;
        window_->SetParent(parent);
        if (bounds)
            window_->SetBounds(*bounds);
    } else if (parent) {
        window_->SetParent(parent);
        if (bounds)
            window_->SetBounds(*bounds);
    }
    window_->SetVisible(true);
}

// The property pages in the system's modal property frame.
void TSonveloImpl::ShowPropertyFrame(HWND parent)
{
    if (!parent && inPlaceSite_)
        inPlaceSite_->GetWindow(&parent);
    CAUUID pages{};
    HRESULT result = GetPages(&pages);
    if (FAILED(result))
        throw std::runtime_error("Cannot list the property pages");
    IUnknown* self = static_cast<ISonvelo*>(this);
    result = OleCreatePropertyFrame(parent, 0, 0, L"Sonvelo", 1, &self, pages.cElems, pages.pElems,
                                    LOCALE_USER_DEFAULT, 0, nullptr);
    CoTaskMemFree(pages.pElems);
    if (FAILED(result))
        throw std::runtime_error("Cannot show the property pages");
}

STDMETHODIMP TSonveloImpl::EnumVerbs(IEnumOLEVERB** verbs)
{
    if (!verbs)
        return E_POINTER;
    return OleRegEnumVerbs(CLSID_Sonvelo, verbs);
}

STDMETHODIMP TSonveloImpl::Update()
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::IsUpToDate()
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetUserClassID(CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    *clsid = CLSID_Sonvelo;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetUserType(DWORD form, LPOLESTR* type)
{
    if (!type)
        return E_POINTER;
    return OleRegGetUserType(CLSID_Sonvelo, form, type);
}

STDMETHODIMP TSonveloImpl::SetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    extent_ = *size;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetExtent(DWORD aspect, SIZEL* size)
{
    if (!size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::Advise(IAdviseSink* sink, DWORD* connection)
{
    if (!connection)
        return E_POINTER;
    *connection = 0;
    if (!adviseHolder_ && FAILED(CreateOleAdviseHolder(adviseHolder_.Put())))
        return E_OUTOFMEMORY;
    return adviseHolder_->Advise(sink, connection);
}

STDMETHODIMP TSonveloImpl::Unadvise(DWORD connection)
{
    return adviseHolder_ ? adviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP TSonveloImpl::EnumAdvise(IEnumSTATDATA** advises)
{
    if (!advises)
        return E_POINTER;
    *advises = nullptr;
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advises) : S_OK;
}

STDMETHODIMP TSonveloImpl::GetMiscStatus(DWORD aspect, DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? kMiscStatus : 0;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::SetColorScheme(LOGPALETTE*)
{
    return E_NOTIMPL; // drawn in system colours
}

// ---- IOleInPlaceObject, IOleInPlaceActiveObject ---------------------------

STDMETHODIMP TSonveloImpl::GetWindow(HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = window_->Handle();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::ContextSensitiveHelp(BOOL)
{
    return E_NOTIMPL; // the control has no help
}

STDMETHODIMP TSonveloImpl::InPlaceDeactivate()
{
    if (!inPlaceSite_)
        return S_OK;
    window_->SetVisible(false);
    window_->SetParent(nullptr);
    const ComPtr<IOleInPlaceSite> site = inPlaceSite_;
    inPlaceSite_ = ComPtr<IOleInPlaceSite>();
    site->OnInPlaceDeactivate();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::UIDeactivate()
{
    return S_OK; // never UI-active: no menus or tools to remove
}

STDMETHODIMP TSonveloImpl::SetObjectRects(LPCRECT position, LPCRECT)
{
    if (!position)
        return E_POINTER;
    window_->SetBounds(*position);
    return S_OK;
}

STDMETHODIMP TSonveloImpl::ReactivateAndUndo()
{
    return INPLACE_E_NOTUNDOABLE;
}

STDMETHODIMP TSonveloImpl::TranslateAccelerator(LPMSG)
{
    return S_FALSE; // no accelerators
}

STDMETHODIMP TSonveloImpl::OnFrameWindowActivate(BOOL)
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::OnDocWindowActivate(BOOL)
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    return S_OK; // no border tools
}

STDMETHODIMP TSonveloImpl::EnableModeless(BOOL)
{
    return S_OK;
}

// A windowless container hands the messages of the control's area to the
// control: they reach its window as if sent there.
STDMETHODIMP TSonveloImpl::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const LRESULT answer = SendMessageW(window_->Handle(), message, wParam, lParam);
    if (result)
        *result = answer;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetDropTarget(IDropTarget** target)
{
    if (!target)
        return E_POINTER;
    *target = nullptr;
    return E_NOTIMPL; // nothing is dropped on the control
}

// ---- IOleControl ----------------------------------------------------------

STDMETHODIMP TSonveloImpl::GetControlInfo(CONTROLINFO* info)
{
    if (!info)
        return E_POINTER;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::OnMnemonic(MSG*)
{
    return S_OK; // no mnemonics
}

STDMETHODIMP TSonveloImpl::OnAmbientPropertyChange(DISPID id)
{
    if (id == DISPID_UNKNOWN || id == DISPID_AMBIENT_BACKCOLOR || id == DISPID_AMBIENT_APPEARANCE)
        TakeAmbientProperties();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::FreezeEvents(BOOL freeze)
{
    freezeEvents_ += freeze ? 1 : -1;
    freezeEvents_ = std::max(freezeEvents_, 0);
    return S_OK;
}

// ---- IViewObject2 ---------------------------------------------------------

STDMETHODIMP TSonveloImpl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds,
                                LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!dc || !bounds)
        return E_INVALIDARG;
    window_->Draw(dc, ToRect(*bounds));
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** colors)
{
    if (colors)
        *colors = nullptr;
    return S_FALSE; // no palette
}

STDMETHODIMP TSonveloImpl::Freeze(DWORD, LONG, void*, DWORD* freeze)
{
    if (freeze)
        *freeze = 0;
    return E_NOTIMPL; // the drawing is always current
}

STDMETHODIMP TSonveloImpl::Unfreeze(DWORD)
{
    return E_NOTIMPL;
}

STDMETHODIMP TSonveloImpl::SetAdvise(DWORD aspects, DWORD, IAdviseSink* sink)
{
    if (sink && !(aspects & DVASPECT_CONTENT))
        return DV_E_DVASPECT;
    viewAdvise_ = sink;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink)
{
    if (aspects)
        *aspects = DVASPECT_CONTENT;
    if (flags)
        *flags = 0;
    if (sink) {
        *sink = viewAdvise_.Get();
        if (*sink)
            (*sink)->AddRef();
    }
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size)
{
    return GetExtent(aspect, size);
}

STDMETHODIMP TSonveloImpl::GetRect(DWORD aspect, LPRECTL rect)
{
    if (!rect)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *rect = {0, 0, extent_.cx, extent_.cy};
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetViewStatus(DWORD* status)
{
    if (!status)
        return E_POINTER;
    *status = kViewStatus;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG, DWORD* hit)
{
    if (!bounds || !hit)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    *hit = PtInRect(bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT location, LONG, DWORD* hit)
{
    if (!bounds || !location || !hit)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    RECT common;
    *hit = IntersectRect(&common, bounds, location) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
    return S_OK;
}

// The control has no size of its own: its natural size is the one it is
// created with, and any size proposed fits.
STDMETHODIMP TSonveloImpl::GetNaturalExtent(DWORD aspect, LONG, DVTARGETDEVICE*, HDC, DVEXTENTINFO* info,
                                            LPSIZEL size)
{
    if (!info || !size)
        return E_POINTER;
    if (aspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (info->dwExtentMode == DVEXTENT_CONTENT)
        *size = kNaturalExtent;
    else if (info->dwExtentMode == DVEXTENT_INTEGRAL)
        *size = info->sizelProposed;
    else
        return E_INVALIDARG;
    return S_OK;
}

void TSonveloImpl::SendViewChange()
{
    if (viewAdvise_)
        viewAdvise_->OnViewChange(DVASPECT_CONTENT, -1);
    if (dataAdviseHolder_)
        dataAdviseHolder_->SendOnDataChange(static_cast<IDataObject*>(this), 0, 0);
}

// ---- IPersistStreamInit ---------------------------------------------------
//
// Stream: "SVC1", caption length and ANSI bytes, colour, flags
// (bit 0 enabled, bit 1 3-D look, bit 2 parent colour, bit 3 parent 3-D look).

STDMETHODIMP TSonveloImpl::GetClassID(CLSID* clsid)
{
    return GetUserClassID(clsid);
}

STDMETHODIMP TSonveloImpl::IsDirty()
{
    return dirty_ ? S_OK : S_FALSE;
}

STDMETHODIMP TSonveloImpl::InitNew()
{
    dirty_ = false;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::Load(IStream* stream)
{
    if (!stream)
        return E_POINTER;
    return ComGuard([&]() -> HRESULT {
        DWORD magic = 0, length = 0;
        HRESULT result = ReadExactly(*stream, &magic, sizeof magic);
        if (SUCCEEDED(result))
            result = ReadExactly(*stream, &length, sizeof length);
        if (FAILED(result))
            return result;
        if (magic != kStreamMagic || length > kMaxCaption)
            return E_FAIL; // not the control's data: nothing taken
        std::vector<char> caption(length);
        OLE_COLOR color = 0;
        DWORD flags = 0;
        if (length)
            result = ReadExactly(*stream, caption.data(), length);
        if (SUCCEEDED(result))
            result = ReadExactly(*stream, &color, sizeof color);
        if (SUCCEEDED(result))
            result = ReadExactly(*stream, &flags, sizeof flags);
        if (FAILED(result))
            return result;
        window_->SetCaption(std::string(caption.begin(), caption.end()));
        window_->SetColor(color);
        window_->SetEnabled(flags & 1);
        window_->SetCtl3D((flags & 2) != 0);
        window_->SetParentColor((flags & 4) != 0);
        window_->SetParentCtl3D((flags & 8) != 0);
        dirty_ = false;
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::Save(IStream* stream, BOOL clearDirty)
{
    if (!stream)
        return E_POINTER;
    return ComGuard([&]() -> HRESULT {
        const std::string caption = window_->Caption().substr(0, kMaxCaption);
        const DWORD length = static_cast<DWORD>(caption.size());
        const OLE_COLOR color = window_->Color();
        const DWORD flags = (window_->Enabled() ? 1 : 0) | (window_->Ctl3D() ? 2 : 0) |
                            (window_->ParentColor() ? 4 : 0) | (window_->ParentCtl3D() ? 8 : 0);
        HRESULT result = WriteExactly(*stream, &kStreamMagic, sizeof kStreamMagic);
        if (SUCCEEDED(result))
            result = WriteExactly(*stream, &length, sizeof length);
        if (SUCCEEDED(result) && length)
            result = WriteExactly(*stream, caption.data(), length);
        if (SUCCEEDED(result))
            result = WriteExactly(*stream, &color, sizeof color);
        if (SUCCEEDED(result))
            result = WriteExactly(*stream, &flags, sizeof flags);
        if (SUCCEEDED(result) && clearDirty)
            dirty_ = false;
        return result;
    });
}

STDMETHODIMP TSonveloImpl::GetSizeMax(ULARGE_INTEGER* size)
{
    if (!size)
        return E_POINTER;
    size->QuadPart = 4 * sizeof(DWORD) + kMaxCaption;
    return S_OK;
}

// ---- IPersistStorage ------------------------------------------------------

namespace {

const wchar_t kContentsStream[] = L"Contents";

} // namespace

STDMETHODIMP TSonveloImpl::InitNew(IStorage* storage)
{
    if (!storage)
        return E_POINTER;
    return InitNew();
}

STDMETHODIMP TSonveloImpl::Load(IStorage* storage)
{
    if (!storage)
        return E_POINTER;
    ComPtr<IStream> stream;
    const HRESULT result =
        storage->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.Put());
    return FAILED(result) ? result : Load(stream.Get());
}

STDMETHODIMP TSonveloImpl::Save(IStorage* storage, BOOL)
{
    if (!storage)
        return E_POINTER;
    return SaveContents(storage, TRUE);
}

HRESULT TSonveloImpl::SaveContents(IStorage* storage, BOOL clearDirty)
{
    ComPtr<IStream> stream;
    const HRESULT result = storage->CreateStream(
        kContentsStream, STGM_WRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, stream.Put());
    return FAILED(result) ? result : Save(stream.Get(), clearDirty);
}

STDMETHODIMP TSonveloImpl::SaveCompleted(IStorage*)
{
    return S_OK; // no storage is held
}

STDMETHODIMP TSonveloImpl::HandsOffStorage()
{
    return S_OK;
}

// ---- IQuickActivate -------------------------------------------------------

STDMETHODIMP TSonveloImpl::QuickActivate(QACONTAINER* container, QACONTROL* control)
{
    if (!container || !control)
        return E_POINTER;
    if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL))
        return E_INVALIDARG;
    SetClientSite(container->pClientSite);
    if (container->pAdviseSink)
        SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    control->dwEventCookie = 0;
    control->dwPropNotifyCookie = 0;
    if (container->pUnkEventSink)
        events_.Advise(container->pUnkEventSink, &control->dwEventCookie);
    if (container->pPropertyNotifySink)
        propertyNotify_.Advise(container->pPropertyNotifySink, &control->dwPropNotifyCookie);
    control->dwMiscStatus = kMiscStatus;
    control->dwViewStatus = kViewStatus;
    control->dwPointerActivationPolicy = 0;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::SetContentExtent(LPSIZEL size)
{
    return SetExtent(DVASPECT_CONTENT, size);
}

STDMETHODIMP TSonveloImpl::GetContentExtent(LPSIZEL size)
{
    return GetExtent(DVASPECT_CONTENT, size);
}

// ---- ISpecifyPropertyPages ------------------------------------------------

STDMETHODIMP TSonveloImpl::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_POINTER;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) {
        pages->cElems = 0;
        return E_OUTOFMEMORY;
    }
    pages->cElems = 1;
    pages->pElems[0] = CLSID_SonveloPropertyPage;
    return S_OK;
}

// ---- ISimpleFrameSite -----------------------------------------------------
//
// Messages of windows inside the group box go to the container's frame site
// when it has one; else they are processed as they are.

STDMETHODIMP TSonveloImpl::PreMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT* result, DWORD* cookie)
{
    if (!result || !cookie)
        return E_POINTER;
    *cookie = 0;
    ComPtr<ISimpleFrameSite> frame;
    if (clientSite_ &&
        SUCCEEDED(clientSite_->QueryInterface(IID_ISimpleFrameSite, reinterpret_cast<void**>(frame.Put()))))
        return frame->PreMessageFilter(window, message, wParam, lParam, result, cookie);
    return S_OK;
}

STDMETHODIMP TSonveloImpl::PostMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                             LRESULT* result, DWORD cookie)
{
    if (!result)
        return E_POINTER;
    ComPtr<ISimpleFrameSite> frame;
    if (clientSite_ &&
        SUCCEEDED(clientSite_->QueryInterface(IID_ISimpleFrameSite, reinterpret_cast<void**>(frame.Put()))))
        return frame->PostMessageFilter(window, message, wParam, lParam, result, cookie);
    return S_OK;
}
