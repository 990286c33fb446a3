/*
 * Converts WAV audio to PCM blocks through an ACM stream and passes them to a TWaveOut ring, or to
 * OnOutput when that is assigned. In file mode OpenFile reads the chunks, SetUpStream settles the
 * block sizes, FillQueue primes the ring and WaveOutBufferTrigger then adds a block at a time; in
 * buffered mode the caller supplies the chunks through Queue. Both modes share one ACM header,
 * tied to the two buffers while it is prepared. The output's callbacks can arrive on its own
 * thread, so the end of playback is passed to a timer, which closes the output.
 */
#include "audio/ACMWaveOut.h"

#include "decoders/FileLayout.h"
#include "audio/ShowMessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>

namespace {

constexpr DWORD kFileOverhead = 64; // header bytes left out of a short file's block
// Extra attempts SetTimePosition makes to fill the ring. With 250 ms before each, a seek can sleep
// for up to 1.25 seconds in its caller.
constexpr int kFillRetries = 5;
constexpr DWORD kFillRetryWaitMs = 250;

std::string SizeReport(const char* what, MMRESULT code, DWORD inputSize, DWORD outputSize)
{
    return std::string(what) + "\nResult =  " + std::to_string(code) +
           "\nInBufferSize = " + std::to_string(inputSize) +
           "\nOutBufferSize = " + std::to_string(outputSize);
}

// Block alignment and byte rate of a PCM format from its channels, rate and
// bits; false when they do not fit the format's fields.
bool DerivePcm(WAVEFORMATEX& format)
{
    // Worked out in 64 bits so that an oversized product reaches the check below instead of
    // wrapping. Two channels of 16 bits at 44100 Hz give an alignment of 4 and a rate of 176400.
    const std::uint64_t align = std::uint64_t(format.nChannels) * format.wBitsPerSample / 8;
    const std::uint64_t rate = align * format.nSamplesPerSec;
    if (align > std::numeric_limits<WORD>::max() || rate > std::numeric_limits<DWORD>::max())
        return false;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nBlockAlign = static_cast<WORD>(align);
    format.nAvgBytesPerSec = static_cast<DWORD>(rate);
    format.cbSize = 0;
    return true;
}

// Runs an operation that reports failures by its result: an exception on the
// way (out of memory for a block a header asks for, say) is shown instead.
template <class Body>
bool Guarded(Body&& body)
{
    try {
        return body();
    } catch (const std::exception& e) {
        ShowMessage(e.what());
        return false;
    }
}

} // namespace

// The starting format of mono, 8000 Hz and 16 bits gives an alignment of 2 and 16000 bytes a
// second. The timer is only set up here; WaveOutFinish starts it.
TACMWaveOut::TACMWaveOut(TComponent* owner)
    : TComponent(owner), prTimerEvent([this] { TimerEventTimer(); }, 10)
{
    outputFormat_.nChannels = 1;
    outputFormat_.nSamplesPerSec = 8000;
    outputFormat_.wBitsPerSample = 16;
    DerivePcm(outputFormat_);
}

TACMWaveOut::~TACMWaveOut()
{
    Close();
}

// Like the two setters below, stores the field alone. The derived fields follow in
// OpenBufferedStream, so a stream that is already open is not affected.
void TACMWaveOut::SetSamplesPerSec(DWORD rate)
{
    outputFormat_.nSamplesPerSec = rate;
}

void TACMWaveOut::SetChannels(WORD channels)
{
    outputFormat_.nChannels = channels;
}

// This value also matters in file mode: for a compressed file OpenFile takes the rate and channels
// from the source but keeps the sample size held here.
void TACMWaveOut::SetBitsPerSample(WORD bits)
{
    outputFormat_.wBitsPerSample = bits;
}

// Sets the end handler, which both modes share. The buffer trigger differs between them, so each
// open assigns its own.
std::unique_ptr<TWaveOut> TACMWaveOut::CreateWaveOut()
{
    auto waveOut = std::make_unique<TWaveOut>();
    waveOut->OnFinish = [this](TWaveOut&) { WaveOutFinish(); };
    return waveOut;
}

