// The COM side of the control: identity, dispatch through the type library,
// error and class information, connection points and events, and the window
// properties it takes over from its group box.
#include "control/Sonveloimpl1.h"

#include "text/AnsiText.h"
#include "runtime/ExceptionSink.h"
#include "com/ComEnumerator.h"
#include "com/ComError.h"
#include "graphics/ScreenMetrics.h"
#include "com/ServerModule.h"
#include "control/SonveloAbout.h"

#include <oleauto.h>

#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kMaxEventSinks = 5;
constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

ComPtr<ITypeLib> LoadOwnTypeLibrary()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(ServerModuleHandle(), path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        throw std::runtime_error("Cannot find the control's library");
    ComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(path, REGKIND_NONE, library.Put())))
        throw std::runtime_error("Cannot load the control's type library");
    return library;
}

ComPtr<ITypeInfo> TypeInfoOf(ITypeLib& library, const GUID& guid)
{
    ComPtr<ITypeInfo> info;
    if (FAILED(library.GetTypeInfoOfGuid(guid, info.Put())))
        throw std::runtime_error("The type library lacks a type of the control");
    return info;
}

VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

// ---- Life ---------------------------------------------------------------

HRESULT TSonveloImpl::Create(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return ComGuard([&] {
        auto* control = new TSonveloImpl();
        const HRESULT result = control->QueryInterface(iid, object);
        control->Release();
        return result;
    });
}

TSonveloImpl::TSonveloImpl()
    : events_(*this, DIID_ISonveloEvents, kMaxEventSinks, true),
      propertyNotify_(*this, IID_IPropertyNotifySink, kAnyNumber, false)
{
    const ComPtr<ITypeLib> library = LoadOwnTypeLibrary();
    typeInfo_ = TypeInfoOf(*library.Get(), IID_ISonvelo);
    classInfo_ = TypeInfoOf(*library.Get(), CLSID_Sonvelo);
    window_ = std::make_unique<TSonveloWindow>();
    window_->OnClick = [this] { FireEvent(kOnClick); };
    window_->OnDblClick = [this] { FireEvent(kOnDblClick); };
    eventTimer_ = std::make_unique<TThreadTimer>([this] { EventTimerTimer(); }, 1);
    mp3_ = std::make_unique<TSonveloMp3>([this] { EndHandler(); });
    LockServerModule();
}

TSonveloImpl::~TSonveloImpl()
{
    try {
        playerState_ = PlayerState::Idle;
        // Also after a Stop whose close is still pending: an output's thread
        // may be refilling it until the close has joined it.
        CloseOutputs();
        // The outputs first: their threads may still arm the event timer.
        waveOut_.reset();
        acmWaveOut_.reset();
        mp3_.reset();
        eventTimer_.reset();
    } catch (...) {
        ReportBoundaryException(TBoundary::ComMember);
    }
    UnlockServerModule();
}

STDMETHODIMP TSonveloImpl::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_ISonvelo)
        *object = static_cast<ISonvelo*>(this);
    else if (iid == IID_ISupportErrorInfo)
        *object = static_cast<ISupportErrorInfo*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        *object = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *object = static_cast<IConnectionPointContainer*>(this);
    else if (iid == IID_IOleObject)
        *object = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject || iid == IID_IOleInPlaceObjectWindowless)
        *object = static_cast<IOleInPlaceObjectWindowless*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *object = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IOleControl)
        *object = static_cast<IOleControl*>(this);
    else if (iid == IID_IViewObject || iid == IID_IViewObject2 || iid == IID_IViewObjectEx)
        *object = static_cast<IViewObjectEx*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *object = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IPersistStorage)
        *object = static_cast<IPersistStorage*>(this);
    else if (iid == IID_IQuickActivate)
        *object = static_cast<IQuickActivate*>(this);
    else if (iid == IID_ISpecifyPropertyPages)
        *object = static_cast<ISpecifyPropertyPages*>(this);
    else if (iid == IID_IDataObject)
        *object = static_cast<IDataObject*>(this);
    else if (iid == IID_ISimpleFrameSite)
        *object = static_cast<ISimpleFrameSite*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) TSonveloImpl::AddRef()
{
    return InterlockedIncrement(&references_);
}

STDMETHODIMP_(ULONG) TSonveloImpl::Release()
{
    const ULONG count = InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    return count;
}

// ---- IDispatch ----------------------------------------------------------

STDMETHODIMP TSonveloImpl::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetTypeInfo(UINT index, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    *info = typeInfo_.Get();
    (*info)->AddRef();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    return DispGetIDsOfNames(typeInfo_.Get(), names, count, ids);
}

