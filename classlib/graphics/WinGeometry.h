#pragma once

// The class library's rectangles beside the system's.

#include "support/Geometry.h"

#include <windows.h>

inline TRect ToTRect(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

inline RECT ToRECT(const TRect& r)
{
    return {r.Left, r.Top, r.Right, r.Bottom};
}
