// Whole-file playback of the control: own-format files (PlayType 0) and wave
// files (PlayType 1), read ahead into the wave output and refilled block by
// block from its callback thread; Position and Length of every play type
// except MP3; seeking.
#include "control/Sonveloimpl1.h"

#include "text/AnsiText.h"
#include "decoders/FileLayout.h"
#include "decoders/G7231Decoder.h"

#include <algorithm>
#include <vector>

namespace {

// What Open and a seek return when the file cannot be read or played.
constexpr HRESULT kFileFailure = static_cast<HRESULT>(0xFFFFFFFF);

bool IsExistingFile(const std::string& name)
{
    const DWORD attributes = GetFileAttributesW(ToWide(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::int64_t FileSize(std::FILE* file)
{
    const std::int64_t start = _ftelli64(file);
    if (_fseeki64(file, 0, SEEK_END) != 0)
        return 0;
    const std::int64_t size = _ftelli64(file);
    _fseeki64(file, start, SEEK_SET);
    return std::max<std::int64_t>(size, 0);
}

} // namespace

// ---- Opening --------------------------------------------------------------

HRESULT TSonveloImpl::OpenTalvoricFile()
{
    inputKind_ = InputKind::TalvoricFile;
    fileTotal_ = 0;
    if (!waveOut_) {
        CreateWaveOut();
        FreeACMWaveOut();
    }
    ConfigureFileOutput(kTalvoricFileBufferSize, kTalvoricFileBufferCount, kTalvoricFileTrigger);
    CloseInputFile();
    if (!OpenInputFile())
        return kFileFailure;
    fileTotal_ = FileSize(inputFile_.get());
    fileReadPosition_ = 0;
    if (fileTotal_ == 0) {
        // Nothing to play: no playback could ever end.
        CloseInputFile();
        return kFileFailure;
    }
    if (waveOut_->Open(static_cast<UINT>(outputDevice_)))
        PrefetchFileBlocks();
    else
        CloseInputFile();
    playerState_ = PlayerState::Opened;
    return S_OK;
}

void TSonveloImpl::OpenWaveFile()
{
    fileTotal_ = 0;
    if (!acmWaveOut_) {
        CreateACMWaveOut();
        FreeWaveOut();
    }
    if (fileName_.empty() || !IsExistingFile(fileName_))
        return;
    // No system codec may take a G.723.1 file: its format is what counts.
    const bool opened = acmWaveOut_->Open(fileName_, static_cast<UINT>(outputDevice_));
    inputKind_ = InputKind::WaveFile;
    if (IsG7231Format(acmWaveOut_->GetFormat(), acmWaveOut_->GetAvgBytesPerSec())) {
        acmWaveOut_->Close();
        OpenG7231File();
        return;
    }
    if (!opened) {
        // The converting player has shown why; the control stays idle.
        acmWaveOut_->Close();
        return;
    }
    fileTotal_ = acmWaveOut_->GetTimeTotal() / 1000;
    playerState_ = PlayerState::Opened;
}

void TSonveloImpl::OpenG7231File()
{
    FreeACMWaveOut();
    if (!waveOut_)
        CreateWaveOut();
    ConfigureFileOutput(kG7231FileBufferSize, kG7231FileBufferCount, kG7231FileTrigger);
    InitG7231Decoder();
    waveOut_->Open(static_cast<UINT>(outputDevice_));
    CloseInputFile();
    if (!OpenInputFile())
        return;
    // The frames start right after the fixed header; no chunk is parsed.
    fileTotal_ =
        static_cast<std::int64_t>(G7231FrameBytes(static_cast<std::uint64_t>(FileSize(inputFile_.get()))));
    if (fileTotal_ == 0) {
        // No frames: nothing plays, the control stays idle.
        CloseInputFile();
        waveOut_->Close();
        return;
    }
    if (!SeekInputFile(kG7231FileHeader))
        return;
    PrefetchFileBlocks();
    playerState_ = PlayerState::Opened;
}

// Buffer settings take effect only while the output is closed.
void TSonveloImpl::ConfigureFileOutput(int bufferSize, int bufferCount, int trigger)
{
    if (waveOut_->GetState() != TWaveOut::State::Closed)
        waveOut_->Close();
    waveOut_->OnBufferTrigger = [this](TWaveOut&) { BufferHandler(); };
    waveOut_->OnFinish = [this](TWaveOut&) { EndHandler(); };
    waveOut_->SetChannels(1);
    waveOut_->SetBufferSize(bufferSize);
    waveOut_->SetBufferCount(bufferCount);
    waveOut_->SetTriggerPosition(trigger);
}

// ---- The input file -------------------------------------------------------

bool TSonveloImpl::OpenInputFile()
{
    inputFile_.reset(std::fopen(fileName_.c_str(), "rb"));
    return inputFile_ != nullptr;
}

// Positions the file for the next read; the file is forgotten when it fails.
bool TSonveloImpl::SeekInputFile(std::int64_t offset)
{
    fileReadPosition_ = offset;
    if (_fseeki64(inputFile_.get(), offset, SEEK_SET) == 0)
        return true;
    CloseInputFile();
    return false;
}

void TSonveloImpl::CloseInputFile()
{
    inputFile_.reset();
}

// Fills all but one buffer of the ring.
void TSonveloImpl::PrefetchFileBlocks()
{
    for (int queued = 0; queued < waveOut_->GetBufferCount() - 1; ++queued) {
        if (!QueueFileBlock())
            break;
    }
}

// Reads the next block, zero-padded after the last byte read, and queues it.
// The file is closed once it is read to its end (or cannot be read on).
bool TSonveloImpl::QueueFileBlock()
{
    const bool ownFormat = inputKind_ == InputKind::TalvoricFile;
    const std::size_t blockSize = ownFormat ? kTalvoricFileBlock : kG7231FileBlock;
    const std::int64_t end =
        ownFormat ? fileTotal_ : fileTotal_ + static_cast<std::int64_t>(kG7231FileHeader);
    if (!inputFile_ || fileReadPosition_ >= end)
        return false;
    std::vector<std::uint8_t> block(blockSize, 0);
    const std::size_t read = std::fread(block.data(), 1, blockSize, inputFile_.get());
    fileReadPosition_ += static_cast<std::int64_t>(read);
    if (read == 0 || fileReadPosition_ >= end)
        CloseInputFile();
    if (read == 0)
        return false;
    VARIANT_BOOL queued = VARIANT_FALSE;
    QueueDecoded(ownFormat, block.data(), block.size(), queued);
    return true;
}

// The wave output's callback thread: a buffer has played, queue the next.
void TSonveloImpl::RefillFromFile()
{
    if (waveOut_)
        QueueFileBlock();
}

// ---- Length and Position --------------------------------------------------

// Bytes of an own-format file; seconds of a wave file.
LONG TSonveloImpl::FileLength() const
{
    std::int64_t length = fileTotal_;
    if (waveOut_ && inputKind_ == InputKind::WaveFile)
        length /= kG7231BytesPerSecond;
    return ClampToLong(static_cast<std::uint64_t>(std::max<std::int64_t>(length, 0)));
}

// Seconds of a G.723.1 wave file, else compressed own-format bytes.
LONG TSonveloImpl::WaveOutputPosition() const
{
    const std::uint64_t played = waveOut_->GetPosition();
    if (inputKind_ == InputKind::WaveFile)
        return G7231PlayedSeconds(played, positionBase_);
    return TalvoricPlayedPosition(played, positionBase_);
}

// ---- Seeking --------------------------------------------------------------

HRESULT TSonveloImpl::SeekFile(LONG position)
{
    switch (inputKind_.load()) {
    case InputKind::TalvoricFile:
        return waveOut_ ? SeekTalvoricFile(position) : S_OK;
    case InputKind::WaveFile:
        if (waveOut_)
            return SeekG7231File(position);
        if (acmWaveOut_)
            SeekConvertedFile(position);
        return S_OK;
    default:
        return S_OK; // buffered input cannot be repositioned
    }
}

HRESULT TSonveloImpl::SeekTalvoricFile(LONG offset)
{
    positionBase_ = TalvoricSeekBase(offset);
    if (playerState_ == PlayerState::Idle || positionBase_ >= fileTotal_)
        return S_OK;
    const bool paused = playerState_ == PlayerState::Paused;
    if (!ReopenFileOutput(positionBase_))
        return kFileFailure;
    return ResumeAfterSeek(paused);
}

HRESULT TSonveloImpl::SeekG7231File(LONG seconds)
{
    if (playerState_ == PlayerState::Idle)
        return S_OK;
    const G7231SeekTarget target = G7231SeekTo(seconds);
    if (target.offset >= static_cast<std::uint64_t>(std::max<std::int64_t>(fileTotal_, 0))) {
        // Beyond the end: the playback ends and Position reads the length.
        playerState_ = PlayerState::Idle;
        positionBase_ = static_cast<std::uint32_t>(FileLength());
        timerAction_ = TimerAction::Stop;
        eventTimer_->Start();
        return S_OK;
    }
    const bool paused = playerState_ == PlayerState::Paused;
    if (!ReopenFileOutput(static_cast<std::int64_t>(target.offset + kG7231FileHeader)))
        return kFileFailure;
    positionBase_ = target.second;
    return ResumeAfterSeek(paused);
}

void TSonveloImpl::SeekConvertedFile(LONG seconds)
{
    const LONG target = std::max<LONG>(seconds, 0);
    if (target >= fileTotal_)
        return;
    acmWaveOut_->SetTimePosition(static_cast<DWORD>(target));
    acmWaveOut_->Play();
}

// Closes the output (which ends the refills on its thread), reads the file
// from fileOffset and opens the output again with the first blocks queued.
bool TSonveloImpl::ReopenFileOutput(std::int64_t fileOffset)
{
    waveOut_->Pause();
    waveOut_->Close();
    if (!inputFile_ && !OpenInputFile())
        return false;
    if (!SeekInputFile(fileOffset))
        return false;
    if (!waveOut_->Open(static_cast<UINT>(outputDevice_))) {
        CloseInputFile();
        return false;
    }
    playerState_ = PlayerState::Opened;
    PrefetchFileBlocks();
    return true;
}

// A seek leaves a paused playback paused; any other plays on (OnStart again).
HRESULT TSonveloImpl::ResumeAfterSeek(bool paused)
{
    if (paused) {
        playerState_ = PlayerState::Paused;
        return S_OK;
    }
    return Play();
}
