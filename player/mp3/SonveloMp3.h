// TSonveloMp3: the player control's MP3 input (play type 5): its decode
// thread, created on first need, and the calls the control forwards to it.
// All calls on the control's (user-interface) thread.
#pragma once

#include "mp3/MP3DecodeThread.h"
#include "support/SlimLock.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class TSonveloMp3 {
public:
    // endHandler: the control's end handler, called on this thread when the
    // output has run empty.
    explicit TSonveloMp3(std::function<void()> endHandler, std::string libraryName = "mp3decdr.dll");
    // Terminates the decode thread and waits for it.
    ~TSonveloMp3();
    TSonveloMp3(const TSonveloMp3&) = delete;
    TSonveloMp3& operator=(const TSonveloMp3&) = delete;

    // The control's Open: the output device of the next stream.
    void SetDevice(long device);
    // DataSize put: a new stream of that many bytes.
    void SetDataSize(long bytes);
    // QueueBuffer: chunkSize bytes of chunk (length bytes long), or all of a
    // shorter one, to the stream. False when the chunk is empty or the
    // library is missing.
    bool Queue(const std::uint8_t* chunk, std::size_t length, std::uint32_t chunkSize);
    void StartPlay();
    // These leave a decode thread not yet created alone.
    void PausePlay();
    void StopPlay();
    // Position and Length, in seconds.
    long Position();
    void SetPosition(long seconds);
    long Length();

private:
    MP3DecodeThread& Decoder();

    std::function<void()> endHandler_;
    std::string libraryName_;
    TSlimLock lock_; // serialises the creation of the decode thread
    std::unique_ptr<MP3DecodeThread> decoder_;
};
