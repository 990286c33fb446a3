// The player side of the control: its play types, the play state machine,
// the chunks it decodes and the event timer that hands the audio threads'
// notices to the host's thread.
#include "control/Sonveloimpl1.h"

#include "text/AnsiText.h"
#include "runtime/ExceptionSink.h"
#include "decoders/ChunkDecoding.h"
#include "com/ComError.h"
#include "faults/FaultSwitches.h"
#include "decoders/FileLayout.h"
#include "decoders/G7231Decoder.h"
#include "audio/ShowMessage.h"
#include "audio/TemplateFormat.h"

#include <oleauto.h>

#include <stdexcept>
#include <string>

namespace {

constexpr int kDefaultBufferSize = 15808;
constexpr int kDefaultBufferCount = 8;
constexpr LONG kMinBufferCount = 2;
// 33 G.723.1 frames: one 792-byte chunk decoded whole.
constexpr int kG7231BufferSize = 33 * 480;
// Used by OpenTemplateFormat when the chunk size is still zero.
constexpr std::uint32_t kDefaultChunkSize = 7600;

bool FileExists(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(ToWide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Gives the caller a BSTR to own and throws std::bad_alloc in place of returning null, so it is
// called from inside ComGuard. Empty text gives an allocated empty string, not null.
BSTR NewBstr(const std::string& text)
{
    const std::wstring wide = ToWide(text);
    BSTR result = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!result)
        throw std::bad_alloc();
    return result;
}

// Marks a player member as running for the event timer.
class BusyScope {
public:
    // A depth, not a flag, because guarded members call each other: Restart and then Play take
    // busy_ to 2 and back to 0. While it is above zero EventTimerTimer only starts the timer
    // again, so no close and no event comes into the middle of a member that lets messages run.
    explicit BusyScope(int& depth) : depth_(depth) { ++depth_; }
    ~BusyScope() { --depth_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& depth_;
};

} // namespace

// ---- Output objects -------------------------------------------------------

void TSonveloImpl::CreateWaveOut()
{
    // Only sets the output up; the device is opened later. The handlers can run on the output's
    // own thread, which is why they leave the raising of events to the event timer.
    waveOut_ = std::make_unique<TWaveOut>();
    waveOut_->OnBufferTrigger = [this](TWaveOut&) { BufferHandler(); };
    waveOut_->OnFinish = [this](TWaveOut&) { EndHandler(); };
    waveOut_->SetBufferSize(kDefaultBufferSize);
    waveOut_->SetBufferCount(kDefaultBufferCount);
}

// No buffer size or count is set here: OpenTemplateFormat passes the chunk size along with the
// format when it opens the output.
void TSonveloImpl::CreateACMWaveOut()
{
    acmWaveOut_ = std::make_unique<TACMWaveOut>();
    acmWaveOut_->OnBufferEmpty = [this](TACMWaveOut&) { BufferHandler(); };
    acmWaveOut_->OnEnd = [this](TACMWaveOut&) { EndHandler(); };
}

// An output is closed, and its thread joined, before it is freed: until then
// that thread may still be refilling it through waveOut_.
void TSonveloImpl::FreeWaveOut()
{
    if (waveOut_)
        waveOut_->Close();
    waveOut_.reset();
}

void TSonveloImpl::FreeACMWaveOut()
{
    if (acmWaveOut_)
        acmWaveOut_->Close();
    acmWaveOut_.reset();
}

// Keeps both objects for the next opening, unlike the two Free members.
void TSonveloImpl::CloseOutputs()
{
    if (waveOut_)
        waveOut_->Close();
    if (acmWaveOut_)
        acmWaveOut_->Close();
}

// ---- Properties -----------------------------------------------------------

STDMETHODIMP TSonveloImpl::get_PlayType(SvPlayType* value)
{
    if (!value)
        return E_POINTER;
    *value = playType_;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_PlayType(SvPlayType value)
{
    BusyScope busy(busy_);
    return ComGuard([&] {
        playType_ = value;
        // svWaveBuffer plays through the converting output, while the other types get waveOut_.
        // The new object is made only when it is missing and the old one is freed after that, so
        // an assignment that finds its output in place leaves the outputs alone. After a stop
        // neither may exist, as the timer frees the converting one; the next assignment or
        // OpenWaveBuffers makes it again.
        if (value == svWaveBuffer) {
            if (!acmWaveOut_) {
                CreateACMWaveOut();
                FreeWaveOut();
            }
        } else if (!waveOut_) {
            CreateWaveOut();
            FreeACMWaveOut();
        }
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::get_Filename(BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return ComGuard([&] {
        *value = NewBstr(fileName_);
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::put_Filename(BSTR value)
{
    return ComGuard([&] {
        // A null BSTR counts as an empty name. The length comes from the BSTR itself, not from a
        // terminator.
        fileName_ = ToAnsi(value ? std::wstring_view(value, SysStringLen(value)) : std::wstring_view());
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::get_BufferSize(LONG* size)
{
    if (!size)
        return E_POINTER;
    *size = 0;
    if (playType_ == svWaveBuffer)
        *size = static_cast<LONG>(chunkSize_);
    else if (waveOut_)
        *size = waveOut_->GetBufferSize();
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_BufferSize(LONG size)
{
    return ComGuard([&] {
        // For these two types the size is that of the input chunks: OpenTemplateFormat hands it to
        // the converting output and QueueChunk to the MP3 pipeline. Otherwise it is the size of
        // the wave output's decoded buffers.
        if (playType_ == svWaveBuffer || playType_ == svMP3Buffer)
            chunkSize_ = static_cast<std::uint32_t>(size);
        else if (waveOut_)
            waveOut_->SetBufferSize(size);
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::get_BufferCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    // The converting output reports the constant, as put_BufferCount reaches only waveOut_.
    if (waveOut_)
        *count = waveOut_->GetBufferCount();
    else if (acmWaveOut_)
        *count = kDefaultBufferCount;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_BufferCount(LONG count)
{
    return ComGuard([&] {
        // A ring keeps one buffer free: a single buffer could never play.
        if (count < kMinBufferCount)
            throw std::invalid_argument("BufferCount must be " + std::to_string(kMinBufferCount) +
                                        " or more");
        if (waveOut_)
            waveOut_->SetBufferCount(count);
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::get_BufferFree(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return ComGuard([&] {
        if (waveOut_)
            *count = waveOut_->GetBufferFree();
        else if (acmWaveOut_)
            *count = acmWaveOut_->GetBufferFree();
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::get_WaveOutID(USHORT* id)
{
    if (!id)
        return E_POINTER;
    *id = waveOut_ ? waveOut_->GetHWaveOutId() : 0;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::get_State(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = 0; // the state is not reported
    return S_OK;
}

STDMETHODIMP TSonveloImpl::get_sBuffer(BSTR* value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::put_sBuffer(BSTR)
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::get_Length(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = 0;
    return ComGuard([&] {
        *value = playType_ == svMP3Buffer ? mp3_->Length() : FileLength();
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::put_Length(LONG)
{
    return S_OK;
}

STDMETHODIMP TSonveloImpl::get_Position(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = 0;
    return ComGuard([&] {
        if (playType_ == svMP3Buffer) {
            *value = mp3_->Position();
        } else if (waveOut_) {
            *value = WaveOutputPosition();
        } else if (acmWaveOut_) {
            *value = static_cast<LONG>(acmWaveOut_->GetTimePosition());
        }
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::put_Position(LONG value)
{
    // Declared before the busy scope and so released after it: busy_ lives in this object, which
    // the release may destroy. Play and Restart need the same order.
    const ComPtr<ISonvelo> keepAlive(this); // a seek that plays on raises OnStart
    BusyScope busy(busy_);
    return ComGuard([&] {
        if (playType_ == svMP3Buffer) {
            mp3_->SetPosition(value); // in seconds
            return S_OK;
        }
        return SeekFile(value);
    });
}

STDMETHODIMP TSonveloImpl::put_DataSize(LONG size)
{
    return ComGuard([&] {
        mp3_->SetDataSize(size);
        return S_OK;
    });
}

// ---- Device list ----------------------------------------------------------

STDMETHODIMP TSonveloImpl::get_NumberPlayDevices(LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return ComGuard([&] {
        const long devices = static_cast<long>(TWaveOut::GetWaveOutNumDevs());
        // The names are read again only when the number of devices changes; get_GetPlayName
        // answers from this cache and asks no device itself. Devices beyond the size of
        // deviceNames_ are counted but not named, and a device that gives no name gets an empty
        // one.
        if (devices != deviceCount_) {
            for (long i = 0; i < devices && i < static_cast<long>(deviceNames_.size()); ++i) {
                std::string name;
                if (!TWaveOut::GetWaveOutName(static_cast<UINT>(i), name))
                    name.clear();
                deviceNames_[i] = name;
            }
            deviceCount_ = devices;
        }
        *count = devices;
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::get_GetPlayName(LONG index, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    return ComGuard([&] {
        // An index out of range is no error: the name stays null and the result is S_OK.
        if (index >= 0 && index < deviceCount_ && index < static_cast<LONG>(deviceNames_.size()))
            *name = NewBstr(deviceNames_[index]);
        return S_OK;
    });
}

// ---- Opening --------------------------------------------------------------

STDMETHODIMP TSonveloImpl::Open(LONG audioDevice)
{
    BusyScope busy(busy_);
    return ComGuard([&] {
        // The playback before this one ends first: its thread reads the
        // decoder, the input and the outputs that this resets.
        CloseOutputs();
        positionBase_ = 0;
        playerState_ = PlayerState::Idle;
        decoder_.ResetState();
        outputDevice_ = audioDevice;
        switch (playType_) {
        case svTalvoricFile:
            return OpenTalvoricFile();
        case svWaveFile:
            OpenWaveFile();
            break;
        case svWaveBuffer:
            OpenWaveBuffers();
            break;
        case svTalvoricOneBuffer:
        case svTalvoricMultipleBuffer:
            if (waveOut_) {
                waveOut_->SetChannels(1);
                waveOut_->SetTriggerPosition(waveOut_->GetBufferCount());
                if (waveOut_->Open(static_cast<UINT>(audioDevice)))
                    waveOut_->SetEndPadding(true); // the end of the chunks is played out whole
            }
            // Opened even when the device did not open: Play then finds the output closed through
            // OutputHasDevice and ends the playback with OnStop.
            playerState_ = PlayerState::Opened;
            // The input kind steers BufferHandler: with chunks from the host a played buffer
            // becomes OnBufferHandled, with a file the output is refilled from it.
            inputKind_ = InputKind::TalvoricBuffers;
            break;
        case svMP3Buffer:
            mp3_->SetDevice(audioDevice);
            playerState_ = PlayerState::Opened;
            break;
        default:
            break;
        }
        return S_OK;
    });
}

void TSonveloImpl::OpenWaveBuffers()
{
    // The converting output can be missing because a stop has freed it or because
    // OpenG7231Template has put waveOut_ in its place.
    if (!acmWaveOut_) {
        CreateACMWaveOut();
        FreeWaveOut();
    }
    if (!fileName_.empty() && FileExists(fileName_)) {
        // This first opening serves only to find out the file's format, with a handler that drops
        // whatever output it is given. Both branches below close it before they open an output for
        // the chunks.
        acmWaveOut_->OnOutput = [](TACMWaveOut&, const std::uint8_t*, DWORD) {};
        acmWaveOut_->Open(fileName_, static_cast<UINT>(outputDevice_));
        acmWaveOut_->OnOutput = nullptr;
        if (IsG7231Format(acmWaveOut_->GetFormat(), acmWaveOut_->GetAvgBytesPerSec()))
            OpenG7231Template();
        else
            OpenTemplateFormat();
    } else {
        ShowMessage("Filename not set");
    }
    inputKind_ = InputKind::WaveBuffers;
    playerState_ = PlayerState::Opened;
}

void TSonveloImpl::OpenG7231Template()
{
    // G.723.1 is decoded here and played as PCM, so the converting output gives way to waveOut_.
    // The play type is not changed: QueueChunk and OutputHasDevice tell this case by which output
    // exists. A 792-byte chunk holds 33 frames of 24 bytes, each decoded to 480 bytes, which fills
    // one buffer of 33 * 480 = 15840 bytes exactly.
    acmWaveOut_->Close();
    FreeACMWaveOut();
    if (!waveOut_)
        CreateWaveOut();
    waveOut_->SetChannels(1);
    waveOut_->OnBufferTrigger = [this](TWaveOut&) { BufferHandler(); };
    waveOut_->OnFinish = [this](TWaveOut&) { EndHandler(); };
    // A buffer holds a whole chunk of 33 frames, so no sample is cut off.
    waveOut_->SetBufferSize(kG7231BufferSize);
    waveOut_->SetBufferCount(kDefaultBufferCount);
    waveOut_->SetTriggerPosition(waveOut_->GetBufferCount());
    InitG7231Decoder();
    if (waveOut_->Open(static_cast<UINT>(outputDevice_)))
        waveOut_->SetEndPadding(true);
}

void TSonveloImpl::OpenTemplateFormat()
{
    acmWaveOut_->Close();
    acmWaveOut_->OnBufferEmpty = [this](TACMWaveOut&) { BufferHandler(); };
    acmWaveOut_->OnEnd = [this](TACMWaveOut&) { EndHandler(); };
    tWaveFormatOut format;
    std::string error;
    // On failure the reason is shown and the output stays closed, though OpenWaveBuffers still
    // sets Opened; Play then ends the playback at once.
    if (!ReadTemplateFormat(fileName_, format, error)) {
        ShowMessage(error);
        return;
    }
    if (chunkSize_ == 0)
        chunkSize_ = kDefaultChunkSize;
    acmWaveOut_->OpenBuffered(static_cast<UINT>(outputDevice_), chunkSize_, format);
}

// ---- Chunks ---------------------------------------------------------------

STDMETHODIMP TSonveloImpl::QueueBuffer(BSTR chunk, VARIANT_BOOL* queued)
{
    BusyScope busy(busy_);
    if (!queued)
        return E_POINTER;
    *queued = VARIANT_FALSE;
    return ComGuard([&] {
        SONVELO_FAULT_POINT("QueueBuffer", throw std::runtime_error("Fault switch: QueueBuffer"));
        SONVELO_FAULT_POINT("QueueBufferBlocks", Sleep(BlockMilliseconds()));
        SONVELO_FAULT_POINT("QueueBufferNullRead", (void)*NullAddress());
        SONVELO_FAULT_POINT(
            "QueueBufferHandled",
            try { throw std::runtime_error("Fault switch: handled"); } catch (const std::exception&){});
        // The string carries raw bytes: N bytes in N/2 characters.
        const std::size_t length = chunk ? SysStringByteLen(chunk) : 0;
        // A refused chunk leaves queued false with a result of S_OK, so the host has to look at
        // both. A null chunk counts as length zero. A chunk of 792 bytes comes as 396 characters,
        // and zero bytes within it do not end it.
        QueueChunk(reinterpret_cast<const std::uint8_t*>(chunk), length, *queued);
        return S_OK;
    });
}

void TSonveloImpl::QueueChunk(const std::uint8_t* chunk, std::size_t length, VARIANT_BOOL& queued)
{
    const bool ownFormat = playType_ == svTalvoricFile || playType_ == svTalvoricOneBuffer ||
                           playType_ == svTalvoricMultipleBuffer;
    const bool waveInput = playType_ == svWaveFile || playType_ == svWaveBuffer;
    // For wave input the existing output decides: waveOut_ means that the frames are decoded here,
    // while the converting output takes the chunk as it is. With neither, queued keeps the false
    // that QueueBuffer has set.
    if (ownFormat || (waveInput && waveOut_)) {
        QueueDecoded(ownFormat, chunk, length, queued);
    } else if (waveInput && acmWaveOut_) {
        // Queue is given no length, so a chunk shorter than the output's input buffer has to be
        // refused here, before it could be read past its end.
        if (!chunk || length < acmWaveOut_->GetBufferInSize())
            return;
        queued = acmWaveOut_->Queue(chunk) ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (playType_ == svMP3Buffer) {
        queued = mp3_->Queue(chunk, length, chunkSize_) ? VARIANT_TRUE : VARIANT_FALSE;
    }
}

// Own-format or G.723.1 frames decoded onto the wave output; also the file
// refill on the output's callback thread, which says which of them it reads.
void TSonveloImpl::QueueDecoded(bool ownFormat, const std::uint8_t* chunk, std::size_t length,
                                VARIANT_BOOL& queued)
{
    if (!waveOut_)
        return;
    // The test build holds a refill here until its output begins to close.
    SONVELO_FAULT_POINT("WaveChunkWaitsForClose",
                        for (int waited = 0;
                             waited < 10000 && waveOut_ && waveOut_->GetState() != TWaveOut::State::Closing;
                             ++waited) Sleep(1));
    // A chunk shorter than the configuration asks for is refused whole.
    const auto bufferSize = static_cast<std::size_t>(waveOut_->GetBufferSize());
    // The length a chunk must have follows from the output's buffer size: for G.723.1 and buffers
    // of 15840 bytes it is 792 bytes.
    const ChunkLayout layout = ownFormat ? TalvoricChunkLayout(bufferSize) : G7231ChunkLayout(bufferSize);
    if (!chunk || length < layout.inputBytes)
        return;
    // The own format goes through decoder_, which keeps its state from chunk to chunk until Open
    // resets it, so chunks must come in playing order.
    const auto pcm =
        ownFormat ? DecodeTalvoricChunk(decoder_, chunk, bufferSize) : DecodeG7231Chunk(chunk, bufferSize);
    // With a stop pending the output is about to be closed, so the decoded chunk is dropped and
    // queued is left as it was.
    if (timerAction_ != TimerAction::Stop)
        queued = waveOut_->Queue(pcm.data()) ? VARIANT_TRUE : VARIANT_FALSE;
}

// ---- Play state machine ---------------------------------------------------

STDMETHODIMP TSonveloImpl::Play()
{
    const ComPtr<ISonvelo> keepAlive(this); // an OnStart handler may release the control
    BusyScope busy(busy_);
    return ComGuard([&] {
        switch (playerState_.load()) {
        case PlayerState::Playing:
            break;
        case PlayerState::Idle:
            if (playType_ != svMP3Buffer)
                break; // from idle only MP3 input starts
            playerState_ = PlayerState::Playing;
            FireEvent(kOnStart);
            mp3_->StartPlay();
            break;
        // Playing before the output starts: an output that finishes at once
        // (its thread was lost) then ends the playback.
        case PlayerState::Paused:
        case PlayerState::Reset:
            playerState_ = PlayerState::Playing;
            if (playType_ == svMP3Buffer)
                mp3_->StartPlay();
            else if (waveOut_)
                waveOut_->Resume();
            else if (acmWaveOut_)
                acmWaveOut_->Play();
            FireEvent(kOnStart);
            break;
        case PlayerState::Opened:
            // Raised before the output starts, so chunks that the host queues in its handler are
            // there when playing begins.
            FireEvent(kOnStart);
            playerState_ = PlayerState::Playing;
            if (playType_ == svMP3Buffer)
                mp3_->StartPlay();
            else if (playType_ == svWaveBuffer && acmWaveOut_)
                acmWaveOut_->Play();
            else if (waveOut_)
                waveOut_->Play();
            else if (acmWaveOut_)
                acmWaveOut_->Play();
            break;
        }
        // Without a device (its open failed and said why) nothing would ever
        // end the playback: it ends at once, with OnStop as at any end.
        if (playerState_ == PlayerState::Playing && !OutputHasDevice())
            EndHandler();
        return S_OK;
    });
}

// Asks the outputs in the order in which Play picks them from Opened, so the answer is about the
// one just started.
bool TSonveloImpl::OutputHasDevice() const
{
    if (playType_ == svMP3Buffer)
        return true; // the MP3 pipeline ends a playback without a device itself
    if (playType_ == svWaveBuffer && acmWaveOut_)
        return acmWaveOut_->GetState() != TACMWaveOut::State::Closed;
    if (waveOut_)
        return waveOut_->GetState() != TWaveOut::State::Closed;
    if (acmWaveOut_)
        return acmWaveOut_->GetState() != TACMWaveOut::State::Closed;
    return false;
}

STDMETHODIMP TSonveloImpl::Pause()
{
    BusyScope busy(busy_);
    return ComGuard([&] {
        if (playerState_ != PlayerState::Playing)
            return S_OK;
        // Set before the output pauses: an end notice that comes in between then fails the
        // exchange in EndHandler and asks for no stop.
        playerState_ = PlayerState::Paused;
        if (playType_ == svMP3Buffer)
            mp3_->PausePlay();
        else if (waveOut_)
            waveOut_->Pause();
        else if (acmWaveOut_)
            acmWaveOut_->Pause();
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::Stop()
{
    return ComGuard([&] {
        StopPlayer();
        return S_OK;
    });
}

void TSonveloImpl::StopPlayer()
{
    // The stop is only asked for here: a later pass of the event timer closes the output and
    // raises OnStop on the host's thread. An idle player returns early, so a second Stop raises no
    // second OnStop. The plain store below also replaces a pending BufferHandled, which no longer
    // matters once the player stops.
    if (playerState_ == PlayerState::Idle)
        return;
    playerState_ = PlayerState::Idle;
    timerAction_ = TimerAction::Stop;
    eventTimer_->Start();
}

STDMETHODIMP TSonveloImpl::Restart()
{
    const ComPtr<ISonvelo> keepAlive(this); // Play raises OnStart
    BusyScope busy(busy_);
    return ComGuard([&] {
        if (playerState_ != PlayerState::Playing)
            return S_OK;
        StopPlayer();
        return Play();
    });
}

STDMETHODIMP TSonveloImpl::Reset()
{
    BusyScope busy(busy_);
    return ComGuard([&] {
        if (waveOut_)
            waveOut_->Reset();
        else if (acmWaveOut_)
            acmWaveOut_->ResetForMove();
        // Play treats this state like Paused: it resumes waveOut_ or starts the converting output.
        playerState_ = PlayerState::Reset;
        return S_OK;
    });
}

STDMETHODIMP TSonveloImpl::Initialize()
{
    // Sets the fields alone; the outputs, the input file and a pending timer action stay as they
    // are.
    positionBase_ = 0;
    playerState_ = PlayerState::Idle;
    return S_OK;
}

STDMETHODIMP TSonveloImpl::CloseIt(LONG)
{
    BusyScope busy(busy_);
    return ComGuard([&] {
        // Closes the devices at once on the caller's thread, where Stop leaves that to the event
        // timer. The output objects are kept, and the argument is not used.
        if (waveOut_)
            waveOut_->Close();
        if (acmWaveOut_)
            acmWaveOut_->Close();
        return S_OK;
    });
}

// ---- Notices of the audio threads -----------------------------------------

// Wave output's callback thread (or the converting player's): a buffer was
// played. A pending stop is never replaced.
void TSonveloImpl::BufferHandler()
{
    // File input is refilled right here on the calling thread. For chunks from the host the notice
    // goes to the timer instead, as events are raised on the host's thread.
    if (inputKind_ == InputKind::TalvoricFile || inputKind_ == InputKind::WaveFile) {
        RefillFromFile();
        return;
    }
    if (inputKind_ != InputKind::TalvoricBuffers && inputKind_ != InputKind::WaveBuffers)
        return;
    // The exchange succeeds only from None. Notices that arrive before the timer runs therefore
    // merge into one: three buffers played between two passes raise a single OnBufferHandled, and
    // get_BufferFree tells how many are free.
    TimerAction expected = TimerAction::None;
    timerAction_.compare_exchange_strong(expected, TimerAction::BufferHandled);
    eventTimer_->Start();
}

// Any thread: the output ran empty.
void TSonveloImpl::EndHandler()
{
    // Only the change from Playing to Idle asks for a stop. A host's Stop has set Idle already,
    // and a second end notice finds Idle too, so neither leads to another OnStop. A finish caused
    // by the timer closing a stopped output is ignored in the same way.
    PlayerState playing = PlayerState::Playing;
    if (!playerState_.compare_exchange_strong(playing, PlayerState::Idle))
        return;
    timerAction_ = TimerAction::Stop;
    eventTimer_->Start();
}

// The host's thread.
void TSonveloImpl::EventTimerTimer()
{
    ComPtr<ISonvelo> keepAlive(this); // a sink may release the control
    // Each pass handles one action; whoever sets another starts the timer again.
    eventTimer_->Stop();
    if (busy_ > 0) {
        eventTimer_->Start(); // once the member has returned
        return;
    }
    try {
        SONVELO_FAULT_POINT("EventTimer", throw std::runtime_error("Fault switch: event timer"));
        switch (timerAction_.load()) {
        case TimerAction::None:
            break;
        case TimerAction::BufferHandled: {
            // Taken before raising, so a notice during the event is not lost.
            TimerAction handled = TimerAction::BufferHandled;
            // Exchanged, not stored, so that a Stop set since the load above is kept for the next
            // pass.
            timerAction_.compare_exchange_strong(handled, TimerAction::None);
            if (playerState_ == PlayerState::Playing)
                FireEvent(kOnBufferHandled);
            break;
        }
        case TimerAction::Stop:
            // The output is closed first, which ends the thread that may still be refilling from
            // the input file; only then is that file closed below. The converting output is also
            // freed, so the next opening for wave buffers makes a new one.
            if (waveOut_) {
                waveOut_->Close();
            } else if (acmWaveOut_) {
                acmWaveOut_->Close();
                FreeACMWaveOut();
            }
            if (playType_ == svMP3Buffer)
                mp3_->StopPlay();
            CloseInputFile();
            // Cleared before raising: a stop the host asks for inside the
            // event stays pending.
            timerAction_ = TimerAction::None;
            FireEvent(kOnStop);
            break;
        }
    } catch (...) {
        // No exception may leave the timer's callback, so whatever a close or an event throws ends
        // here in a report.
        ReportBoundaryException(TBoundary::Timer);
    }
}
