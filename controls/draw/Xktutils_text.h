#pragma once

// Captions drawn with a 3D text effect (sunken, raised, shadowed, outlined,
// extruded, turned), measured as drawn, and laid out with a glyph and a
// drop-down arrow in a button. An empty text or rectangle draws nothing.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "graphics/GraphicsObjects.h"
#include "draw/Xkt3dcaption.h"
#include "draw/Xktglyphtextlayout.h"
#include "common/Xktgraph.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <string>

// `format` holds the DrawText flags. Without a caption the text is drawn
// plainly; a disabled caption is grey (sunken by its disabled style). With
// dtClip drawing is clipped to `clipRect` (or `rect`); the clip region is
// removed afterwards. A turned caption leaves its turned font in the canvas.
void XKTDrawTextExt(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, const RECT& rect,
                    int format, TXKTDrawTextStyles styles, const RECT* clipRect);
void XKTDrawText(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, const RECT& rect,
                 std::uint16_t format);

// Measures the text as drawn with the caption in `font` into `rect` (its
// right side limits word breaks), grown by 2 x (margin + 1). An empty text
// measures as one blank. A turned caption gets its start point written.
// The Ext form attaches `canvas` to the screen for the measurement.
void XKTDrawTextCalcExt(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, RECT& rect,
                        TFont& font, bool wordBreak, bool showAccelChar, int margin, int format);
void XKTDrawTextCalc(const std::string& text, TXKT3DCaption* caption, RECT& rect, TFont& font, bool wordBreak,
                     bool showAccelChar, int margin, int format);
// The measured text placed inside `area` by `alignment`.
RECT XKTAlignTextRect(TXKTAlignment alignment, const std::string& text, TXKT3DCaption* caption,
                      const RECT& area, TFont& font, bool wordBreak, bool showAccelChar, int format);

// Lays out and draws caption, glyph (`glyphRect` of `glyphCanvas`, none when
// missing or empty) and the layout's arrow inside `area`. `rects` gets the
// union of glyph and text, the text, the glyph and an empty rectangle; the
// result is the focus rectangle. dtCalculate draws nothing.
RECT XKTDrawTextAndGlyphExt(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption,
                            const RECT& area, TCanvas* glyphCanvas, RECT& glyphRect, TCanvas* maskCanvas,
                            TColor transparentColor, const TXKTGlyphTextLayout& layout, bool wordBreak,
                            bool showAccelChar, bool transparent, TXKTDrawTextStyles styles, int format,
                            std::array<RECT, 4>& rects);
// With a glyph bitmap (not empty) and its mask.
RECT XKTDrawTextAndGlyph(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, const RECT& area,
                         TBitmap* glyph, TBitmap* mask, const TXKTGlyphTextLayout& layout, bool wordBreak,
                         bool showAccelChar, bool transparent, TXKTDrawTextStyles styles, int format);

// Font metrics on the screen.
bool XKTIsTrueTypeFont(TFont& font);
bool XKTIsTrueTypeFontCheck(TCanvas& canvas);
// The height of "W"; 0 when it cannot be measured.
int XKTGetFontHeight(TFont& font);
// The width of the text with the caption's tracing plus the effect; 0 without a caption.
int XKTGet3DTextWidth(const std::string& text, TXKT3DCaption* caption, TFont& font);
// The height of "W" plus the effect (without a caption the height alone).
int XKTGet3DTextHeight(TXKT3DCaption* caption, TFont& font);
