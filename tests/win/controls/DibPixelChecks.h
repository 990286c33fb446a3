#pragma once

// Checks of what a test drew into a DIB surface, pixel by pixel.

#include "graphics/DibSurface.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Compares every pixel of the surface with `expected(x, y)`; reports the first few misses.
inline void ExpectPixels(const DibSurface& surface, const std::function<COLORREF(int, int)>& expected,
                         const std::string& name)
{
    int misses = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.Pixel(x, y) != expected(x, y) && ++misses <= 5)
                ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << std::hex
                              << surface.Pixel(x, y) << ", expected " << expected(x, y);
    EXPECT_EQ(misses, 0) << name;
}
