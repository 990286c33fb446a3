// LiveListening: the player side of the listening session.

#include "network/LiveListening.h"

#include "windowing/Application.h"
#include "support/Exceptions.h"
#include "streams/FileStream.h"
#include "ftp/FtpClient.h"
#include "network/FtpSessionRules.h"
#include "lang/LanguageTables.h"
#include "network/ListeningRules.h"
#include "windows/MonitorPane.h"
#include "recorders/Recorder.h"
#include "playback/Sonvelo.h"
#include "runtime/Timer.h"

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

LiveListening::LiveListening(TSonvelo& player, ListeningTimers timers, const TFtpClient& download,
                             MonitorPane& pane, const MessageTexts& messages, const std::string& folder,
                             Window window)
    : player_(player), timers_(timers), download_(download), pane_(pane), messages_(messages),
      folder_(folder), window_(std::move(window))
{
    player_.OnStop = [this] { Sonvelo1Stop(); };
    player_.OnBufferHandled = [this] { Sonvelo1BufferHandled(); };
    timers_.startPlay.OnTimer = [this] { StartPlayTimerTimer(); };
    timers_.play.OnTimer = [this] { PlayTimerTimer(); };
    timers_.realPlayStart.OnTimer = [this] { RealPlayStartTimerTimer(); };
}

void LiveListening::ReportPlayer()
{
    if (!player_.Available())
        pane_.Line("Live listening is not available: " + player_.CreationError(), PaneLevel::Always);
}

std::string LiveListening::RecordingPath() const
{
    return folder_ + RecordingFileName(messages_.Text(35));
}

void LiveListening::DownloadProgress(std::int64_t bytes)
{
    if (!transferStarted_) {
        // A session's first block: its recording is read from the start. A stream an earlier
        // session left (its player ran dry) would read on from its old place.
        FeedEnded();
        timers_.startPlay.SetEnabled(true);
        transferStarted_ = true;
    }
    // Straight to the pane: the byte counts are not logged.
    if (pane_.Level() == TFtpMessageLevel::All)
        pane_.Show(download_.HostName + " " + messages_.Text(62) + std::to_string(bytes));
    pane_.LogMarkerLater("R");
    if (!recordingStream_)
        recordingStream_ = OpenRecording(RecordingPath());
}

void LiveListening::StartPlayTimerTimer()
{
    timers_.startPlay.SetEnabled(false);
    if (!monitoredRecord_)
        return;
    const std::optional<ListeningMode> mode = ListeningModeFor(monitoredRecord_->Encoding);
    if (!mode) {
        pane_.Line(kUnsupportedEncoding, PaneLevel::Always);
        window_.message(kUnsupportedEncoding);
        return;
    }
    chunkSize_ = mode->chunkSize;
    if (mode->codec.empty()) {
        player_.SetPlayType(mode->playType);
        player_.SetBufferSize(mode->bufferSize);
    } else {
        const std::string path = folder_ + TemplateFileName(mode->codec);
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::u8path(path), error))
            Application().ShowMessage(path + " not exists");
        player_.SetPlayType(mode->playType);
        player_.SetBufferSize(mode->bufferSize);
        player_.SetBufferCount(mode->bufferCount);
        player_.SetFilename(path);
    }
    chunkBuffer_.assign(static_cast<std::size_t>(chunkSize_), 0);
    player_.Open(outputDevice_);
    playerBuffers_ = player_.BufferFree();
    if (playing_) {
        pane_.Line("StopBeforePlay", PaneLevel::Always);
        player_.Stop();
        playState_ = TPlayState::StopBeforePlay;
        playing_ = false;
    }
    // A restart after the player ran dry goes on from the read position.
    const std::int64_t read = recordingStream_ ? recordingStream_->Position() : 0;
    needBytes_ = static_cast<std::int32_t>(std::min<std::int64_t>(read + 2 * std::int64_t{chunkSize_},
                                                                  std::numeric_limits<std::int32_t>::max()));
    pane_.Line("Need bytes " + std::to_string(needBytes_) + " before play.", PaneLevel::Always);
}

