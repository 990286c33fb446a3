/*
 * Maps a button style to its bevel width and holds the glyph cache in one function-local slot that
 * all the cache functions share.
 */
#include "buttons/Xktbuttonbase.h"

#include "app/Xktsysin.h"

#include <memory>

namespace {

// The program's one glyph cache: none at start-up, freed when empty.
std::unique_ptr<TXKTGlyphCache>& CacheSlot()
{
    static std::unique_ptr<TXKTGlyphCache> cache;
    return cache;
}

} // namespace

int XKTGetButtonBevel(TXKTUserButtonStyle style, TXKTButtonState)
{
    return XKTButtonBevelWidth(style, XKTSIMajorVersionNr() >= 4);
}

// Null before the first XKTGlyphCacheEnsure and again after the cache was freed, so test the
// result.
TXKTGlyphCache* XKTGlyphCache()
{
    return CacheSlot().get();
}

TXKTGlyphCache& XKTGlyphCacheEnsure()
{
    std::unique_ptr<TXKTGlyphCache>& cache = CacheSlot();
    if (!cache)
        cache = std::make_unique<TXKTGlyphCache>();
    return *cache;
}

void XKTGlyphCacheFreeWhenEmpty()
{
    std::unique_ptr<TXKTGlyphCache>& cache = CacheSlot();
    if (cache && cache->Empty())
        cache.reset();
}
