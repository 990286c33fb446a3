#pragma once

// Observers of the throw wrapper (ThrowStacks.cpp): a module that links it
// can follow every C++ throw as it starts, every throw for which the
// unwinder found no handler (before the run time ends the program), and
// every exception whose last handler ended without passing it on.

#include <typeinfo>

struct TThrowInfo {
    void* object;               // the thrown object (null when not known)
    const std::type_info* type; // its type (null when not known)
    const void* returnAddress;  // behind the call that threw
    const void* stackPointer;   // the throwing frame's stack position
};

using TThrowObserver = void (*)(const TThrowInfo& info) noexcept;

// Installs the observers of this module (null: none); returns nothing, the
// previous ones are dropped.
void SetThrowObservers(TThrowObserver onThrow, TThrowObserver onUncaught) noexcept;

// Installs the observer of handled exceptions (null: none). It runs after the
// handler's end, before the exception object is freed; the info is that of
// the thread's last throw when its type is the handled one, else only the
// type is known.
void SetHandledObserver(TThrowObserver onHandled) noexcept;
