/*
 * Computes positions and sizes as plain arithmetic on rectangles, without a device context, so the
 * drawing code only has to carry out the result. XKTArrangeGlyphText does the main work: it joins
 * text and glyph into a block at the origin, aligns the block in the area, applies the offsets and
 * finally finds the arrow. The result goes on to XKTGlyphTextFocus, which derives the focus
 * rectangle from it. The effect functions turn light and shadow depths into the extra size used
 * for measuring and for turned text.
 */
#include "draw/Xktutils_textLayout.h"

#include "support/Arithmetic.h"
#include "common/Xktprocs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using TS = TXKTThreeDStyle;

void MoveRect(TRect& rect, std::int32_t dx, std::int32_t dy)
{
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
}

bool IsEmpty(const TRect& rect)
{
    return rect.Right <= rect.Left || rect.Bottom <= rect.Top;
}

} // namespace

TRect XKTAlignRect(TXKTAlignment alignment, const TRect& inner, const TRect& outer)
{
    // The alignments must be numbered row by row, three to a row: 5 gives column 2 and row 1, the
    // right side at middle height. If `inner` is larger than `outer` the spare space is negative,
    // and centred or right-aligned content starts left of `outer`.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    const std::int32_t spareX = outer.Width() - inner.Width();
    const std::int32_t spareY = outer.Height() - inner.Height();
    const std::int32_t dx = column == 0 ? 0 : column == 1 ? spareX / 2 : spareX;
    const std::int32_t dy = row == 0 ? 0 : row == 1 ? spareY / 2 : spareY;
    const std::int32_t left = outer.Left + dx, top = outer.Top + dy;
    return {left, top, left + inner.Width(), top + inner.Height()};
}

int XKTTextEffectGrowth(TXKTThreeDStyle style, std::uint8_t lightDepth, std::uint8_t shadowDepth)
{
    switch (style) {
    case TS::tdSunken:
    case TS::tdRaised:
        return lightDepth;
    case TS::tdShadow:
    case TS::tdOutline:
    case TS::tdExtrude:
    case TS::tdExtrudeEnh:
        return shadowDepth;
    case TS::tdSunkenShadow:
    case TS::tdRaisedShadow:
    case TS::tdPColorSunken:
    case TS::tdPColorRaised:
        return lightDepth + shadowDepth;
    case TS::tdNone:
        break;
    }
    return 0;
}

int XKTTextEffectWidth(TXKTThreeDStyle style, std::uint8_t lightDepth, std::uint8_t shadowDepth)
{
    if (style == TS::tdOutline || style == TS::tdExtrude || style == TS::tdExtrudeEnh)
        return 0;
    return XKTTextEffectGrowth(style, lightDepth, shadowDepth);
}

int XKTTextEffectMargin(TXKTThreeDStyle style, std::uint8_t lightDepth, std::uint8_t shadowDepth)
{
    int margin = 0;
    // A growth of 6 gives 2, while 3 gives 0. Smaller growths come out negative and are raised to
    // 0.
    if (style != TS::tdOutline && style != TS::tdNone)
        margin = XKTTextEffectGrowth(style, lightDepth, shadowDepth) / 2 - 1;
    return std::max(margin, 0);
}

TPoint XKTRotatedTextStart(int angle, std::int32_t width, std::int32_t height, int growth, int margin,
                           TRect& box)
{
    box = {0, 0, width + growth, height + growth};
    XKTCalcRotRect(box, angle);
    const double a = angle * std::numbers::pi / 180.0;
    // The start corner lies half a width left of and half a height above the centre, and is turned
    // about it with y pointing down. For 40 x 10 text at 90 degrees in a 10 x 40 box the centre is
    // (5, 20) and the start (0, 40): the text runs upwards from the bottom left. Halves are
    // whole-number divisions.
    const double cx = (box.Left + box.Right) / 2, cy = (box.Top + box.Bottom) / 2;
    const std::int32_t hw = width / 2, hh = height / 2;
    const auto x = static_cast<std::int32_t>(Round(cx - std::cos(a) * hw - std::sin(a) * hh)) - margin;
    const auto y = static_cast<std::int32_t>(Round(hw * std::sin(a) + cy - hh * std::cos(a))) - margin;
    return {x, y};
}

