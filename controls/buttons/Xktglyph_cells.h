#pragma once

// Which cell of a button's glyph strip shows each button state, and how the
// images the strip lacks are made from its first cell. The strip's cells,
// left to right: up, disabled, mouse over, option set, down.

#include "common/Xktgraph.h"

#include <cstdint>

enum class TXKTGlyphStyle : std::uint8_t { gsStandard, gsExplorer };
using TXKTNumGlyphs = std::uint8_t; // 0..5

// How the image of a cell is made.
enum class TXKTGlyphSource : std::uint8_t {
    gcCell,      // the strip's own cell
    gcGrayscale, // a grey copy of cell 0
    gcDisabled,  // the disabled rendering of cell 0
    gcFirstCell, // cell 0 unchanged
    gcNone,      // no image
};

// The cell (0..4) that shows `state`.
int XKTGlyphCellOf(TXKTButtonState state, int numGlyphs, TXKTGlyphStyle style);
// How the image of cell `cell` is made.
TXKTGlyphSource XKTGlyphSourceOf(int cell, int numGlyphs, TXKTGlyphStyle style);
// The cell count a strip of this size asks for: width div height when the
// width is a multiple of the height (1 from 6 on); `current` for any other
// size.
int XKTGlyphCountFor(int width, int height, int current);

// The bevel width of a button style; ubsAutoDetect counts as ubsWin40 with
// new-style controls and as ubsWin31 without.
int XKTButtonBevelWidth(TXKTUserButtonStyle style, bool newStyleControls);
