#pragma once

// Button glyphs: TXKTGlyph, a strip of one to five state images (up,
// disabled, mouse over, option set, down) and the per-state images made
// from it; the images live in glyph lists shared by every glyph of the same
// image size, handed out by the program's glyph cache.

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "draw/Xkt3dcaption.h"
#include "draw/Xktbuttonlayout.h"
#include "buttons/Xktglyph_cells.h"
#include "common/Xktgraph.h"
#include "lists/Xktimagelist_strip.h"
#include "common/Xktobject.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// A masked image strip whose cells are lent out one by one and reused.
class TXKTGlyphList : public TXKTImageListItem {
    CLASSLIB_CLASS(TXKTGlyphList, TXKTImageListItem)
public:
    TXKTGlyphList(int width, int height);

    // The first free cell, a new blank one when all are lent.
    int AllocateIndex();
    int Add(TBitmap* image, TBitmap* mask);
    int AddMasked(TBitmap* image, TColor transparent);
    // Frees a lent cell (its image stays for reuse).
    void Delete(int index);
    int UseCount() const { return useCount_; }

private:
    int useCount_ = 0;
    std::vector<bool> used_; // lent cells
};

class TXKTGlyphCache : public TObject {
    CLASSLIB_CLASS(TXKTGlyphCache, TObject)
public:
    // The list of images `width` x `height`, made when there is none.
    TXKTGlyphList& GetList(int width, int height);
    // Frees `list` when none of its cells is lent.
    void FreeList(TXKTGlyphList* list);
    bool Empty() const { return lists_.empty(); }

private:
    std::vector<std::unique_ptr<TXKTGlyphList>> lists_;
};

// The program's glyph cache; null until the first glyph or image request.
TXKTGlyphCache* XKTGlyphCache();

class TXKTGlyph : public TObject {
    CLASSLIB_CLASS(TXKTGlyph, TObject)
public:
    TXKTGlyph();
    // Frees the program's glyph cache when it has become empty.
    ~TXKTGlyph() override;
    TXKTGlyph(const TXKTGlyph&) = delete;
    TXKTGlyph& operator=(const TXKTGlyph&) = delete;

    // The strip; a change of it drops the state images.
    TBitmap& Bitmap() { return bitmap_; }
    // A copy of `bitmap`; a strip of square cells sets NumGlyphs.
    void SetGlyph(TBitmap* bitmap);
    int NumGlyphs() const { return numGlyphs_; }
    // 0 and the current value are ignored.
    void SetNumGlyphs(int value);
    TXKTGlyphStyle Style() const { return style_; }
    void SetStyle(TXKTGlyphStyle value);
    TColor TransparentColor() const { return transparentColor_; }
    // The list holding the state images; null before the first one.
    TXKTGlyphList* List() const { return list_; }

    // The index in List() of the state's image, made on first request; -1
    // for an empty strip.
    int GetButtonGlyph(TXKTButtonState state);
    // The state's image into `bitmap`; nothing when there is none.
    void GetStateBitmap(TXKTButtonState state, TBitmap& bitmap);
    // Drops the state images and gives the list back.
    void Init();
    // The caption with the state's image (none for an empty strip) laid out
    // in `rect` by `layout`; `flags` holds the DrawText flags.
    void DrawButtonGlyphAndText(TCanvas& canvas, const std::string& caption, TXKT3DCaption* font3D,
                                const RECT& rect, TXKTButtonState state, const TXKTButtonLayout& layout,
                                TXKTDrawTextStyles styles, bool multiLine, int flags);

    TXKTNotifyEvent OnChange;

private:
    void GetGlyphChange();

    TBitmap bitmap_;
    std::array<int, 9> slots_;      // by TXKTButtonState: the image's index or -1
    TXKTGlyphList* list_ = nullptr; // owned by the glyph cache
    int numGlyphs_ = 1;
    TXKTGlyphStyle style_ = TXKTGlyphStyle::gsStandard;
    TColor transparentColor_ = clDefault;
};

enum class TXKTGlyphKind : std::uint8_t {
    gkCustom,
    gkEllipsis,
    gkFile,
    gkFolder,
    gkCalculator,
    gkCalender,
    gkSearch,
    gkColor,
    gkFont
};
// The built-in image of `kind` (gkEllipsis .. gkFont), 13 x 14, into
// `bitmap`; nothing without a bitmap.
void XKTGetGlyphKind(TBitmap* bitmap, TXKTGlyphKind kind);
