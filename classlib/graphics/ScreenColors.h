#pragma once

// Colours as the screen shows them: system colours resolved to RGB, and the
// screen's colour depth behind a seam that tests replace.

#include "graphics/Colors.h"

#include <windows.h>

// The RGB value of a colour; system colours through the system's current
// scheme. Palette-relative colours and the markers pass unchanged.
COLORREF ColorToRGB(TColor color);

// Bits per pixel of the screen (1, 4, 8, 16, 24, 32).
int ScreenColorDepth();

// Makes ScreenColorDepth report `bitsPerPixel` for its life (tests of the
// paths taken on palette screens). Not nested across threads.
class ScopedScreenColorDepth {
public:
    explicit ScopedScreenColorDepth(int bitsPerPixel);
    ~ScopedScreenColorDepth();
    ScopedScreenColorDepth(const ScopedScreenColorDepth&) = delete;
    ScopedScreenColorDepth& operator=(const ScopedScreenColorDepth&) = delete;

private:
    int previous_;
};
