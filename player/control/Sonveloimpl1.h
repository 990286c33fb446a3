// TSonveloImpl: the ActiveX control Sonvelo. It plays what the host hands
// it (chunks of a growing recording) through a wave output or a converting
// player, and tells the host through ISonveloEvents, always on the thread
// that created it.
#pragma once

#include "audio/ACMWaveOut.h"
#include "runtime/ComPtr.h"
#include "com/ConnectionPoint.h"
#include "runtime/ThreadTimer.h"
#include "mp3/SonveloMp3.h"
#include "interface/SonveloDispIds.h"
#include "control/SonveloWindow.h"
#include "SonveloXControl1_h.h"
#include "audio/WaveOut.h"
#include "decoders/svDecode.h"

#include <ocidl.h>
#include <olectl.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

enum class PlayerState : std::uint8_t { Idle = 0, Opened = 1, Playing = 2, Paused = 3, Reset = 4 };
enum class InputKind : std::uint8_t {
    None = 0,
    TalvoricFile = 1,
    WaveFile = 2,
    TalvoricBuffers = 3,
    WaveBuffers = 4
};
enum class TimerAction : std::uint8_t { None = 0, BufferHandled = 1, Stop = 2 };

// Dispatch identifiers of ISonveloEvents.
constexpr DISPID kOnClick = SV_DISPID_ONCLICK;
constexpr DISPID kOnDblClick = SV_DISPID_ONDBLCLICK;
constexpr DISPID kOnStart = SV_DISPID_ONSTART;
constexpr DISPID kOnStop = SV_DISPID_ONSTOP;
constexpr DISPID kOnBufferHandled = SV_DISPID_ONBUFFERHANDLED;

