#pragma once

// Waits of the blocking network calls. They run on the user-interface thread
// and keep dispatching its window messages (timers, sockets, painting) while
// they wait, so everything else the program does goes on meanwhile.

#include <windows.h>

#include <stdexcept>

// The wait was given up: the program is closing (a quit message arrived while waiting).
class WaitCancelled : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Waits until the event is signalled (true) or the time runs out (false),
// dispatching the thread's messages meanwhile. A quit message seen while
// waiting is posted again for the outer message loop and ends the wait with
// WaitCancelled.
bool WaitDispatchingMessages(HANDLE event, DWORD timeoutMs);
