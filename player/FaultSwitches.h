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
#define SONVELO_FAULT_POINT(name, action)                                                                          \
    do {                                                                                                           \
        if (TakeFault(name)) {                                                                                     \
            action;                                                                                                \
        }                                                                                                          \
    } while (false)
#else
#define SONVELO_FAULT_POINT(name, action)                                                                          \
    do {                                                                                                           \
    } while (false)
#endif