STDMETHODIMP TSonveloImpl::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                  VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    if (iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ISonvelo> keepAlive(this);
    SetErrorInfo(0, nullptr);
    HRESULT outcome =
        typeInfo_->Invoke(static_cast<ISonvelo*>(this), id, flags, params, result, exception, argumentError);
    // A member's error information travels in the exception record.
    if (outcome == DISP_E_EXCEPTION && exception && !exception->bstrDescription) {
        ComPtr<IErrorInfo> info;
        if (GetErrorInfo(0, info.Put()) == S_OK && info) {
            info->GetSource(&exception->bstrSource);
            info->GetDescription(&exception->bstrDescription);
            exception->scode = DISP_E_EXCEPTION;
        }
    }
    return outcome;
}

// ---- Error and class information ---------------------------------------

STDMETHODIMP TSonveloImpl::InterfaceSupportsErrorInfo(REFIID iid)
{
    return iid == IID_ISonvelo ? S_OK : S_FALSE;
}

STDMETHODIMP TSonveloImpl::GetClassInfo(ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = classInfo_.Get();
    (*info)->AddRef();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::GetGUID(DWORD kind, GUID* guid)
{
    if (!guid)
        return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *guid = GUID_NULL;
        return E_INVALIDARG;
    }
    *guid = DIID_ISonveloEvents;
    return S_OK;
}

// ---- Connection points and events --------------------------------------

STDMETHODIMP TSonveloImpl::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (!points)
        return E_POINTER;
    *points = nullptr;
    try {
        *points = new TEnumConnectionPoints({&events_, &propertyNotify_});
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

STDMETHODIMP TSonveloImpl::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    *point = nullptr;
    if (iid == events_.Iid())
        *point = &events_;
    else if (iid == propertyNotify_.Iid())
        *point = &propertyNotify_;
    else
        return CONNECT_E_NOCONNECTION;
    (*point)->AddRef();
    return S_OK;
}

void TSonveloImpl::FireEvent(DISPID id)
{
    if (freezeEvents_ > 0)
        return;
    ComPtr<ISonvelo> keepAlive(this);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    for (const ComPtr<IUnknown>& sink : events_.Sinks()) {
        ComPtr<IDispatch> dispatch;
        if (SUCCEEDED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Put()))))
            dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                             nullptr);
    }
}

template <class Set>
HRESULT TSonveloImpl::PutProperty(DISPID id, Set&& set)
{
    const ComPtr<ISonvelo> keepAlive(this); // a property sink may release the control
    return ComGuard([&] {
        const auto sinks = propertyNotify_.Sinks();
        for (const ComPtr<IUnknown>& sink : sinks)
            if (static_cast<IPropertyNotifySink*>(sink.Get())->OnRequestEdit(id) == S_FALSE)
                return S_FALSE;
        set();
        dirty_ = true;
        for (const ComPtr<IUnknown>& sink : sinks)
            static_cast<IPropertyNotifySink*>(sink.Get())->OnChanged(id);
        SendViewChange();
        return S_OK;
    });
}

// ---- Window properties --------------------------------------------------