TXKTGlyphTextPlaces XKTArrangeGlyphText(const TXKTGlyphTextArrangement& layout, const TRect& area,
                                        const TRect& textSize, const TRect& glyphSize)
{
    using TA = TXKTTextArrange;
    using AP = TXKTArrowPosition;
    TRect t = textSize, g = glyphSize;
    // Spacing separates two parts, so it drops out when just one of them is present.
    const std::int32_t sp = layout.hasText == layout.hasGlyph ? layout.spacing : 0;
    // The arrow's width: size 3 gives 5. Its owner, text or glyph, is widened by this plus the
    // indent, so the block reserves room for it before alignment.
    const std::int32_t aw = 2 * layout.arrowSize - 1;
    const bool glyphArrow =
        layout.arrowPosition == AP::apRightGlyph || layout.arrowPosition == AP::apLeftGlyph;
    if (layout.arrow)
        (glyphArrow ? g : t).Right += aw + layout.arrowIndent;

    // The block and the offsets that centre the smaller part across it.
    TRect block;
    std::int32_t tx = 0, ty = 0, gx = 0, gy = 0;
    // Relies on the enum listing the side-by-side arrangements up to taRightTop, before the
    // stacked ones.
    const bool sideBySide = layout.arrange <= TA::taRightTop;
    if (sideBySide) {
        // A 40 x 13 text and a 16 x 16 glyph with spacing 2 make a block of 58 x 16. The text is
        // the lower one, so `ty` becomes 3 / 2 = 1 and `gy` stays 0.
        block = {0, 0, t.Right + sp + g.Right, std::max(t.Bottom, g.Bottom)};
        (t.Bottom < g.Bottom ? ty : gy) = std::abs(t.Bottom - g.Bottom) / 2;
    } else {
        block = {0, 0, std::max(t.Right, g.Right), t.Bottom + sp + g.Bottom};
        (t.Right < g.Right ? tx : gx) = std::abs(t.Right - g.Right) / 2;
    }
    switch (layout.arrange) {
    case TA::taLeft:
        MoveRect(g, t.Right + sp, gy);
        MoveRect(t, 0, ty);
        break;
    case TA::taLeftTop:
        MoveRect(g, t.Right + sp, 0);
        MoveRect(t, 0, ty);
        break;
    case TA::taRight:
        MoveRect(t, g.Right + sp, ty);
        MoveRect(g, 0, gy);
        break;
    // The glyph is set one pixel from the top instead of being centred.
    case TA::taRightTop:
        MoveRect(t, g.Right + sp, ty);
        MoveRect(g, 0, 1);
        break;
    case TA::taTop:
        MoveRect(g, gx, t.Bottom + sp);
        MoveRect(t, tx, 0);
        break;
    case TA::taTopLeft:
        MoveRect(g, 0, t.Bottom + sp);
        MoveRect(t, tx, 0);
        break;
    case TA::taBottom:
        MoveRect(t, tx, g.Bottom + sp);
        MoveRect(g, gx, 0);
        break;
    case TA::taBottomLeft:
        MoveRect(t, tx, g.Bottom + sp);
        break;
    }

    // With autoSize the parts keep their places relative to the origin. Otherwise the text gets
    // one pixel more than the glyph, matching the pixel of margin on each side of its measured
    // size.
    if (!layout.autoSize) {
        block = XKTAlignRect(layout.alignment, block, area);
        MoveRect(t, block.Left + 1, block.Top + 1);
        MoveRect(g, block.Left, block.Top);
    }
    if (layout.arrow && layout.arrowPosition == AP::apLeftText)
        MoveRect(t, layout.arrowIndent + aw, 0);
    MoveRect(t, layout.offsetX, layout.offsetY);
    MoveRect(g, layout.offsetX, layout.offsetY);
    // Comes after the offsets, so text pushed over the edge by an offset is cut too. Left and top
    // are not limited.
    if (layout.rectClip) {
        t.Right = std::min(t.Right, area.Right);
        t.Bottom = std::min(t.Bottom, area.Bottom);
    }

    TXKTGlyphTextPlaces places{t, g, {}, !glyphArrow};
    if (!layout.arrow)
        return places;
    const TRect& owner = glyphArrow ? places.glyph : places.text;
    // Centres the arrow on its owner: a height of 16 and size 3 give 8 - 1 = 7 below the top.
    const std::int32_t arrowTop = owner.Top + owner.Height() / 2 - layout.arrowSize / 2;
    switch (layout.arrowPosition) {
    case AP::apLeftText:
        places.arrowAt = {t.Left - layout.arrowIndent - aw, arrowTop};
        break;
    case AP::apRightText:
        places.arrowAt = {layout.wordBreak ? t.Right - layout.arrowSize - 1 : t.Right - aw - 1, arrowTop};
        break;
    // The glyph moves right and the arrow takes the place where it began. `arrowTop` stays valid
    // because the move is purely horizontal.
    case AP::apLeftGlyph:
        MoveRect(places.glyph, layout.arrowIndent + aw, 0);
        places.arrowAt = {places.glyph.Left - layout.arrowIndent - aw, arrowTop};
        break;
    case AP::apRightGlyph:
        // `g` already includes the reserved room, so a 16 wide glyph with indent 3 and size 3 ends
        // at 24 and the arrow starts at 19.
        places.arrowAt = {g.Right - aw, arrowTop};
        break;
    }
    return places;
}

TRect XKTUnionRect(const TRect& a, const TRect& b)
{
    // Without this check an absent part, left as an empty rectangle, would stretch the union to
    // its corner.
    if (IsEmpty(a))
        return IsEmpty(b) ? TRect{} : b;
    if (IsEmpty(b))
        return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

TRect XKTGlyphTextFocus(TXKTDrawTextStyles styles, const TRect& area, const TXKTGlyphTextPlaces& places,
                        bool hasGlyph)
{
    using DS = TXKTDrawTextStyle;
    const bool drawing = !styles.Contains(DS::dtCalculate);
    if (!drawing)
        styles.Include(DS::dtRectGlyphText);
    // Later styles override earlier ones: glyph over text, and both together over either. If none
    // applies, for example dtRectGlyph without a glyph, the area drawn in by one pixel is used.
    bool set = false;
    TRect focus = area;
    if (styles.Contains(DS::dtRectText)) {
        focus = XKTExpandRect(places.text, 1);
        set = true;
    }
    if (styles.Contains(DS::dtRectGlyph) && hasGlyph) {
        focus = places.glyph;
        set = true;
    }
    if (styles.Contains(DS::dtRectGlyphText)) {
        focus = XKTExpandRect(XKTUnionRect(places.glyph, places.text), 1);
        set = true;
    }
    if (!set)
        focus = XKTExpandRect(area, -1);
    // When calculating, the union is thus expanded twice, by 2 in all.
    if (!drawing)
        focus = XKTExpandRect(focus, 1);
    return focus;
}
