#pragma once

// What the set's buttons share: the bevel width of a button style and the
// program's glyph cache.

#include "buttons/Xktglyph.h"
#include "common/Xktgraph.h"

// The bevel width of `style` (the state is not used); ubsAutoDetect counts
// as ubsWin40 with new-style controls (Windows 4 on) and ubsWin31 without.
int XKTGetButtonBevel(TXKTUserButtonStyle style, TXKTButtonState state);

// The program's glyph cache, made when there is none.
TXKTGlyphCache& XKTGlyphCacheEnsure();
// Frees the glyph cache when it exists and is empty.
void XKTGlyphCacheFreeWhenEmpty();
