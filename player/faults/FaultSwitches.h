// Fault switches of the control library's test build: a test arms one by
// name (through the build's test exports) and the code at that point fails
// once. Absent from the shipped library.
#pragma once

#ifdef SONVELO_FAULT_SWITCHES
// True once after the switch was armed.
bool TakeFault(const char* name);
// Address 0, out of the compiler's sight: a read through it faults in the
// caller's own code.
volatile int* NullAddress();
// Arms the switches and sets the report options the environment variable
// SONVELO_FAULTS names, once per process: for a host the test cannot reach
// into, such as the monitor. Items separated by ';': a switch name, armed
// once or "name*N" times, or "Key=value" of Dialog, AutoCrash, Profile,
// Freeze (the watchdog's timeout in seconds), BlockMs (how long the
// "QueueBufferBlocks" switch holds its thread), WebURL, WebPort, WebSendMode
// and SendOptions.
void ApplyFaultEnvironment();
// How long the "QueueBufferBlocks" switch holds its thread.
unsigned long BlockMilliseconds();
#define SONVELO_FAULT_POINT(name, action)                                                                    \
    do {                                                                                                     \
        if (TakeFault(name)) {                                                                               \
            action;                                                                                          \
        }                                                                                                    \
    } while (false)
#else
inline void ApplyFaultEnvironment() {}
#define SONVELO_FAULT_POINT(name, action)                                                                    \
    do {                                                                                                     \
    } while (false)
#endif
