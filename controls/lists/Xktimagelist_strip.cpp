#include "lists/Xktimagelist_strip.h"

#include "support/Exceptions.h"
#include "text/Format.h"
#include "persistence/PropertyTable.h"
#include "draw/RasterCopy.h"
#include "lists/Xktcont_stream.h"
#include "lists/Xktimagelist_growth.h"
#include "draw/Xktutils_bitmaps.h"
#include "draw/Xktutils_bmpDraw.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::uint16_t kDrawWithMask = 0x100;
constexpr TColor kPaletteRelative = 0x02000000;

[[noreturn]] void InvalidImageSize()
{
    throw EInvalidGraphicOperation(RtlText::InvalidImageSize);
}

// A plain copy; a monochrome side maps black to 0 bits and white to 1 bits.
void Blit(TBitmap& to, const RECT& toRect, TBitmap& from, const RECT& fromRect)
{
    XKTRasterCopy(to.Canvas(), toRect, from.Canvas(), fromRect, SRCCOPY, RGB(0, 0, 0), RGB(255, 255, 255));
}

// Black: opaque in a mask.
void MakeOpaque(TBitmap& mask, const RECT& rect)
{
    if (mask.Empty())
        return;
    XKTRasterCopy(mask.Canvas(), rect, mask.Canvas(), rect, BLACKNESS, RGB(0, 0, 0), RGB(255, 255, 255));
}

RECT CellAt(int left, int width, int height)
{
    return {left, 0, left + width, height};
}

} // namespace

void TXKTImageListItem::PublishProperties(TPropertyTable& table)
{
    using S = TXKTImageListItem;
    table.Property("AllocBy", &S::AllocBy, &S::SetAllocBy).Default = 4;
    table.Property("Description", &TXKTListItem::Description, &TXKTListItem::SetDescription);
    table.Property("Masked", &S::Masked, &S::SetMasked).Default = 0;
    table.Property("Height", &S::Height, &S::SetHeight).Default = 16;
    table.Property("Width", &S::Width, &S::SetWidth).Default = 16;
}

TXKTImageListItem::TXKTImageListItem(TComponent* owner, std::string name)
    : TXKTListItem(owner, std::move(name))
{
    Clear();
}

TXKTImageListItem::TXKTImageListItem(int width, int height) : TXKTImageListItem(nullptr)
{
    if (width < 1 || height < 1)
        InvalidImageSize();
    width_ = width;
    height_ = height;
    Clear();
}

std::uint8_t TXKTImageListItem::WriteFlag() const
{
    return TXKTListItem::WriteFlag() | XKTPixelFormatFlag(pixelFormat_);
}

void TXKTImageListItem::SetWidth(int value)
{
    if (value == width_ || value <= 0)
        return;
    width_ = value;
    Clear();
    Change();
}

void TXKTImageListItem::SetHeight(int value)
{
    if (value == height_ || value <= 0)
        return;
    height_ = value;
    Clear();
    Change();
}

void TXKTImageListItem::SetMasked(bool value)
{
    if (value == masked_)
        return;
    masked_ = value;
    if (masked_) {
        mask_.SetMonochrome(true);
        mask_.SetSize(image_.Width(), height_);
        MakeOpaque(mask_, {0, 0, mask_.Width(), height_});
    } else {
        mask_.SetSize(0, height_);
    }
    Change();
}

void TXKTImageListItem::CheckIndex(int index) const
{
    if (index < 0 || index >= GetCount())
        throw EListError(Format(RtlText::ListIndexError, {index}));
}

RECT TXKTImageListItem::GetImageRect(int index) const
{
    CheckIndex(index);
    return CellAt(cells_[static_cast<std::size_t>(index)], width_, height_);
}

bool TXKTImageListItem::CheckImage(const TBitmap* bitmap) const
{
    if (bitmap == nullptr)
        return false;
    if (bitmap->Height() != height_ || bitmap->Width() % width_ != 0)
        InvalidImageSize();
    return true;
}