class TSonveloImpl final : public ISonvelo,
                           public ISupportErrorInfo,
                           public IProvideClassInfo2,
                           public IConnectionPointContainer,
                           public IOleObject,
                           public IOleInPlaceObjectWindowless,
                           public IOleInPlaceActiveObject,
                           public IOleControl,
                           public IViewObjectEx,
                           public IPersistStreamInit,
                           public IPersistStorage,
                           public IQuickActivate,
                           public ISpecifyPropertyPages,
                           public IDataObject,
                           public ISimpleFrameSite {
public:
    // Creates the control on the calling thread, which must run a message loop.
    static HRESULT Create(REFIID iid, void** object);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch, through the type library
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argumentError) override;

    // ISonvelo: the window properties of the group box
    STDMETHODIMP get_Caption(BSTR* value) override;
    STDMETHODIMP put_Caption(BSTR value) override;
    STDMETHODIMP get_Color(OLE_COLOR* value) override;
    STDMETHODIMP put_Color(OLE_COLOR value) override;
    STDMETHODIMP get_Ctl3D(VARIANT_BOOL* value) override;
    STDMETHODIMP put_Ctl3D(VARIANT_BOOL value) override;
    STDMETHODIMP get_DockSite(VARIANT_BOOL* value) override;
    STDMETHODIMP put_DockSite(VARIANT_BOOL value) override;
    STDMETHODIMP get_DragCursor(short* value) override;
    STDMETHODIMP put_DragCursor(short value) override;
    STDMETHODIMP get_DragMode(TxDragMode* value) override;
    STDMETHODIMP put_DragMode(TxDragMode value) override;
    STDMETHODIMP get_Enabled(VARIANT_BOOL* value) override;
    STDMETHODIMP put_Enabled(VARIANT_BOOL value) override;
    STDMETHODIMP get_Font(IFontDisp** value) override;
    STDMETHODIMP put_Font(IFontDisp* value) override;
    STDMETHODIMP putref_Font(IFontDisp** value) override;
    STDMETHODIMP get_ParentColor(VARIANT_BOOL* value) override;
    STDMETHODIMP put_ParentColor(VARIANT_BOOL value) override;
    STDMETHODIMP get_ParentCtl3D(VARIANT_BOOL* value) override;
    STDMETHODIMP put_ParentCtl3D(VARIANT_BOOL value) override;
    STDMETHODIMP get_Visible(VARIANT_BOOL* value) override;
    STDMETHODIMP put_Visible(VARIANT_BOOL value) override;
    STDMETHODIMP get_DoubleBuffered(VARIANT_BOOL* value) override;
    STDMETHODIMP put_DoubleBuffered(VARIANT_BOOL value) override;
    STDMETHODIMP get_VisibleDockClientCount(LONG* value) override;
    STDMETHODIMP DrawTextBiDiModeFlagsReadingOnly(LONG* value) override;
    STDMETHODIMP InitiateAction() override;
    STDMETHODIMP IsRightToLeft(VARIANT_BOOL* value) override;
    STDMETHODIMP UseRightToLeftReading(VARIANT_BOOL* value) override;
    STDMETHODIMP UseRightToLeftScrollBar(VARIANT_BOOL* value) override;
    STDMETHODIMP get_Cursor(short* value) override;
    STDMETHODIMP put_Cursor(short value) override;
    STDMETHODIMP AboutBox() override;

    // ISonvelo: the player
    STDMETHODIMP get_State(LONG* value) override;
    STDMETHODIMP get_Position(LONG* value) override;
    STDMETHODIMP put_Position(LONG value) override;
    STDMETHODIMP get_Filename(BSTR* value) override;
    STDMETHODIMP put_Filename(BSTR value) override;
    STDMETHODIMP Play() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Restart() override;
    STDMETHODIMP Initialize() override;
    STDMETHODIMP get_PlayType(SvPlayType* value) override;
    STDMETHODIMP put_PlayType(SvPlayType value) override;
    STDMETHODIMP get_Length(LONG* value) override;
    STDMETHODIMP put_Length(LONG value) override;
    STDMETHODIMP get_sBuffer(BSTR* value) override;
    STDMETHODIMP put_sBuffer(BSTR value) override;
    STDMETHODIMP get_NumberPlayDevices(LONG* count) override;
    STDMETHODIMP get_GetPlayName(LONG index, BSTR* name) override;
    STDMETHODIMP QueueBuffer(BSTR chunk, VARIANT_BOOL* queued) override;
    STDMETHODIMP get_BufferCount(LONG* count) override;
    STDMETHODIMP put_BufferCount(LONG count) override;
    STDMETHODIMP get_BufferSize(LONG* size) override;
    STDMETHODIMP put_BufferSize(LONG size) override;
    STDMETHODIMP Open(LONG audioDevice) override;
    STDMETHODIMP CloseIt(LONG audioDevice) override;
    STDMETHODIMP Reset() override;
    STDMETHODIMP get_WaveOutID(USHORT* id) override;
    STDMETHODIMP get_BufferFree(LONG* count) override;
    STDMETHODIMP put_DataSize(LONG size) override;

    // ISupportErrorInfo
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override;

    // IProvideClassInfo2
    STDMETHODIMP GetClassInfo(ITypeInfo** info) override;
    STDMETHODIMP GetGUID(DWORD kind, GUID* guid) override;

    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** points) override;
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

    // IOleObject
    STDMETHODIMP SetClientSite(IOleClientSite* site) override;
    STDMETHODIMP GetClientSite(IOleClientSite** site) override;
    STDMETHODIMP SetHostNames(LPCOLESTR container, LPCOLESTR object) override;
    STDMETHODIMP Close(DWORD saveOption) override;
    STDMETHODIMP SetMoniker(DWORD which, IMoniker* moniker) override;
    STDMETHODIMP GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    STDMETHODIMP InitFromData(IDataObject* data, BOOL creation, DWORD reserved) override;
    STDMETHODIMP GetClipboardData(DWORD reserved, IDataObject** data) override;
    STDMETHODIMP DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index, HWND parent,
                        LPCRECT bounds) override;
    STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
    STDMETHODIMP Update() override;
    STDMETHODIMP IsUpToDate() override;
    STDMETHODIMP GetUserClassID(CLSID* clsid) override;
    STDMETHODIMP GetUserType(DWORD form, LPOLESTR* type) override;
    STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
    STDMETHODIMP Advise(IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP Unadvise(DWORD connection) override;
    STDMETHODIMP EnumAdvise(IEnumSTATDATA** advises) override;
    STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
    STDMETHODIMP SetColorScheme(LOGPALETTE* palette) override;

    // IOleWindow, IOleInPlaceObject(Windowless), IOleInPlaceActiveObject
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL enter) override;
    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(LPCRECT position, LPCRECT clip) override;
    STDMETHODIMP ReactivateAndUndo() override;
    STDMETHODIMP TranslateAccelerator(LPMSG message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL activate) override;
    STDMETHODIMP OnDocWindowActivate(BOOL activate) override;
    STDMETHODIMP ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window, BOOL frame) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;
    STDMETHODIMP OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    STDMETHODIMP GetDropTarget(IDropTarget** target) override;

    // IOleControl
    STDMETHODIMP GetControlInfo(CONTROLINFO* info) override;
    STDMETHODIMP OnMnemonic(MSG* message) override;
    STDMETHODIMP OnAmbientPropertyChange(DISPID id) override;
    STDMETHODIMP FreezeEvents(BOOL freeze) override;

    // IViewObject2, IViewObjectEx
    STDMETHODIMP Draw(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDc,
                      HDC dc, LPCRECTL bounds, LPCRECTL windowBounds,
                      BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR), ULONG_PTR argument) override;
    STDMETHODIMP GetColorSet(DWORD aspect, LONG index, void* aspectInfo, DVTARGETDEVICE* device, HDC targetDc,
                             LOGPALETTE** colors) override;
    STDMETHODIMP Freeze(DWORD aspect, LONG index, void* aspectInfo, DWORD* freeze) override;
    STDMETHODIMP Unfreeze(DWORD freeze) override;
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, LPSIZEL size) override;
    STDMETHODIMP GetRect(DWORD aspect, LPRECTL rect) override;
    STDMETHODIMP GetViewStatus(DWORD* status) override;
    STDMETHODIMP QueryHitPoint(DWORD aspect, LPCRECT bounds, POINT location, LONG closeHint,
                               DWORD* hit) override;
    STDMETHODIMP QueryHitRect(DWORD aspect, LPCRECT bounds, LPCRECT location, LONG closeHint,
                              DWORD* hit) override;
    STDMETHODIMP GetNaturalExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device, HDC targetDc,
                                  DVEXTENTINFO* info, LPSIZEL size) override;

    // IPersist, IPersistStreamInit
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    STDMETHODIMP IsDirty() override;
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL clearDirty) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
    STDMETHODIMP InitNew() override;

    // IPersistStorage: the stream's data in the storage's stream "Contents"
    STDMETHODIMP InitNew(IStorage* storage) override;
    STDMETHODIMP Load(IStorage* storage) override;
    STDMETHODIMP Save(IStorage* storage, BOOL sameAsLoad) override;
    STDMETHODIMP SaveCompleted(IStorage* storage) override;
    STDMETHODIMP HandsOffStorage() override;

    // IQuickActivate
    STDMETHODIMP QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    STDMETHODIMP SetContentExtent(LPSIZEL size) override;
    STDMETHODIMP GetContentExtent(LPSIZEL size) override;

    // ISpecifyPropertyPages
    STDMETHODIMP GetPages(CAUUID* pages) override;

    // IDataObject: the picture and the persisted state (SonveloDataObject.cpp)
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* format, FORMATETC* canonical) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* connection) override;
    STDMETHODIMP DUnadvise(DWORD connection) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** advises) override;

    // ISimpleFrameSite: passed on to the container's frame site
    STDMETHODIMP PreMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                                  DWORD* cookie) override;
    STDMETHODIMP PostMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result,
                                   DWORD cookie) override;

