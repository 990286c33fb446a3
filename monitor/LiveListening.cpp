// TMonitorMainForm: live listening. The listening download grows the
// recording file; a second, read-only stream on it cuts chunks at fixed
// offsets and hands them to the player control, paced by the 500 ms play
// timer and the player's buffer-handled event.

#include "Monitormain.h"

#include "Application.h"
#include "Exceptions.h"
#include "FileStream.h"
#include "FtpClient.h"
#include "ListeningRules.h"
#include "Memo.h"
#include "Menus.h"
#include "Sonvelo.h"
#include "Timer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace {

const char kUnsupportedEncoding[] = "Error: Unsupported encoding!";
// Chunks queued per play timer tick at most.
const int kChunksPerTick = 10;

// The growing recording, shared with the download.
std::unique_ptr<TFileStream> OpenRecording(const std::string& path)
{
    try {
        return std::make_unique<TFileStream>(path, FileMode::OpenRead);
    } catch (const EFOpenError&) {
        // Not there yet: the next progress event tries again.
        return nullptr;
    }
}

} // namespace

void TMonitorMainForm::CreatePlayer()
{
    Sonvelo1.OnStop = [this] { Sonvelo1Stop(); };
    Sonvelo1.OnBufferHandled = [this] { Sonvelo1BufferHandled(); };
    StartPlayTimer.OnTimer = [this] { StartPlayTimerTimer(); };
    PlayTimer.OnTimer = [this] { PlayTimerTimer(); };
    RealPlayStartTimer.OnTimer = [this] { RealPlayStartTimerTimer(); };
    Simulate1.OnClick = [this] { Simulate1Click(); };
    if (!Sonvelo1.Available())
        Line("Live listening is not available: " + Sonvelo1.CreationError(), PaneLevel::Always);
}

void TMonitorMainForm::FtpClient2Progress(std::int64_t bytes)
{
    if (!TransferStarted) {
        StartPlayTimer.SetEnabled(true);
        TransferStarted = true;
    }
    // Straight to the pane: the byte counts are not logged.
    if (FtpMessageLevel == TFtpMessageLevel::All)
        Memo1.LinesAdd(FtpClient2.HostName + " " + FtpTexts.MMF62 + std::to_string(bytes));
    LogMarker("R");
    if (!RecordingStream)
        RecordingStream = OpenRecording(ExeDir + RecordingFileName(FtpTexts.MMF35));
}

void TMonitorMainForm::StartPlayTimerTimer()
{
    StartPlayTimer.SetEnabled(false);
    if (!MonitoredRecord)
        return;
    const std::optional<ListeningMode> mode = ListeningModeFor(MonitoredRecord->Encoding);
    if (!mode) {
        Line(kUnsupportedEncoding, PaneLevel::Always);
        DisplayMessage(kUnsupportedEncoding);
        return;
    }
    ChunkSize = mode->chunkSize;
    if (mode->codec.empty()) {
        Sonvelo1.SetPlayType(mode->playType);
        Sonvelo1.SetBufferSize(mode->bufferSize);
    } else {
        const std::string path = ExeDir + TemplateFileName(mode->codec);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::u8path(path), error))
            Application().ShowMessage(path + " not exists");
        Sonvelo1.SetPlayType(mode->playType);
        Sonvelo1.SetBufferSize(mode->bufferSize);
        Sonvelo1.SetBufferCount(mode->bufferCount);
        Sonvelo1.SetFilename(path);
    }
    ChunkBuffer.assign(static_cast<std::size_t>(ChunkSize), 0);
    Sonvelo1.Open(OutputDevice);
    PlayerBuffers = Sonvelo1.BufferFree();
    if (Playing) {
        Line("StopBeforePlay", PaneLevel::Always);
        Sonvelo1.Stop();
        PlayState = TPlayState::StopBeforePlay;
        Playing = false;
    }
    // A restart after the player ran dry goes on from the read position.
    const std::int64_t read = RecordingStream ? RecordingStream->Position() : 0;
    NeedBytes = static_cast<std::int32_t>(
        std::min<std::int64_t>(read + 2 * std::int64_t{ChunkSize}, std::numeric_limits<std::int32_t>::max()));
    Line("Need bytes " + std::to_string(NeedBytes) + " before play.", PaneLevel::Always);
}

