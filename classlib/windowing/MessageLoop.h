#pragma once

// The one message loop of a thread, used by the application's loop, by modal
// forms and by every wait that keeps messages flowing: keyboard messages take
// the form's keyboard path (menu shortcuts, dialog keys, accelerators) before
// they are translated and dispatched.

#include <windows.h>

#include <cstddef>

// Dispatches one message taken off the thread's queue.
void DispatchThreadMessage(MSG& message);

// Dispatches the messages waiting for the thread, at most `limit` of them. A
// quit message ends it and stays for the loop that owns the thread (it is
// posted again, nothing after it dispatched): the answer is then false.
bool DispatchWaitingMessages(std::size_t limit = static_cast<std::size_t>(-1));