void TXKTImageListItem::SetStripWidth(int width)
{
    image_.SetSize(width, height_);
    if (masked_)
        mask_.SetSize(width, height_);
}

int TXKTImageListItem::PrepareSpace()
{
    const TXKTStripCell cell = XKTStripReserve(image_.Width(), used_, width_, allocBy_);
    if (cell.capacity != image_.Width())
        SetStripWidth(cell.capacity);
    used_ += width_;
    cells_.push_back(static_cast<std::int16_t>(cell.left));
    return GetCount() - 1;
}

void TXKTImageListItem::ShiftCells(int from, int cells)
{
    // The cells [from, count) as they are before the shift; a shift right
    // runs after PrepareSpace, so the last cell is the new, blank one.
    const int last = cells > 0 ? GetCount() - 1 : GetCount();
    const int width = (last - from) * width_;
    if (width <= 0)
        return;
    const RECT source{from * width_, 0, from * width_ + width, height_};
    const RECT target{source.left + cells * width_, 0, source.right + cells * width_, height_};
    // Through a copy: source and target overlap.
    auto shift = [&](TBitmap& strip) {
        TBitmap moved(width, height_, strip.PixelFormat());
        Blit(moved, {0, 0, width, height_}, strip, source);
        Blit(strip, target, moved, {0, 0, width, height_});
    };
    shift(image_);
    if (masked_)
        shift(mask_);
}

int TXKTImageListItem::Add(TBitmap* image, TBitmap* mask)
{
    if (image == nullptr && mask == nullptr)
        return PrepareSpace();
    if (!CheckImage(image))
        return -1;
    if (masked_ && mask != nullptr)
        CheckImage(mask);
    const int index = PrepareSpace();
    Replace(index, image, mask);
    return index;
}

int TXKTImageListItem::AddMasked(TBitmap* image, TColor transparent)
{
    if (!CheckImage(image))
        return -1;
    const int index = PrepareSpace();
    ReplaceMasked(index, image, transparent);
    return index;
}

void TXKTImageListItem::Insert(int index, TBitmap* image, TBitmap* mask)
{
    if (index >= GetCount()) {
        Add(image, mask);
        return;
    }
    CheckIndex(index);
    if (!CheckImage(image))
        return;
    if (masked_ && mask != nullptr)
        CheckImage(mask);
    PrepareSpace();
    ShiftCells(index, 1);
    Replace(index, image, mask);
}

void TXKTImageListItem::InsertMasked(int index, TBitmap* image, TColor transparent)
{
    if (!CheckImage(image))
        return;
    if (!masked_) {
        Insert(index, image, nullptr);
        return;
    }
    TBitmap mask, picture;
    XKTBmpCreateMasks(*image, &mask, &picture, transparent);
    Insert(index, &picture, &mask);
}

void TXKTImageListItem::Replace(int index, TBitmap* image, TBitmap* mask)
{
    CheckIndex(index);
    if (!CheckImage(image))
        return;
    if (masked_ && mask != nullptr)
        CheckImage(mask);
    const RECT cell = GetImageRect(index);
    const RECT first{0, 0, width_, height_};
    Blit(image_, cell, *image, first);
    if (masked_) {
        if (mask != nullptr) {
            mask_.SetMonochrome(true);
            Blit(mask_, cell, *mask, first);
        } else {
            MakeOpaque(mask_, cell);
        }
    }
    Change();
}

void TXKTImageListItem::ReplaceByColor(int index, TBitmap& image, TColor transparent)
{
    if (!masked_) {
        Replace(index, &image, nullptr);
        return;
    }
    TBitmap mask, picture;
    XKTBmpCreateMasks(image, &mask, &picture, transparent);
    Replace(index, &picture, &mask);
}

void TXKTImageListItem::ReplaceMasked(int index, TBitmap* image, TColor transparent)
{
    if (!CheckImage(image))
        return;
    ReplaceByColor(index, *image, transparent);
}