// Reads the format chunk into the source format area. The chunk is outside
// input: its extra-size field is clamped to the bytes actually read, and a
// format that the block and time arithmetic cannot use is refused.
bool TACMWaveOut::ReadFormat(MMCKINFO& riff)
{
    MMCKINFO chunk{};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    const MMRESULT result = mmioDescend(file_.Get(), &chunk, &riff, MMIO_FINDCHUNK);
    if (result != MMSYSERR_NOERROR) {
        ShowMessage("Error " + std::to_string(result));
        return false;
    }
    // Cleared before the read, so fields a short chunk lacks are zero: a 16-byte PCM chunk ends
    // before cbSize and leaves it 0.
    sourceFormat_ = tWaveFormatOut{};
    const LONG wanted = static_cast<LONG>(std::min<DWORD>(chunk.cksize, tWaveFormatOut::kSize));
    const LONG read = mmioRead(file_.Get(), reinterpret_cast<HPSTR>(sourceFormat_.bytes), wanted);
    WAVEFORMATEX& format = sourceFormat_.Format();
    // The first 16 bytes run up to wBitsPerSample, the least a usable format needs. The byte rate
    // must not be zero because block sizes and times are computed from it, some by dividing by it.
    if (read < 16 || read != wanted || format.nAvgBytesPerSec == 0 || format.nChannels == 0 ||
        format.nSamplesPerSec == 0) {
        ShowMessage(fileName_ + " has no valid wave format");
        return false;
    }
    // WAVEFORMATEX takes 18 bytes, so a 50-byte chunk yields 32 extra bytes and a 16-byte chunk
    // none.
    const WORD extraRead =
        read > static_cast<LONG>(sizeof(WAVEFORMATEX)) ? static_cast<WORD>(read - sizeof(WAVEFORMATEX)) : 0;
    // The ACM finds the extra bytes by cbSize; a larger claim would make it go past what was read.
    format.cbSize = std::min(format.cbSize, extraRead);
    // Leaves the format chunk so that the later search for the data chunk starts at the next
    // chunk.
    mmioAscend(file_.Get(), &chunk, 0);
    return true;
}

bool TACMWaveOut::Open(const std::string& fileName, UINT device)
{
    return Guarded([&] { return OpenFile(fileName, device); });
}

