#pragma once

// The arithmetic of a shaped form: its border style from the window's
// style bits, the frame and caption sizes that style has, the size a
// bitmap outline asks for, the outline's rectangle and the caption strip.

#include "support/Geometry.h"

#include <cstdint>

enum TXKTFormBorderStyle : std::uint8_t {
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};

TXKTFormBorderStyle XKTFormBorderStyleOf(std::uint32_t style, std::uint32_t exStyle);

struct TXKTFormFrameMetrics {
    int fixedFrameW = 3, fixedFrameH = 3;
    int sizeFrameW = 4, sizeFrameH = 4;
    int captionHeight = 18;
    int smallCaptionHeight = 14;
};

struct TXKTFormShapeInput {
    TXKTFormBorderStyle borderStyle = bsSizeable;
    bool designing = false;
    bool minimised = false;
    int width = 0, height = 0; // the form's window
    // A bitmap outline resizes the form to the bitmap plus the shadow.
    bool bitmapShape = false;
    int bitmapWidth = 0, bitmapHeight = 0;
    int shadowDepth = 0; // 0 without a shadow
};

struct TXKTFormShapeLayout {
    int frameW = 0, frameH = 0, caption = 0;
    int width = 0, height = 0; // the form's size, changed for a bitmap outline
    // The outline's rectangle in client terms, widened by 1 on every side.
    TRect regionRect;
    // The caption strip in window terms; a minimised form shows only it.
    TRect strip;
    // Where the client's (0, 0) lies in the window.
    TPoint clientOffset;
};

TXKTFormShapeLayout XKTFormShapeLayout(const TXKTFormShapeInput& in, const TXKTFormFrameMetrics& metrics);
