#pragma once

// The arithmetic of the text routines: a rectangle aligned in another, how
// far a 3D text effect reaches, where turned text starts, and where caption,
// glyph and drop-down arrow of a button stand and which rectangle gets the
// focus.

#include "support/Geometry.h"
#include "common/Xktgraph.h"

#include <cstdint>

// `inner`'s size placed inside `outer` by `alignment` (offsets truncate).
TRect XKTAlignRect(TXKTAlignment alignment, const TRect& inner, const TRect& outer);

// How much a text effect adds to a text's width and height when measured
// (the extrusions and the outline by their shadow depth).
int XKTTextEffectGrowth(TXKTThreeDStyle style, std::uint8_t lightDepth, std::uint8_t shadowDepth);
// The same for the metric functions (outline and extrusions add nothing).
int XKTTextEffectWidth(TXKTThreeDStyle style, std::uint8_t lightDepth, std::uint8_t shadowDepth);
// Half the effect less one, at least 0: how far turned text is drawn back.
int XKTTextEffectMargin(TXKTThreeDStyle style, std::uint8_t lightDepth, std::uint8_t shadowDepth);

// Turned text of w x h: `box` becomes the bounding box of (0, 0, w + growth,
// h + growth) turned by `angle` degrees; the result is the point inside it
// where the text starts, drawn back by `margin`.
TPoint XKTRotatedTextStart(int angle, std::int32_t width, std::int32_t height, int growth, int margin,
                           TRect& box);

// The layout of caption, glyph and arrow of XKTDrawTextAndGlyphExt.
struct TXKTGlyphTextArrangement {
    TXKTTextArrange arrange = TXKTTextArrange::taRight;
    TXKTAlignment alignment = TXKTAlignment::agTopLeft;
    std::int32_t spacing = 2;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    bool hasText = false;
    bool hasGlyph = false;
    bool arrow = false;
    TXKTArrowPosition arrowPosition = TXKTArrowPosition::apRightText;
    std::int32_t arrowIndent = 3;
    std::int32_t arrowSize = 3;
    bool wordBreak = false;
    bool autoSize = false; // the block stays at the area's top left
    bool rectClip = false; // the text does not reach past the area's right and bottom
};

struct TXKTGlyphTextPlaces {
    TRect text;
    TRect glyph;
    // The arrow's top-left corner, when there is an arrow.
    TPoint arrowAt;
    // The arrow is drawn before the glyph (the text's arrows) or after it.
    bool arrowBeforeGlyph = true;
};

// Places the measured text (0, 0, w, h) and glyph (0, 0, w, h) inside `area`.
TXKTGlyphTextPlaces XKTArrangeGlyphText(const TXKTGlyphTextArrangement& layout, const TRect& area,
                                        const TRect& textSize, const TRect& glyphSize);

// The union of two rectangles, an empty one not counting.
TRect XKTUnionRect(const TRect& a, const TRect& b);

// The focus rectangle by the styles dtRectText, dtRectGlyph and
// dtRectGlyphText (dtCalculate counting as the last and not drawing).
TRect XKTGlyphTextFocus(TXKTDrawTextStyles styles, const TRect& area, const TXKTGlyphTextPlaces& places,
                        bool hasGlyph);
