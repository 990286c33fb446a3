#include "buttons/Xktglyph.h"

#include "draw/RasterCopy.h"
#include "buttons/Xktbuttonbase.h"
#include "common/Xktconst.h"
#include "draw/Xktutils_bitmaps.h"
#include "draw/Xktutils_text.h"

#include <algorithm>

namespace {

void CopyArea(TBitmap& to, const RECT& toRect, TBitmap& from, const RECT& fromRect)
{
    XKTRasterCopy(to.Canvas(), toRect, from.Canvas(), fromRect, SRCCOPY, RGB(0, 0, 0), RGB(255, 255, 255));
}

// The module this code is linked into, which holds the set's resources.
HMODULE OwnModule()
{
    HMODULE own = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&OwnModule), &own);
    return own;
}

} // namespace

TXKTGlyphList::TXKTGlyphList(int width, int height) : TXKTImageListItem(width, height) {}

int TXKTGlyphList::AllocateIndex()
{
    const auto free = std::find(used_.begin(), used_.end(), false);
    int index = static_cast<int>(free - used_.begin());
    if (free == used_.end()) {
        index = TXKTImageListItem::Add(nullptr, nullptr);
        used_.resize(static_cast<std::size_t>(index) + 1, false);
    }
    used_[static_cast<std::size_t>(index)] = true;
    return index;
}

int TXKTGlyphList::Add(TBitmap* image, TBitmap* mask)
{
    const int index = AllocateIndex();
    Replace(index, image, mask);
    ++useCount_;
    return index;
}

int TXKTGlyphList::AddMasked(TBitmap* image, TColor transparent)
{
    const int index = AllocateIndex();
    ReplaceMasked(index, image, transparent);
    ++useCount_;
    return index;
}

void TXKTGlyphList::Delete(int index)
{
    if (index < 0 || index >= static_cast<int>(used_.size()) || !used_[static_cast<std::size_t>(index)])
        return;
    --useCount_;
    used_[static_cast<std::size_t>(index)] = false;
}

TXKTGlyphList& TXKTGlyphCache::GetList(int width, int height)
{
    for (const auto& list : lists_)
        if (list->Width() == width && list->Height() == height)
            return *list;
    auto list = std::make_unique<TXKTGlyphList>(width, height);
    list->SetMasked(true);
    lists_.push_back(std::move(list));
    return *lists_.back();
}

void TXKTGlyphCache::FreeList(TXKTGlyphList* list)
{
    if (list == nullptr || list->UseCount() != 0)
        return;
    lists_.erase(
        std::remove_if(lists_.begin(), lists_.end(), [&](const auto& held) { return held.get() == list; }),
        lists_.end());
}

TXKTGlyph::TXKTGlyph()
{
    slots_.fill(-1);
    XKTGlyphCacheEnsure();
    bitmap_.OnChange = [this] { GetGlyphChange(); };
}

TXKTGlyph::~TXKTGlyph()
{
    bitmap_.OnChange = nullptr;
    Init();
    XKTGlyphCacheFreeWhenEmpty();
}

void TXKTGlyph::Init()
{
    for (int& slot : slots_)
        if (slot != -1) {
            if (list_ != nullptr)
                list_->Delete(slot);
            slot = -1;
        }
    if (TXKTGlyphCache* cache = XKTGlyphCache())
        cache->FreeList(list_);
    list_ = nullptr;
}

void TXKTGlyph::GetGlyphChange()
{
    transparentColor_ = bitmap_.TransparentColor();
    Init();
    if (OnChange)
        OnChange(*this);
}

void TXKTGlyph::SetGlyph(TBitmap* bitmap)
{
    Init();
    if (bitmap != nullptr) {
        bitmap_.Assign(*bitmap);
    } else {
        TBitmap empty;
        bitmap_.Assign(empty);
    }
    if (bitmap != nullptr && bitmap->Height() >= 1) {
        transparentColor_ = bitmap->TransparentColor();
        SetNumGlyphs(XKTGlyphCountFor(bitmap->Width(), bitmap->Height(), numGlyphs_));
    }
}

void TXKTGlyph::SetNumGlyphs(int value)
{
    if (value == numGlyphs_ || value == 0)
        return;
    Init();
    numGlyphs_ = value;
}

void TXKTGlyph::SetStyle(TXKTGlyphStyle value)
{
    if (value == style_)
        return;
    Init();
    style_ = value;
}

int TXKTGlyph::GetButtonGlyph(TXKTButtonState state)
{
    const int cell = XKTGlyphCellOf(state, numGlyphs_, style_);
    int& slot = slots_[static_cast<std::size_t>(cell)];
    if (slot != -1)
        return slot;
    if (bitmap_.Empty())
        return -1;
    const int width = bitmap_.Width() / numGlyphs_;
    const int height = bitmap_.Height();
    const TXKTGlyphSource source = XKTGlyphSourceOf(cell, numGlyphs_, style_);
    if (source == TXKTGlyphSource::gcNone)
        return -1;
    if (list_ == nullptr)
        list_ = &XKTGlyphCacheEnsure().GetList(width, height);

    const RECT size{0, 0, width, height};
    TBitmap image(width, height);
    const int from = source == TXKTGlyphSource::gcCell ? cell : 0;
    CopyArea(image, size, bitmap_, {from * width, 0, (from + 1) * width, height});
    if (source == TXKTGlyphSource::gcGrayscale || source == TXKTGlyphSource::gcDisabled) {
        TBitmap first;
        first.Assign(image);
        if (source == TXKTGlyphSource::gcGrayscale)
            XKTBmpCreateGrayscale(image, first);
        else
            XKTBmpDrawDisabledState(image, first, 0, 0);
    }
    slot = list_->AddMasked(&image, transparentColor_);
    return slot;
}

void TXKTGlyph::GetStateBitmap(TXKTButtonState state, TBitmap& bitmap)
{
    const int index = GetButtonGlyph(state);
    if (index != -1)
        list_->GetBitmap(index, &bitmap);
}

void TXKTGlyph::DrawButtonGlyphAndText(TCanvas& canvas, const std::string& caption, TXKT3DCaption* font3D,
                                       const RECT& rect, TXKTButtonState state,
                                       const TXKTButtonLayout& layout, TXKTDrawTextStyles styles,
                                       bool multiLine, int flags)
{
    const int index = GetButtonGlyph(state);
    TCanvas* image = nullptr;
    TCanvas* mask = nullptr;
    RECT glyphRect{};
    if (index != -1) {
        image = &list_->GetImageBitmap().Canvas();
        mask = &list_->GetImageMaskBitmap().Canvas();
        glyphRect = list_->GetImageRect(index);
    }
    std::array<RECT, 4> scratch{};
    XKTDrawTextAndGlyphExt(canvas, caption, font3D, rect, image, glyphRect, mask, transparentColor_, layout,
                           multiLine, true, true, styles, flags, scratch);
}

void XKTGetGlyphKind(TBitmap* bitmap, TXKTGlyphKind kind)
{
    if (bitmap == nullptr)
        return;
    constexpr int kWidth = 13, kHeight = 14;
    bitmap->LoadFromResourceID(OwnModule(), XKT_GLYPHKINDS_BITMAP);
    if (kind != TXKTGlyphKind::gkEllipsis) {
        const int left = (static_cast<int>(kind) - 1) * kWidth;
        CopyArea(*bitmap, {0, 0, kWidth, kHeight}, *bitmap, {left, 0, left + kWidth, kHeight});
    }
    bitmap->SetWidth(kWidth);
}