STDMETHODIMP TSonveloImpl::get_Caption(BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return ComGuard([&] {
        const std::wstring caption = ToWide(window_->Caption());
        *value = SysAllocStringLen(caption.data(), static_cast<UINT>(caption.size()));
        if (!*value)
            throw std::bad_alloc();
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::put_Caption(BSTR value)
{
    return PutProperty(SV_DISPID_CAPTION, [&] {
        window_->SetCaption(
            ToAnsi(value ? std::wstring_view(value, SysStringLen(value)) : std::wstring_view()));
    });
}

STDMETHODIMP TSonveloImpl::get_Color(OLE_COLOR* value)
{
    if (!value)
        return E_POINTER;
    *value = window_->Color();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_Color(OLE_COLOR value)
{
    return PutProperty(SV_DISPID_COLOR, [&] { window_->SetColor(value); });
}

#define SONVELO_FLAG_PROPERTY(Name, dispid)                                                                  \
    STDMETHODIMP TSonveloImpl::get_##Name(VARIANT_BOOL* value)                                               \
    {                                                                                                        \
        if (!value)                                                                                          \
            return E_POINTER;                                                                                \
        *value = ToVariantBool(window_->Name());                                                             \
        return S_OK;                                                                                         \
    }                                                                                                        \
    STDMETHODIMP TSonveloImpl::put_##Name(VARIANT_BOOL value)                                                \
    {                                                                                                        \
        return PutProperty(dispid, [&] { window_->Set##Name(value != VARIANT_FALSE); });                     \
    }

SONVELO_FLAG_PROPERTY(Ctl3D, SV_DISPID_CTL3D)
SONVELO_FLAG_PROPERTY(ParentColor, SV_DISPID_PARENTCOLOR)
SONVELO_FLAG_PROPERTY(ParentCtl3D, SV_DISPID_PARENTCTL3D)
SONVELO_FLAG_PROPERTY(DoubleBuffered, SV_DISPID_DOUBLEBUFFERED)
#undef SONVELO_FLAG_PROPERTY

STDMETHODIMP TSonveloImpl::get_DockSite(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = ToVariantBool(window_->dockSite);
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_DockSite(VARIANT_BOOL value)
{
    return PutProperty(SV_DISPID_DOCKSITE, [&] { window_->dockSite = value != VARIANT_FALSE; });
}

STDMETHODIMP TSonveloImpl::get_DragCursor(short* value)
{
    if (!value)
        return E_POINTER;
    *value = window_->dragCursor;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_DragCursor(short value)
{
    return PutProperty(SV_DISPID_DRAGCURSOR, [&] { window_->dragCursor = value; });
}

STDMETHODIMP TSonveloImpl::get_DragMode(TxDragMode* value)
{
    if (!value)
        return E_POINTER;
    *value = static_cast<TxDragMode>(window_->dragMode);
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_DragMode(TxDragMode value)
{
    return PutProperty(SV_DISPID_DRAGMODE, [&] { window_->dragMode = value; });
}

STDMETHODIMP TSonveloImpl::get_Enabled(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    return ComGuard([&] {
        *value = ToVariantBool(window_->Enabled());
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::put_Enabled(VARIANT_BOOL value)
{
    return PutProperty(SV_DISPID_ENABLED, [&] { window_->SetEnabled(value != VARIANT_FALSE); });
}

STDMETHODIMP TSonveloImpl::get_Visible(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = ToVariantBool(window_->Visible());
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_Visible(VARIANT_BOOL value)
{
    return PutProperty(SV_DISPID_VISIBLE, [&] { window_->SetVisible(value != VARIANT_FALSE); });
}

STDMETHODIMP TSonveloImpl::get_Font(IFontDisp** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return ComGuard([&] {
        LOGFONTW face{};
        GetObjectW(window_->Font(), sizeof face, &face);
        const int dpi = ScreenMetrics().value_or(TScreenMetrics()).pixelsPerInchY;
        FONTDESC description{};
        description.cbSizeofstruct = sizeof description;
        description.lpstrName = face.lfFaceName;
        const LONGLONG height = face.lfHeight < 0 ? -face.lfHeight : face.lfHeight;
        description.cySize.int64 = height * 72 * 10000 / (dpi ? dpi : 96);
        description.sWeight = static_cast<SHORT>(face.lfWeight);
        description.sCharset = face.lfCharSet;
        description.fItalic = face.lfItalic != 0;
        description.fUnderline = face.lfUnderline != 0;
        description.fStrikethrough = face.lfStrikeOut != 0;
        if (FAILED(OleCreateFontIndirect(&description, IID_IFontDisp, reinterpret_cast<void**>(value))))
            throw std::runtime_error("Cannot create the font object");
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::put_Font(IFontDisp* value)
{
    return PutProperty(SV_DISPID_FONT, [&] {
        ComPtr<IFont> font;
        HFONT handle = nullptr;
        if (!value || FAILED(value->QueryInterface(IID_IFont, reinterpret_cast<void**>(font.Put()))) ||
            FAILED(font->get_hFont(&handle)))
            throw std::runtime_error("Invalid font");
        window_->SetFont(handle);
    });
}

STDMETHODIMP TSonveloImpl::putref_Font(IFontDisp** value)
{
    if (!value)
        return E_POINTER;
    // The reference handed over is released however the put ends.
    ComPtr<IFontDisp> given;
    *given.Put() = std::exchange(*value, nullptr);
    return put_Font(given.Get());
}

STDMETHODIMP TSonveloImpl::get_VisibleDockClientCount(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = 0; // nothing docks into the control
    return S_OK;
}

STDMETHODIMP TSonveloImpl::DrawTextBiDiModeFlagsReadingOnly(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = 0; // left-to-right reading
    return S_OK;
}

STDMETHODIMP TSonveloImpl::InitiateAction()
{
    return S_OK; // the control has no action linked
}

STDMETHODIMP TSonveloImpl::IsRightToLeft(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::UseRightToLeftReading(VARIANT_BOOL* value)
{
    return IsRightToLeft(value);
}

STDMETHODIMP TSonveloImpl::UseRightToLeftScrollBar(VARIANT_BOOL* value)
{
    return IsRightToLeft(value);
}

STDMETHODIMP TSonveloImpl::get_Cursor(short* value)
{
    if (!value)
        return E_POINTER;
    *value = window_->Cursor();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_Cursor(short value)
{
    return PutProperty(SV_DISPID_CURSOR, [&] { window_->SetCursor(value); });
}

STDMETHODIMP TSonveloImpl::AboutBox()
{
    return ComGuard([&] {
        ShowSonveloAbout();
        return S_OK;
    });
}
