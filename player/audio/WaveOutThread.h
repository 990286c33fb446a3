// TWaveOutThread: the callback thread of one open wave output. The device
// posts its buffer-done messages to this thread's queue.
#pragma once

#include "runtime/Thread.h"

class TWaveOut;

class TWaveOutThread : public TThread {
public:
    // not owned: the wave output that owns this thread
    explicit TWaveOutThread(TWaveOut& waveOut) : waveOut_(waveOut) {}
    ~TWaveOutThread() override;

    // Asks the thread to end and wakes it; WaitFor joins it.
    void Stop();

protected:
    // Sleeps until a message comes; hands each buffer-done message to the
    // wave output as it comes. Other messages stay in the queue.
    void Execute() override;
    void BodyFailed() noexcept override;

private:
    TWaveOut& waveOut_;
};
