// The control as a data object: its picture as an enhanced metafile and its
// persisted state as an embedding ("Embed Source": a storage holding the
// class and the "Contents" stream of IPersistStorage).
#include "control/Sonveloimpl1.h"

#include "com/ComEnumerator.h"
#include "com/ComError.h"
#include "graphics/ScreenMetrics.h"

#include <new>
#include <vector>

namespace {

CLIPFORMAT EmbedSourceFormat()
{
    static const CLIPFORMAT format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"Embed Source"));
    return format;
}

std::vector<FORMATETC> Formats()
{
    return {
        {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF},
        {EmbedSourceFormat(), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE},
    };
}

// S_OK when format asks for one the control gives; else why not.
HRESULT Supported(const FORMATETC& format)
{
    if (format.dwAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (format.lindex != -1)
        return DV_E_LINDEX;
    for (const FORMATETC& given : Formats())
        if (given.cfFormat == format.cfFormat)
            return (format.tymed & given.tymed) ? S_OK : DV_E_TYMED;
    return DV_E_FORMATETC;
}

using TEnumFormats = TComEnumerator<IEnumFORMATETC, FORMATETC, IID_IEnumFORMATETC>;

} // namespace

STDMETHODIMP TSonveloImpl::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_POINTER;
    *medium = STGMEDIUM{};
    const HRESULT supported = Supported(*format);
    if (FAILED(supported))
        return supported;
    return ComGuard([&]() -> HRESULT {
        if (format->cfFormat == CF_ENHMETAFILE) {
            const TScreenMetrics screen = ScreenMetrics().value_or(TScreenMetrics());
            const int dpiX = screen.pixelsPerInchX, dpiY = screen.pixelsPerInchY;
            const RECT frame = {0, 0, extent_.cx, extent_.cy}; // HIMETRIC
            // Without a reference context the metafile takes the screen's.
            HDC picture = CreateEnhMetaFileW(nullptr, nullptr, &frame, L"Sonvelo\0Picture\0");
            if (!picture)
                return E_OUTOFMEMORY;
            const RECT bounds = {0, 0, MulDiv(extent_.cx, dpiX, 2540), MulDiv(extent_.cy, dpiY, 2540)};
            window_->Draw(picture, bounds);
            HENHMETAFILE metafile = CloseEnhMetaFile(picture);
            if (!metafile)
                return E_OUTOFMEMORY;
            medium->tymed = TYMED_ENHMF;
            medium->hEnhMetaFile = metafile;
            return S_OK;
        }
        ComPtr<ILockBytes> bytes;
        HRESULT result = CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.Put());
        ComPtr<IStorage> storage;
        if (SUCCEEDED(result))
            result = StgCreateDocfileOnILockBytes(
                bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.Put());
        if (FAILED(result))
            return result;
        medium->tymed = TYMED_ISTORAGE;
        medium->pstg = storage.Get();
        result = GetDataHere(format, medium);
        if (FAILED(result)) {
            *medium = STGMEDIUM{};
            return result;
        }
        storage.Detach();
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::GetDataHere(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_POINTER;
    const HRESULT supported = Supported(*format);
    if (FAILED(supported))
        return supported;
    if (format->cfFormat != EmbedSourceFormat() || medium->tymed != TYMED_ISTORAGE || !medium->pstg)
        return DV_E_TYMED; // a picture is never drawn into a given one
    HRESULT result = WriteClassStg(medium->pstg, CLSID_Sonvelo);
    if (SUCCEEDED(result))
        result = SaveContents(medium->pstg, FALSE);
    if (SUCCEEDED(result))
        result = medium->pstg->Commit(STGC_DEFAULT);
    return result;
}

STDMETHODIMP TSonveloImpl::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_POINTER;
    return Supported(*format);
}

STDMETHODIMP TSonveloImpl::GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical)
{
    if (!format || !canonical)
        return E_POINTER;
    *canonical = *format;
    canonical->ptd = nullptr;
    return DATA_S_SAMEFORMATETC; // the data does not depend on a device
}

STDMETHODIMP TSonveloImpl::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL; // the state is loaded through IPersistStorage
}

STDMETHODIMP TSonveloImpl::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (!formats)
        return E_POINTER;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    *formats = new (std::nothrow) TEnumFormats(Formats());
    return *formats ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP TSonveloImpl::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection)
{
    if (!format || !sink || !connection)
        return E_POINTER;
    *connection = 0;
    const HRESULT supported = Supported(*format);
    if (FAILED(supported))
        return supported;
    if (!dataAdviseHolder_ && FAILED(CreateDataAdviseHolder(dataAdviseHolder_.Put())))
        return E_OUTOFMEMORY;
    return dataAdviseHolder_->Advise(static_cast<IDataObject*>(this), format, flags, sink, connection);
}

STDMETHODIMP TSonveloImpl::DUnadvise(DWORD connection)
{
    return dataAdviseHolder_ ? dataAdviseHolder_->Unadvise(connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP TSonveloImpl::EnumDAdvise(IEnumSTATDATA** advises)
{
    if (!advises)
        return E_POINTER;
    *advises = nullptr;
    if (!dataAdviseHolder_ && FAILED(CreateDataAdviseHolder(dataAdviseHolder_.Put())))
        return E_OUTOFMEMORY;
    return dataAdviseHolder_->EnumAdvise(advises);
}