void TMonitorMainForm::PlayTimerTimer()
{
    bool startPlaying = false;
    if (RecordingStream && !Playing && NeedBytes != 0 && RecordingStream->Size() >= NeedBytes) {
        NeedBytes = 0;
        Playing = true;
        startPlaying = true;
    }
    if (DebugMode() && (RecordingStream || Playing)) {
        if (!RecordingStream)
            Memo1.LinesAdd("DEBUG: No audio stream.");
        if (!Playing)
            Memo1.LinesAdd("DEBUG: OCX not playing");
    }
    for (int j = 0; j < kChunksPerTick; ++j)
        ReadandQueueBuffer();
    if (startPlaying) {
        RealPlayStartTimer.SetInterval(1);
        RealPlayStartTimer.SetEnabled(true);
    }
}

void TMonitorMainForm::RealPlayStartTimerTimer()
{
    RealPlayStartTimer.SetEnabled(false);
    stopRequested_ = false;
    Sonvelo1.Play();
    PlayState = TPlayState::Playing;
    Line("Play", PaneLevel::Always);
}

void TMonitorMainForm::ReadandQueueBuffer()
{
    if (!Playing || !RecordingStream
        || !WholeChunkOnDisk(RecordingStream->Size(), RecordingStream->Position(), ChunkSize))
        return;
    const int free = Sonvelo1.BufferFree();
    if (free < 2) {
        if (DebugMode())
            Memo1.LinesAdd("DEBUG: No buffers free.");
        return;
    }
    // Every buffer free while playing: the player ran empty and stops; a
    // chunk handed over now would go with its output. It is read again when
    // playback starts again.
    if (PlayState == TPlayState::Playing && free >= PlayerBuffers)
        return;
    ChunkBuffer.resize(static_cast<std::size_t>(ChunkSize));
    const std::int64_t start = RecordingStream->Position();
    if (RecordingStream->Read(ChunkBuffer.data(), ChunkBuffer.size()) != ChunkBuffer.size()) {
        // The file shrank under the reader: the chunk is read again once whole.
        RecordingStream->Seek(start);
        return;
    }
    Sonvelo1.QueueBuffer(ChunkBuffer.data(), ChunkBuffer.size());
    if (FtpMessageLevel == TFtpMessageLevel::All)
        Memo1.LinesAdd(FtpTexts.MMF51 + " " + std::to_string(RecordingStream->Position()));
    LogMarker("B");
}

void TMonitorMainForm::Sonvelo1BufferHandled()
{
    if (RecordingStream && RecordingStream->Size() - RecordingStream->Position() > 4)
        ReadandQueueBuffer();
}

bool TMonitorMainForm::PlayerRanDry() const
{
    // Playing, no Stop asked for, and the download still running.
    return PlayState == TPlayState::Playing && !stopRequested_ && RecordingStream && TransferStarted &&
           FtpClient2.Connected();
}

void TMonitorMainForm::Sonvelo1Stop()
{
    Line("Stop", PaneLevel::Always);
    const bool ranDry = PlayerRanDry();
    if (PlayState == TPlayState::StopBeforePlay || ranDry) {
        StartPlayTimer.SetEnabled(true);
        TransferStarted = true;
    }
    PlayState = TPlayState::Stopped;
    Playing = false;
    DrawList();
    // A player that ran dry starts again from the read position once enough
    // new data is on disk; otherwise the stream goes (after a stop before play
    // the next progress event opens it again at 0).
    if (!ranDry)
        RecordingStream.reset();
}

void TMonitorMainForm::ListeningFeedEnded()
{
    // A start still pending belongs to the session that ended.
    StartPlayTimer.SetEnabled(false);
    NeedBytes = 0;
    RecordingStream.reset();
}

void TMonitorMainForm::StopPlaying()
{
    stopRequested_ = true;
    Sonvelo1.Stop();
}

void TMonitorMainForm::Simulate1Click()
{
    if (!DebugMode())
        return;
    StartPlayTimer.SetEnabled(true);
    TransferStarted = true;
    // The file the last listening download wrote.
    RecordingStream = OpenRecording(ExeDir + RecordingFileName(FtpTexts.MMF35));
}