void TXKTImageListItem::Delete(int index)
{
    if (index >= GetCount())
        return;
    CheckIndex(index);
    if (image_.Width() == used_) {
        const std::int64_t grown =
            std::int64_t{image_.Width()} + std::int64_t{std::max(allocBy_, 0)} * width_;
        SetStripWidth(static_cast<int>(std::min<std::int64_t>(grown, INT32_MAX)));
    }
    ShiftCells(index + 1, -1);
    used_ -= width_;
    cells_.erase(cells_.begin() + index);
    for (std::size_t i = static_cast<std::size_t>(index); i < cells_.size(); ++i)
        cells_[i] = static_cast<std::int16_t>(cells_[i] - width_);
    Change();
}

void TXKTImageListItem::Move(int from, int to)
{
    if (from == to)
        return;
    TBitmap image, mask;
    GetBitmap(from, &image);
    if (masked_)
        GetMaskBitmap(from, &mask);
    BeginUpdate();
    try {
        Delete(from);
        Insert(to, &image, masked_ ? &mask : nullptr);
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TXKTImageListItem::Clear()
{
    const bool updating = Updating();
    BeginUpdate();
    image_.SetMonochrome(false);
    image_.SetSize(0, height_);
    mask_.SetMonochrome(true);
    mask_.SetSize(0, height_);
    used_ = 0;
    cells_.clear();
    if (!updating)
        EndUpdate(false);
}

void TXKTImageListItem::AddImages(TXKTImageListItem& source)
{
    if (source.width_ != width_ || source.height_ != height_)
        InvalidImageSize();
    if (source.GetEmpty())
        return;
    const int added = source.GetCount();
    BeginUpdate();
    try {
        const int newUsed = XKTStripAppendWidth(used_, added * width_);
        if (image_.Width() < newUsed)
            SetStripWidth(newUsed);
        const RECT from{0, 0, source.used_, height_};
        const RECT to{used_, 0, newUsed, height_};
        Blit(image_, to, source.image_, from);
        if (masked_ && source.masked_)
            Blit(mask_, to, source.mask_, from);
        const int first = GetCount();
        for (int i = 0; i < added; ++i)
            cells_.push_back(static_cast<std::int16_t>(used_ + i * width_));
        used_ = newUsed;
        if (masked_ && !source.masked_)
            for (int i = 0; i < added; ++i) {
                TBitmap image;
                source.GetBitmap(i, &image);
                ReplaceByColor(first + i, image, image.TransparentColor());
            }
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TXKTImageListItem::InsertImages(int index, TXKTImageListItem& source)
{
    if (source.width_ != width_ || source.height_ != height_)
        InvalidImageSize();
    if (source.GetEmpty())
        return;
    BeginUpdate();
    try {
        for (int i = source.GetCount() - 1; i >= 0; --i) {
            TBitmap image;
            source.GetBitmap(i, &image);
            if (!masked_) {
                Insert(index, &image, nullptr);
            } else if (source.masked_) {
                TBitmap mask;
                source.GetMaskBitmap(i, &mask);
                Insert(index, &image, &mask);
            } else {
                InsertMasked(index, &image, image.TransparentColor());
            }
        }
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

void TXKTImageListItem::GetBitmap(int index, TBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    const RECT cell = GetImageRect(index);
    bitmap->SetSize(width_, height_);
    Blit(*bitmap, {0, 0, width_, height_}, image_, cell);
}

void TXKTImageListItem::GetMaskBitmap(int index, TBitmap* bitmap)
{
    if (bitmap == nullptr || !masked_)
        return;
    const RECT cell = GetImageRect(index);
    bitmap->SetMonochrome(true);
    bitmap->SetSize(width_, height_);
    Blit(*bitmap, {0, 0, width_, height_}, mask_, cell);
}

TColor TXKTImageListItem::TransparentColor(int index)
{
    const RECT cell = GetImageRect(index);
    return static_cast<TColor>(image_.PixelColor(cell.left, height_ - 1));
}

TColor TXKTImageListItem::GetColorAtPoint(POINT point, int index)
{
    const RECT cell = GetImageRect(index);
    return static_cast<TColor>(image_.PixelColor(cell.left + point.x, point.y));
}

void TXKTImageListItem::Draw(TCanvas& canvas, int x, int y, int index)
{
    const RECT cell = GetImageRect(index);
    const RECT target{x, y, x + width_, y + height_};
    if (!masked_) {
        canvas.CopyRect(target, image_.Canvas(), cell);
        return;
    }
    const TCopyMode mode = canvas.CopyMode();
    canvas.SetCopyMode(cmSrcAnd);
    canvas.CopyRect(target, mask_.Canvas(), cell);
    canvas.SetCopyMode(cmSrcPaint);
    canvas.CopyRect(target, image_.Canvas(), cell);
    canvas.SetCopyMode(mode);
}

RECT TXKTImageListItem::DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int index)
{
    const RECT cell = GetImageRect(index);
    if (masked_)
        return XKTBmpDrawExt(canvas, rect, &image_.Canvas(), cell, flags | kDrawWithMask, 0, image_.Palette(),
                             {nullptr, &mask_.Canvas()});
    return XKTBmpDrawExt(canvas, rect, &image_.Canvas(), cell, flags,
                         TransparentColor(index) | kPaletteRelative, image_.Palette());
}

void TXKTImageListItem::ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset,
                                 TColor color, int index)
{
    const RECT cell = GetImageRect(index);
    if (masked_)
        XKTBmpClipDrawExt(canvas, rect, &image_.Canvas(), cell, flags | kDrawWithMask, offset, 0,
                          {nullptr, &mask_.Canvas()});
    else
        XKTBmpClipDrawExt(canvas, rect, &image_.Canvas(), cell, flags, offset, color);
}

void TXKTImageListItem::ConvertBmpToIML(TBitmap& bitmap, int count, bool masked)
{
    Clear();
    if (count < 1 || bitmap.Width() % count != 0 || bitmap.Width() / count < 1 || bitmap.Height() < 1)
        InvalidImageSize();
    height_ = bitmap.Height();
    width_ = bitmap.Width() / count;
    masked_ = masked;
    if (masked_) {
        XKTBmpCreateMasks(bitmap, &mask_, &image_, bitmap.TransparentColor());
    } else {
        image_.Assign(bitmap);
        mask_.SetSize(0, height_);
    }
    used_ = image_.Width();
    for (int i = 0; i < count; ++i)
        cells_.push_back(static_cast<std::int16_t>(i * width_));
    Change();
}

bool TXKTImageListItem::LoadFromBitmap(const std::string& fileName, int count, bool masked)
{
    TBitmap bitmap;
    bool loaded = false;
    try {
        bitmap.LoadFromFile(fileName);
        loaded = !bitmap.Empty() && count > 0 && bitmap.Width() % count == 0;
    } catch (const std::exception&) {
    }
    if (!loaded)
        throw Exception(Format("%s: %s", {std::string_view(fileName), "Cannot open file %s"}));
    ConvertBmpToIML(bitmap, count, masked);
    const std::size_t slash = fileName.find_last_of("\\/:");
    SetDescription(slash == std::string::npos ? fileName : fileName.substr(slash + 1));
    return true;
}

void TXKTImageListItem::Assign(const TPersistent* source)
{
    const auto* strip = dynamic_cast<const TXKTImageListItem*>(source);
    if (strip == nullptr) {
        TXKTListItem::Assign(source);
        return;
    }
    if (strip == this)
        return;
    AssignStd(*strip);
    allocBy_ = strip->allocBy_;
    height_ = strip->height_;
    width_ = strip->width_;
    used_ = strip->used_;
    pixelFormat_ = strip->pixelFormat_;
    masked_ = strip->masked_;
    cells_ = strip->cells_;
    // Copies of the other strip's bitmaps; their canvases do not change them.
    auto& other = const_cast<TXKTImageListItem&>(*strip);
    image_.Assign(other.image_);
    mask_.Assign(other.mask_);
    Change();
}
