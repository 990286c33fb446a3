// A stretch of stack below the caller's frames, for tests that must leave a
// raise's stack position behind them.
#pragma once

#include <cstdint>

// Runs `body` below 64 KB of stack of its own; answers the lowest address of that stretch, above
// every frame of the body.
template <class Body>
__attribute__((noinline)) std::uintptr_t RunDeeper(Body body)
{
    volatile char stretch[65536];
    stretch[0] = 0;
    body();
    return reinterpret_cast<std::uintptr_t>(&stretch[0]);
}
