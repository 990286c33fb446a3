// TOwnerMessages: the message boxes of an object that several threads drive.
// A failure met on the owner's thread (the one that made the object) is shown
// at once, as ShowMessage does. One met on any other thread (a wave output's
// callback thread, a player's own thread) is shown later from the owner's
// message loop, and that thread goes on: a modal loop of its own would take
// the thread messages it lives on, or hold what it holds until the box is
// closed.
#pragma once

#include "runtime/ThreadTimer.h"
#include "support/SlimLock.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <string>

class TOwnerMessages {
public:
    // On the owner's thread, which runs a message loop.
    TOwnerMessages();
    // On the owner's thread: texts not shown yet are dropped.
    ~TOwnerMessages();
    TOwnerMessages(const TOwnerMessages&) = delete;
    TOwnerMessages& operator=(const TOwnerMessages&) = delete;

    // Any thread. Texts from other threads come one box after another, in
    // the order they were met.
    void Show(const std::string& text);

private:
    // Shared with a tick that runs on: a box's loop may drop the owner.
    struct Pending {
        TSlimLock lock;
        std::deque<std::string> texts;
        bool showing = false;
    };
    static void ShowPending(Pending& pending);

    const DWORD ownerThread_;
    std::shared_ptr<Pending> pending_;
    TThreadTimer timer_;
};