void LiveListening::PlayTimerTimer()
{
    pane_.FlushMarkers();
    bool startPlaying = false;
    if (recordingStream_ && !playing_ && needBytes_ != 0 && recordingStream_->Size() >= needBytes_) {
        needBytes_ = 0;
        playing_ = true;
        startPlaying = true;
    }
    if (DebugMode() && (recordingStream_ || playing_)) {
        if (!recordingStream_)
            pane_.Show("DEBUG: No audio stream.");
        if (!playing_)
            pane_.Show("DEBUG: OCX not playing");
    }
    // A call that queues nothing leaves nothing changed for the next ones,
    // which would only ask the stream again (and show their debug lines).
    for (int j = 0; j < kChunksPerTick; ++j)
        if (!ReadandQueueBuffer() && !DebugMode())
            break;
    if (startPlaying) {
        timers_.realPlayStart.SetInterval(1);
        timers_.realPlayStart.SetEnabled(true);
    }
}

void LiveListening::RealPlayStartTimerTimer()
{
    timers_.realPlayStart.SetEnabled(false);
    stopRequested_ = false;
    player_.Play();
    playState_ = TPlayState::Playing;
    pane_.Line("Play", PaneLevel::Always);
}

bool LiveListening::ReadandQueueBuffer()
{
    if (!playing_ || !recordingStream_ ||
        !WholeChunkOnDisk(recordingStream_->Size(), recordingStream_->Position(), chunkSize_))
        return false;
    const int free = player_.BufferFree();
    if (free < 2) {
        if (DebugMode())
            pane_.Show("DEBUG: No buffers free.");
        return false;
    }
    // Every buffer free while playing: the player ran empty and stops; a
    // chunk handed over now would go with its output. It is read again when
    // playback starts again.
    if (playState_ == TPlayState::Playing && free >= playerBuffers_)
        return false;
    chunkBuffer_.resize(static_cast<std::size_t>(chunkSize_));
    const std::int64_t start = recordingStream_->Position();
    if (recordingStream_->Read(chunkBuffer_.data(), chunkBuffer_.size()) != chunkBuffer_.size()) {
        // The file shrank under the reader: the chunk is read again once whole.
        recordingStream_->Seek(start);
        return false;
    }
    player_.QueueBuffer(chunkBuffer_.data(), chunkBuffer_.size());
    if (pane_.Level() == TFtpMessageLevel::All)
        pane_.Show(messages_.Text(51) + " " + std::to_string(recordingStream_->Position()));
    pane_.LogMarker("B");
    return true;
}

void LiveListening::Sonvelo1BufferHandled()
{
    if (recordingStream_ && recordingStream_->Size() - recordingStream_->Position() > 4)
        ReadandQueueBuffer();
}

bool LiveListening::PlayerRanDry() const
{
    // Playing, no Stop asked for, and the download still running.
    return playState_ == TPlayState::Playing && !stopRequested_ && recordingStream_ && transferStarted_ &&
           download_.Connected();
}

void LiveListening::Sonvelo1Stop()
{
    pane_.Line("Stop", PaneLevel::Always);
    const bool ranDry = PlayerRanDry();
    if (playState_ == TPlayState::StopBeforePlay || ranDry) {
        timers_.startPlay.SetEnabled(true);
        transferStarted_ = true;
    }
    playState_ = TPlayState::Stopped;
    playing_ = false;
    window_.drawList();
    // A player that ran dry starts again from the read position once enough
    // new data is on disk; otherwise the stream goes (after a stop before play
    // the next progress event opens it again at 0).
    if (!ranDry)
        recordingStream_.reset();
}

void LiveListening::FeedEnded()
{
    // A start still pending belongs to the session that ended.
    timers_.startPlay.SetEnabled(false);
    needBytes_ = 0;
    recordingStream_.reset();
}

void LiveListening::SessionClosed()
{
    if (!playing_)
        FeedEnded();
}

void LiveListening::StopPlaying()
{
    stopRequested_ = true;
    player_.Stop();
}

void LiveListening::ReplayLastRecording()
{
    if (!DebugMode())
        return;
    timers_.startPlay.SetEnabled(true);
    transferStarted_ = true;
    // The file the last listening download wrote.
    recordingStream_ = OpenRecording(RecordingPath());
}
