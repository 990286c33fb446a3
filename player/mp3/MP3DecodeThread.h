// MP3DecodeThread: the MP3 pipeline of the player control. It keeps the MP3
// bytes the host hands over, decodes them with the outside library mp3decdr
// into one-second PCM buffers, at most about ten seconds ahead of playback,
// and owns the MP3PlayThread that plays them. Without the library every
// operation does nothing.
//
// Create it on the user-interface thread, register the finish notice, then
// Start it; call its operations from that thread, which must run a message
// loop: the finish notice and the error boxes are posted to it.
#pragma once

#include "mp3/MP3PlayThread.h"
#include "mp3/MainThreadPost.h"
#include "mp3/Mp3InputStore.h"
#include "mp3/Mp3Library.h"
#include "support/SlimLock.h"
#include "runtime/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class MP3DecodeThread : public TThread {
public:
    // Loads the library by libraryName and, when it is complete, starts the
    // play thread.
    explicit MP3DecodeThread(const char* libraryName = "mp3decdr.dll");
    ~MP3DecodeThread() override;

    bool Available() const { return library_.Available(); }

    // Ends decoding, empties the input and expects a new stream of bytes.
    void SetDataSize(std::int32_t bytes);
    // Appends the next bytes of the stream; false when unavailable.
    bool AddData(const void* bytes, std::int32_t count);
    void StartPlay();
    void PausePlay();
    void StopPlay();
    // Seconds, kept within 0..duration.
    void SeekTo(std::int32_t seconds);
    std::int32_t PlayPosition() const;
    // Whole seconds of the current stream.
    std::int32_t GetDuration() const { return duration_; }
    // Called on the creating thread when the output has run empty.
    void SetOnFinish(std::function<void()> notice);
    // The wave output device of the next stream (-1: the wave mapper).
    void SetDevice(int device) { device_ = device; }
    void ClearInput();

protected:
    void Execute() override;

private:
    static std::int32_t MP3DEC_CALL SeekData(void* user, std::int32_t offset, std::int32_t origin);
    static std::int32_t MP3DEC_CALL ReadData(void* user, void* buffer, std::int32_t size);
    static std::int32_t MP3DEC_CALL CloseData(void* user);

    bool WaitForRunning();
    // Waits for StartPlay or a restart and decodes, until terminated.
    void DecodeStreams(mp3dec_t decoder);
    // Attaches the stream and decodes it until its end, an error or a stop;
    // first: a new stream whose output is set up here.
    void DecodeStream(mp3dec_t decoder, bool first);
    void ShowError(const std::string& text);
    bool Decoding() const { return !abort_ && !Terminated() && running_; }

    Mp3Library library_;
    MainThreadPost mainThread_;
    std::unique_ptr<MP3PlayThread> player_; // exists when the library is available

    std::atomic<std::int32_t> duration_{0};
    std::atomic<bool> finished_{false};
    std::atomic<std::int32_t> totalSize_{0};
    std::atomic<bool> busy_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> running_{false};
    std::atomic<int> device_{-1};

    TSlimLock lock_; // the input store and the read position
    Mp3InputStore input_;
    std::int32_t readPosition_ = 0;
};