// Leaves the output open, paused and primed. With OnOutput assigned it stops once the format,
// stream and total time are known and returns false; state_ then stays Closed, and the stream and
// file are held until the next Close.
bool TACMWaveOut::OpenFile(const std::string& fileName, UINT device)
{
    Close();
    device_ = device;
    startFlag_ = true;
    WIN32_FILE_ATTRIBUTE_DATA attributes{};
    if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &attributes) ||
        (attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;

    sourcePosition_ = 0;
    fileName_ = fileName;
    if (!OnOutput) {
        if (!waveOut_)
            waveOut_ = CreateWaveOut();
        // Assigned on each open, since an output kept from an earlier attempt may carry the other
        // mode's trigger.
        waveOut_->OnBufferTrigger = [this](TWaveOut&) { WaveOutBufferTrigger(); };
    }

    MMIOINFO info{};
    file_.Reset(mmioOpenA(const_cast<char*>(fileName.c_str()), &info, MMIO_READ | MMIO_ALLOCBUF));
    if (!file_) {
        ShowMessage("Error opening/creating WaveFile -> " + fileName + "(+" + std::to_string(info.wErrorRet) +
                    ")");
        return false;
    }
    MMCKINFO riff{};
    // With no parent and no search flag this enters the first chunk whatever it is, hence the
    // separate test for RIFF.
    MMRESULT result = mmioDescend(file_.Get(), &riff, nullptr, 0);
    if (result == MMSYSERR_NOERROR && riff.ckid != FOURCC_RIFF)
        result = MMIOERR_CHUNKNOTFOUND;
    if (result != MMSYSERR_NOERROR) {
        ShowMessage("Error " + std::to_string(result));
        return false;
    }
    if (!ReadFormat(riff))
        return false;

    const WAVEFORMATEX& source = SourceFormat();
    if (source.wFormatTag == WAVE_FORMAT_PCM) {
        // A PCM source is played in its own format. FillQueue relies on that when it copies blocks
        // instead of converting them.
        std::memcpy(&outputFormat_, &source, sizeof outputFormat_);
        outputFormat_.cbSize = 0;
    } else {
        outputFormat_.nSamplesPerSec = source.nSamplesPerSec;
        outputFormat_.nChannels = source.nChannels;
        if (!DerivePcm(outputFormat_)) {
            ShowMessage(fileName_ + " has no valid wave format");
            return false;
        }
    }

    // One second of source per block, but no more than the file holds.
    const std::uint64_t fileSize = (std::uint64_t(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    // Also keeps the subtraction below from wrapping for files of 64 bytes or less.
    if (fileSize <= kFileOverhead) {
        ShowMessage(fileName_ + " has no valid wave format");
        return false;
    }
    // At 176400 bytes a second, a file of 100064 bytes gets a block of 100000. SetUpStream may
    // still adjust the figure.
    inputSize_ =
        static_cast<DWORD>(std::min<std::uint64_t>(source.nAvgBytesPerSec, fileSize - kFileOverhead));
    outputSize_ = 0;
    if (!SetUpStream())
        return false;

    MMCKINFO data{};
    data.ckid = mmioFOURCC('d', 'a', 't', 'a');
    result = mmioDescend(file_.Get(), &data, &riff, MMIO_FINDCHUNK);
    if (result != MMSYSERR_NOERROR) {
        ShowMessage("Error " + std::to_string(result));
        ReleaseStream();
        return false;
    }
    dataStart_ = data.dwDataOffset;
    // A header may claim more than the file holds.
    dataSize_ = WaveDataBytesPresent(data.cksize, dataStart_, fileSize);
    // An empty data chunk is accepted with OnOutput, where no block is read during the open.
    if (dataSize_ == 0 && !OnOutput) {
        ShowMessage(fileName_ + " holds no audio data");
        ReleaseStream();
        return false;
    }
    // Multiplied in 64 bits and capped at the largest DWORD: 352800 bytes at 176400 a second make
    // 2000 ms.
    totalTimeMs_ = static_cast<DWORD>(std::min<std::uint64_t>(
        std::uint64_t(dataSize_) * 1000 / source.nAvgBytesPerSec, std::numeric_limits<DWORD>::max()));

    if (OnOutput)
        return false;
    // Size and format must be set before Open, as TWaveOut ignores both unless it is closed.
    waveOut_->SetBufferSize(static_cast<int>(outputSize_));
    waveOut_->SetWaveFormaTex(outputFormat_);
    if (!waveOut_->Open(device))
        return false;
    state_ = State::Open;
    FillQueue();
    return true;
}

// Opens the converter and fits the two block sizes to each other, then allocates the buffers and
// prepares the header. inputSize_ may come out different from the size asked for, so callers of
// Queue must go by GetBufferInSize. A failure after the stream is opened releases it again.
bool TACMWaveOut::SetUpStream()
{
    ReleaseStream();
    auto* source = const_cast<WAVEFORMATEX*>(&SourceFormat());
    HACMSTREAM stream = nullptr;
    // Some codecs cannot promise conversion in real time and refuse the first call; the second
    // accepts them on those terms.
    if (acmStreamOpen(&stream, nullptr, source, &outputFormat_, nullptr, 0, 0, 0) != MMSYSERR_NOERROR &&
        acmStreamOpen(&stream, nullptr, source, &outputFormat_, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME) !=
            MMSYSERR_NOERROR)
        return false;
    stream_.Reset(stream);

    // Asks first how much output the wanted input needs, then how much input suits that output, so
    // that a full input block and a full output block belong together.
    MMRESULT result = acmStreamSize(stream, inputSize_, &outputSize_, ACM_STREAMSIZEF_SOURCE);
    if (result != MMSYSERR_NOERROR || outputSize_ == 0) {
        ShowMessage(SizeReport("Error acmStreamSize (Src)", result, inputSize_, outputSize_));
        ReleaseStream();
        return false;
    }
    result = acmStreamSize(stream, outputSize_, &inputSize_, ACM_STREAMSIZEF_DESTINATION);
    if (result != MMSYSERR_NOERROR || inputSize_ == 0) {
        ShowMessage(SizeReport("Error acmStreamSize (Dst)", result, inputSize_, outputSize_));
        ReleaseStream();
        return false;
    }

    // Both buffers get their final size before PrepareHeader stores their addresses. Resizing one
    // while the header is prepared would leave the ACM with a stale pointer.
    outputBuffer_.assign(outputSize_, 0);
    inputBuffer_.assign(inputSize_, 0);
    if (!PrepareHeader()) {
        ReleaseStream();
        return false;
    }
    return true;
}

// Starts from a blank header, so only the prepared flag is set afterwards. FillQueue reads that
// state as a stream that has not converted anything yet.
bool TACMWaveOut::PrepareHeader()
{
    header_ = ACMSTREAMHEADER{};
    header_.cbStruct = sizeof header_;
    header_.pbSrc = inputBuffer_.data();
    header_.cbSrcLength = inputSize_;
    header_.pbDst = outputBuffer_.data();
    header_.cbDstLength = outputSize_;
    const MMRESULT result = acmStreamPrepareHeader(stream_.Get(), &header_, 0);
    if (result != MMSYSERR_NOERROR) {
        ShowMessage(SizeReport("Error Prepare Header", result, inputSize_, outputSize_));
        return false;
    }
    return true;
}

// The header is unprepared while the stream and both buffers still exist; only then may they go.
void TACMWaveOut::ReleaseStream()
{
    if (stream_ && (header_.fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED)) {
        // The ACM expects the length given at preparation, and a short last block may have left a
        // smaller one here.
        header_.cbSrcLength = inputSize_;
        acmStreamUnprepareHeader(stream_.Get(), &header_, 0);
    }
    // Drops the prepared flag too, so a second release does not unprepare again.
    header_ = ACMSTREAMHEADER{};
    stream_.Reset();
    outputBuffer_.clear();
    inputBuffer_.clear();
}

// Continues from the current file position and returns 0 both at the end of the data and on a read
// error.
DWORD TACMWaveOut::ReadBlock()
{
    const LONG position = mmioSeek(file_.Get(), 0, SEEK_CUR);
    const std::uint64_t dataEnd = std::uint64_t(dataStart_) + dataSize_;
    if (position < 0 || std::uint64_t(position) >= dataEnd)
        return 0;
    // Stops at the end of the data chunk so that chunks behind it are not played as sound. With
    // data at 44, a size of 100000 and blocks of 44100, the third read starts at 88244 and takes
    // the remaining 11800 bytes.
    const LONG wanted = static_cast<LONG>(std::min<std::uint64_t>(inputSize_, dataEnd - position));
    const LONG read = mmioRead(file_.Get(), reinterpret_cast<HPSTR>(inputBuffer_.data()), wanted);
    return read > 0 ? static_cast<DWORD>(read) : 0;
}

// Callers set header_.cbSrcLength first, since it varies with the bytes read.
bool TACMWaveOut::Convert(DWORD flags)
{
    header_.cbDstLengthUsed = 0;
    return acmStreamConvert(stream_.Get(), &header_, flags) == MMSYSERR_NOERROR;
}

// Hands on a whole block of outputSize_ whatever the conversion produced, which is why callers
// zero the buffer before a short block.
bool TACMWaveOut::Deliver()
{
    if (OnOutput) {
        OnOutput(*this, outputBuffer_.data(), outputSize_);
        return true;
    }
    return waveOut_ && waveOut_->Queue(outputBuffer_.data());
}

// Reads, converts and queues until the ring is full or a short last block has gone out, and then
// returns true. False means no more data, a failed conversion or a refused block; blocks queued
// before that stay queued.
bool TACMWaveOut::FillQueue()
{
    const bool pcm = SourceFormat().wFormatTag == WAVE_FORMAT_PCM;
    for (;;) {
        const DWORD read = ReadBlock();
        if (read == 0)
            return false;
        // A finished conversion adds the done flag to the status, so an exact match with the
        // prepared flag picks out the first conversion after a preparation. That one must start
        // the stream; later ones continue it.
        const DWORD first = header_.fdwStatus == ACMSTREAMHEADER_STATUSF_PREPARED
                                ? ACM_STREAMCONVERTF_START
                                : ACM_STREAMCONVERTF_BLOCKALIGN;
        if (read < inputSize_) {
            std::fill(outputBuffer_.begin(), outputBuffer_.end(), 0);
            if (pcm) {
                std::memcpy(outputBuffer_.data(), inputBuffer_.data(), std::min(read, outputSize_));
            } else {
                // The remainder is converted without the block-align flag and with the end flag,
                // so the codec takes all of it and gives out what it still holds.
                header_.cbSrcLength = read;
                Convert(first | ACM_STREAMCONVERTF_END);
            }
            Deliver();
            return true;
        }
        header_.cbSrcLength = inputSize_;
        if (pcm)
            std::memcpy(outputBuffer_.data(), inputBuffer_.data(), std::min(inputSize_, outputSize_));
        else if (!Convert(first) && !Convert(ACM_STREAMCONVERTF_BLOCKALIGN))
            return false;
        // A refused block would make the fill read the whole file.
        if (!Deliver())
            return false;
        // One free buffer means full, because TWaveOut keeps one slot empty: with 8 buffers the
        // loop ends at 7 queued.
        if (!OnOutput && waveOut_->GetBufferFree() == 1)
            return true;
    }
}

// Called from TWaveOut::HandleBuffer with the ring's lock held, and adds at most one block. At the
// end of the data it queues nothing, so the ring runs dry and TWaveOut raises OnFinish.
void TACMWaveOut::WaveOutBufferTrigger()
{
    const DWORD read = ReadBlock();
    if (read == 0)
        return;
    const bool pcm = SourceFormat().wFormatTag == WAVE_FORMAT_PCM;
    if (read < inputSize_)
        std::fill(outputBuffer_.begin(), outputBuffer_.end(), 0);
    header_.cbSrcLength = read;
    if (pcm)
        std::memcpy(outputBuffer_.data(), inputBuffer_.data(), std::min(read, outputSize_));
    else
        Convert(ACM_STREAMCONVERTF_BLOCKALIGN);
    Deliver();
}

void TACMWaveOut::WaveOutBufferedTrigger()
{
    if (OnBufferEmpty)
        OnBufferEmpty(*this);
}

// Usually runs on the output's callback thread. TWaveOut::Close waits for that thread, so closing
// here would make it wait for itself; the timer does it instead.
void TACMWaveOut::WaveOutFinish()
{
    state_ = State::Finished;
    prTimerEvent.Start();
}

void TACMWaveOut::TimerEventTimer()
{
    if (waveOut_)
        waveOut_->Close();
    // Stopped before OnEnd so that one finish gives one notification, even if the handler runs a
    // message loop.
    prTimerEvent.Stop();
    if (OnEnd)
        OnEnd(*this);
}

// Closes the output, moves the file, restarts the converter, then reopens and refills the output.
// Blocks queued from the old position are dropped.
bool TACMWaveOut::SetTimePosition(DWORD seconds)
{
    if (state_ == State::Closed || OnOutput || !waveOut_ || !file_)
        return false;
    // Close ends the callback thread, so the trigger no longer reads the file or uses the header
    // while both are changed below.
    if (!waveOut_->Pause() || !waveOut_->Close())
        return false;
    // Three seconds into a file of 176400 bytes a second with data at 44 gives offset 529244. The
    // sum is kept in 64 bits because mmioSeek takes only a LONG.
    const std::uint64_t offset = std::uint64_t(seconds) * SourceFormat().nAvgBytesPerSec + dataStart_;
    if (offset > std::uint64_t(std::numeric_limits<LONG>::max()))
        return false;
    const LONG target = static_cast<LONG>(offset);
    if (mmioSeek(file_.Get(), target, SEEK_SET) == -1)
        return false;
    startFlag_ = true;
    // Preparing the header afresh clears its done flag, so FillQueue starts the conversion anew
    // instead of continuing from the old position.
    if (header_.fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED) {
        header_.cbSrcLength = inputSize_;
        acmStreamUnprepareHeader(stream_.Get(), &header_, 0);
    }
    if (!PrepareHeader())
        return false;
    if (mmioSeek(file_.Get(), target, SEEK_SET) == -1)
        return false;
    if (!waveOut_->Open(device_))
        return false;
    // The reopened device counts from zero; GetTimePosition adds this as the base. It is an offset
    // in the file, not in the data.
    sourcePosition_ = static_cast<DWORD>(offset);

    bool filled = FillQueue();
    // Each retry goes to the same place, one second of source beyond the target.
    const std::uint64_t retryOffset = offset + SourceFormat().nAvgBytesPerSec;
    for (int i = 0;
         !filled && i < kFillRetries && retryOffset <= std::uint64_t(std::numeric_limits<LONG>::max()); ++i) {
        mmioSeek(file_.Get(), static_cast<LONG>(retryOffset), SEEK_SET);
        Sleep(kFillRetryWaitMs);
        filled = FillQueue();
    }
    // Open leaves the output paused, so playback resumes only if it was running before the seek.
    return state_ == State::Playing ? waveOut_->Play() : waveOut_->Pause();
}

DWORD TACMWaveOut::GetTimePosition() const
{
    if (state_ == State::Closed || OnOutput || !waveOut_)
        return 0;
    const DWORD rate = outputFormat_.nSamplesPerSec;
    const DWORD sourceRate = SourceFormat().nAvgBytesPerSec;
    // Whole seconds played since the last open plus those skipped by seeking. After a seek to
    // offset 529244 at 176400 bytes a second, 88200 samples played at 44100 Hz give 2 + 3 = 5.
    return (rate ? waveOut_->GetPositionTime() / rate : 0) + (sourceRate ? sourcePosition_ / sourceRate : 0);
}

bool TACMWaveOut::OpenBuffered(UINT device, DWORD inputSize, const tWaveFormatOut& format)
{
    return Guarded([&] { return OpenBufferedStream(device, inputSize, format); });
}

bool TACMWaveOut::OpenBufferedStream(UINT device, DWORD inputSize, const tWaveFormatOut& format)
{
    Close();
    startFlag_ = true;
    device_ = device;
    inputSize_ = inputSize;
    if (!OnOutput) {
        if (!waveOut_)
            waveOut_ = CreateWaveOut();
        waveOut_->OnBufferTrigger = [this](TWaveOut&) { WaveOutBufferedTrigger(); };
        // The count comes first because a trigger position above the count is ignored. With these
        // values OnBufferEmpty is raised while fewer than 5 blocks are queued.
        waveOut_->SetBufferCount(8);
        waveOut_->SetTriggerPosition(5);
    }
    sourceFormat_ = format;
    WAVEFORMATEX& source = sourceFormat_.Format();
    // Keeps the claimed extra bytes within the 128 of the struct, of which 110 lie behind the
    // WAVEFORMATEX.
    source.cbSize = std::min<WORD>(source.cbSize, tWaveFormatOut::kMaxExtra);
    if (!DerivePcm(outputFormat_) || inputSize_ == 0) {
        ShowMessage("OpenACM Failed");
        return false;
    }
    outputSize_ = outputFormat_.nAvgBytesPerSec;
    if (!SetUpStream()) {
        ShowMessage("OpenACM Failed");
        return false;
    }
    fileName_.clear();
    if (!OnOutput) {
        // An output kept from an earlier attempt must be closed, or it would ignore the new size
        // and format.
        waveOut_->Close();
        waveOut_->SetBufferSize(static_cast<int>(outputSize_));
        waveOut_->SetWaveFormaTex(outputFormat_);
        // Open switches end padding off, so the padding is set only after it succeeds.
        if (!waveOut_->Open(device)) {
            ShowMessage("Failed Open prWaveOut\nDevice " + std::to_string(static_cast<int>(device)));
            return false;
        }
        // Chunks of a live stream: its end is played out whole.
        waveOut_->SetEndPadding(true);
    }
    state_ = State::Open;
    return true;
}

bool TACMWaveOut::Queue(const void* data)
{
    return Guarded([&] { return QueueChunk(data); });
}

// True only when the ring is full after this chunk; false covers both room left and each failure.
// data must hold inputSize_ bytes, the size settled by SetUpStream.
bool TACMWaveOut::QueueChunk(const void* data)
{
    if (state_ == State::Closed || !stream_)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::memcpy(inputBuffer_.data(), bytes, inputSize_);
    header_.cbSrcLength = inputSize_;
    // Set by each open and by Reset, so the first chunk after either starts the conversion afresh.
    const DWORD flags = startFlag_ ? ACM_STREAMCONVERTF_START : ACM_STREAMCONVERTF_BLOCKALIGN;
    startFlag_ = false;
    // Cleared so that a conversion that produces nothing is not mistaken for the length of the
    // previous one.
    header_.cbDstLengthUsed = 0;
    const MMRESULT result = acmStreamConvert(stream_.Get(), &header_, flags);
    // A codec that cannot convert yet is not reported; such a chunk ends at the length check
    // below.
    if (result != MMSYSERR_NOERROR && result != ACMERR_NOTPOSSIBLE) {
        ShowMessage("Error StreamConvert " + std::to_string(result));
        return false;
    }
    // The ring takes blocks of exactly outputSize_ bytes, so a shorter result is not queued.
    // OnOutput gets a count and can take it.
    if (header_.cbDstLengthUsed != outputSize_) {
        if (OnOutput && header_.cbDstLengthUsed > 0)
            OnOutput(*this, outputBuffer_.data(), header_.cbDstLengthUsed);
        return false;
    }
    if (OnOutput) {
        OnOutput(*this, outputBuffer_.data(), outputSize_);
        return false;
    }
    // Once the end timer has closed the output there is nothing to queue on;
    // that is not a refusal worth a message.
    if (!waveOut_ || waveOut_->GetState() == TWaveOut::State::Closed)
        return false;
    if (!waveOut_->Queue(outputBuffer_.data())) {
        char text[64];
        std::snprintf(text, sizeof text, "Error prWaveOut->Queue(pbOutBuf) 0x%02X 0x%02X", bytes[0],
                      inputSize_ > 1 ? bytes[1] : 0);
        ShowMessage(text);
    }
    return waveOut_->GetBufferFree() == 1;
}

void TACMWaveOut::Play()
{
    if (state_ == State::Closed)
        return;
    // Set before the output is started, because TWaveOut::Play may raise OnFinish at once and
    // WaveOutFinish must have the last word on the state.
    state_ = State::Playing;
    try {
        if (!OnOutput && waveOut_)
            waveOut_->Play();
    } catch (...) {
    }
}

void TACMWaveOut::Pause()
{
    if (state_ == State::Closed)
        return;
    state_ = State::Paused;
    if (!OnOutput && waveOut_)
        waveOut_->Pause();
}

bool TACMWaveOut::GetPlaying() const
{
    // A paused output counts as playing; GetPaused tells the two apart.
    return state_ == State::Playing || state_ == State::Paused;
}

// Can be called in any state and more than once, as each part is freed only if it is held. The
// output goes first, because its callback thread uses the file, header and buffers freed after it.
bool TACMWaveOut::Close()
{
    bool result = true;
    // Keeps a finish that has not been reported yet from raising OnEnd after the close.
    prTimerEvent.Stop();
    if (state_ != State::Closed) {
        if (!OnOutput && waveOut_) {
            if (state_ == State::Playing)
                waveOut_->Pause();
            waveOut_->Close();
            waveOut_.reset();
        }
        state_ = State::Closed;
    }
    // A stream set up for reading a format alone (OnOutput) is freed here too.
    if (stream_) {
        if (header_.fdwStatus & ACMSTREAMHEADER_STATUSF_PREPARED) {
            header_.cbSrcLength = inputSize_;
            acmStreamUnprepareHeader(stream_.Get(), &header_, 0);
        }
        header_ = ACMSTREAMHEADER{};
        // Release gives up the handle before the call, so it is not closed a second time even when
        // the call fails.
        if (acmStreamClose(stream_.Release(), 0) != MMSYSERR_NOERROR)
            result = false;
    }
    outputBuffer_.clear();
    inputBuffer_.clear();
    if (file_ && mmioClose(file_.Release(), 0) != MMSYSERR_NOERROR)
        result = false;
    return result;
}

// Reopens the output on the same device with an empty ring. The file position and the converter
// stay as they are.
bool TACMWaveOut::ResetForMove()
{
    if (state_ == State::Closed || OnOutput || !waveOut_)
        return false;
    if (!waveOut_->Pause() || !waveOut_->Close() || !waveOut_->Open(device_))
        return false;
    return state_ == State::Playing ? waveOut_->Play() : true;
}

bool TACMWaveOut::Reset()
{
    startFlag_ = true;
    return waveOut_ ? waveOut_->Reset() : false;
}

int TACMWaveOut::GetBufferFree() const
{
    return waveOut_ ? waveOut_->GetBufferFree() : 0;
}

DWORD TACMWaveOut::GetPosition() const
{
    return waveOut_ ? waveOut_->GetPosition() : 0;
}

// Counts whole output blocks played, not source bytes: position 100000 with blocks of 44100 gives
// 2.
DWORD TACMWaveOut::GetSrcPosition() const
{
    return outputSize_ ? GetPosition() / outputSize_ : 0;
}
