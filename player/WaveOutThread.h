// TWaveOutThread: the callback thread of one open wave output. The device
// posts its buffer-done messages to this thread's queue.
#pragma once

#include "Thread.h"

class TWaveOut;

class TWaveOutThread : public TThread {
public:
    // not owned: the wave output that owns this thread
    explicit TWaveOutThread(TWaveOut& waveOut) : waveOut_(waveOut) {}
    ~TWaveOutThread() override;

protected:
    // Every 50 ms: take at most one buffer-done message and hand it to the
    // wave output; other messages stay in the queue.
    void Execute() override;
    void BodyFailed() noexcept override;

private:
    TWaveOut& waveOut_;
};