private:
    TSonveloImpl();
    ~TSonveloImpl();

    // Events to every connected sink, on this thread.
    void FireEvent(DISPID id);
    // A window-property put: asks the property sinks, sets, tells them.
    template <class Set>
    HRESULT PutProperty(DISPID id, Set&& set);

    // The player.
    void CreateWaveOut();
    void CreateACMWaveOut();
    void FreeWaveOut();
    void FreeACMWaveOut();
    // Closes both outputs (their threads joined); they stay allocated.
    void CloseOutputs();
    void OpenWaveBuffers();
    void OpenG7231Template();
    void OpenTemplateFormat();
    void QueueChunk(const std::uint8_t* chunk, std::size_t length, VARIANT_BOOL& queued);
    void QueueDecoded(bool ownFormat, const std::uint8_t* chunk, std::size_t length, VARIANT_BOOL& queued);
    void StopPlayer();
    void BufferHandler();
    void EndHandler();
    bool OutputHasDevice() const;
    void EventTimerTimer();
    void ActivateInPlace(IOleClientSite* site, HWND parent, LPCRECT bounds);
    void ShowPropertyFrame(HWND parent);
    // The container's colour and 3-D look, for ParentColor and ParentCtl3D.
    void TakeAmbientProperties();
    HRESULT SaveContents(IStorage* storage, BOOL clearDirty);
    // The view and the data changed: tells the advise sinks.
    void SendViewChange();

    // Whole files, PlayType 0 and 1 (FilePlayback.cpp).
    HRESULT OpenTalvoricFile();
    void OpenWaveFile();
    void OpenG7231File();
    void ConfigureFileOutput(int bufferSize, int bufferCount, int trigger);
    bool OpenInputFile();
    bool SeekInputFile(std::int64_t offset);
    void PrefetchFileBlocks();
    bool QueueFileBlock();
    void RefillFromFile();
    void CloseInputFile();
    bool ReopenFileOutput(std::int64_t fileOffset);
    HRESULT ResumeAfterSeek(bool paused);
    HRESULT SeekFile(LONG position);
    HRESULT SeekTalvoricFile(LONG offset);
    HRESULT SeekG7231File(LONG seconds);
    void SeekConvertedFile(LONG seconds);
    LONG FileLength() const;
    LONG WaveOutputPosition() const;

    LONG references_ = 1;
    ComPtr<ITypeInfo> typeInfo_;  // ISonvelo
    ComPtr<ITypeInfo> classInfo_; // the coclass
    TConnectionPoint events_;
    TConnectionPoint propertyNotify_;

    // The OLE container side.
    ComPtr<IOleClientSite> clientSite_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    ComPtr<IAdviseSink> viewAdvise_;
    ComPtr<IOleAdviseHolder> adviseHolder_;
    ComPtr<IDataAdviseHolder> dataAdviseHolder_;
    SIZEL extent_ = {4895, 1085}; // HIMETRIC of 185 x 41 pixels at 96 dpi
    bool dirty_ = false;
    int freezeEvents_ = 0;

    std::unique_ptr<TSonveloWindow> window_;

    // The player.
    std::uint32_t positionBase_ = 0;
    std::atomic<PlayerState> playerState_{PlayerState::Idle};
    std::string fileName_;
    svDecode decoder_;
    std::unique_ptr<TWaveOut> waveOut_;
    std::unique_ptr<TACMWaveOut> acmWaveOut_;
    std::unique_ptr<TSonveloMp3> mp3_; // its decode thread comes on first use
    std::atomic<InputKind> inputKind_{InputKind::None};
    SvPlayType playType_ = svTalvoricFile;
    std::uint32_t chunkSize_ = 0;
    long outputDevice_ = -2;
    long deviceCount_ = 0;
    std::array<std::string, 10> deviceNames_;
    std::unique_ptr<TThreadTimer> eventTimer_;
    std::atomic<TimerAction> timerAction_{TimerAction::None};
    // The own-format or G.723.1 file being played. After Open and after a
    // seek only the wave output's callback thread reads it; this thread
    // touches it again only once the output is closed.
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> inputFile_;
    std::int64_t fileReadPosition_ = 0; // bytes read, from the start of the file
    std::int64_t fileTotal_ = 0;        // bytes of input, or whole seconds through the converting player
    // Player members running on this thread: a message box they show runs a
    // message loop, and the event timer must not close their output under them.
    int busy_ = 0;
};
