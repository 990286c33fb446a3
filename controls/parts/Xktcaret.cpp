/*
 * Manages the system caret for one window, keeping the wanted shape as plain values until
 * BuildCaret turns them into a real caret. Enable builds on demand and shows, Disable only hides,
 * and DestroyCaret removes the caret so that the next Enable builds anew. Because the blink time
 * belongs to the whole system, the value found at construction is saved and put back on each way
 * out.
 */
#include "parts/Xktcaret.h"

#include "persistence/PropertyTable.h"
#include "windowing/WinControl.h"
#include "draw/BitmapPlacement.h"
#include "lists/Xktcont_imageList.h"
#include "draw/Xktutils_bmpDraw.h"

void TXKTCaret::PublishProperties(TPropertyTable& table)
{
    // The blink rate's default is the system's when the caret is made: always stored.
    table.Property("BlinkRate", &TXKTCaret::BlinkRate, &TXKTCaret::SetBlinkRate);
    table
        .Enumeration("Style", &TXKTCaret::Style, &TXKTCaret::SetStyle,
                     {"csDefault", "csBlock", "csUnder", "csOver", "csBitmap", "csUnderBlock"})
        .Default = 0;
    // This default and the next repeat the initial values of width_ and height_ in the class and
    // have to change with them.
    table.Property("Width", &TXKTCaret::Width, &TXKTCaret::SetWidth).Default = 2;
    table.Property("Height", &TXKTCaret::Height, &TXKTCaret::SetHeight).Default = 10;
    table.Reference("ImageList", &TXKTCaret::ImageList, &TXKTCaret::SetImageList);
    table.Property("ImageIndex", &TXKTCaret::ImageIndex, &TXKTCaret::SetImageIndex).Default = 0;
    table.Property("ListIndex", &TXKTCaret::ListIndex, &TXKTCaret::SetListIndex).Default = 0;
}

// blinkRate_ is initialised from savedBlinkRate_, which relies on savedBlinkRate_ being declared
// first in the class.
TXKTCaret::TXKTCaret(TWinControl* owner)
    : owner_(owner), savedBlinkRate_(static_cast<std::uint16_t>(GetCaretBlinkTime())),
      blinkRate_(savedBlinkRate_), bitmap_(std::make_unique<TBitmap>())
{
}

TXKTCaret::~TXKTCaret()
{
    // Only the caret this object made: the thread's caret may be another control's now.
    if (built_)
        DestroyCaret();
    // Needed here as well, since DestroyCaret returns before restoring the time when the owner has
    // no window.
    SetCaretBlinkTime(savedBlinkRate_);
}

HWND TXKTCaret::OwnerWindow() const
{
    return owner_ != nullptr && owner_->HandleAllocated() ? owner_->Handle() : nullptr;
}

void TXKTCaret::SetWord(int index, std::uint16_t value)
{
    switch (index) {
    case 0:
        width_ = value;
        break;
    case 1:
        height_ = value;
        break;
    case 2:
        imageIndex_ = value;
        break;
    case 3:
        listIndex_ = value;
        break;
    case 4:
        textHeight_ = value;
        break;
    default:
        break;
    }
}

std::int32_t TXKTCaret::GetPos(int index) const
{
    return index == 0 || index == 1 ? pos_[index] : 0;
}

void TXKTCaret::SetPos(int index, std::int32_t value)
{
    if (index == 0 || index == 1)
        pos_[index] = value;
}

// Setting the list or an index does not fetch the picture; the owner calls this afterwards, and
// then BuildCaret for a caret that already exists.
void TXKTCaret::GetIMLChange()
{
    if (imageList_ != nullptr)
        imageList_->GetBitmapItem(listIndex_, imageIndex_, bitmap_.get());
}

void TXKTCaret::SetBitmap(const TBitmap& bitmap)
{
    bitmap_->Assign(bitmap);
}

void TXKTCaret::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TXKTCaret*>(source);
    if (other == nullptr || other == this)
        return;
    blinkRate_ = other->blinkRate_;
    width_ = other->width_;
    height_ = other->height_;
    style_ = other->style_;
}

void TXKTCaret::BuildCaret()
{
    const HWND window = OwnerWindow();
    // Without a window built_ stays false, so a later Enable tries again.
    if (window == nullptr)
        return;
    switch (style_) {
    case TXKTCaretStyle::csDefault:
        // textHeight_ starts at 0, for which Windows uses the height of a window border; the owner
        // sets the real text height through SetWord(4, ...) beforehand.
        CreateCaret(window, nullptr, 1, textHeight_);
        break;
    case TXKTCaretStyle::csBlock:
    case TXKTCaretStyle::csUnderBlock:
        CreateCaret(window, nullptr, width_, height_);
        break;
    case TXKTCaretStyle::csUnder:
    case TXKTCaretStyle::csOver:
        // Both styles give the same one-pixel line; only where the owner places it tells them
        // apart.
        CreateCaret(window, nullptr, width_, 1);
        break;
    case TXKTCaretStyle::csBitmap:
        if (bmpMode_ == TXKTCaretBitmap::cbBmpSize) {
            // For a bitmap caret Windows takes the size from the bitmap and ignores the two zeros.
            CreateCaret(window, bitmap_->Handle(), 0, 0);
            break;
        }
        ::DestroyCaret();
        // This frees the previous sized_ bitmap, which the old caret may have been using, so that
        // caret is destroyed first.
        sized_ = std::make_unique<TBitmap>(width_, height_);
        XKTBmpDraw(sized_->Canvas(), RECT{0, 0, width_, height_}, *bitmap_,
                   bmpMode_ == TXKTCaretBitmap::cbTile ? XKTBmpFlags::Tile : XKTBmpFlags::Stretch, clNone);
        sized_->FreeContext();
        CreateCaret(window, sized_->Handle(), 0, 0);
        break;
    }
    built_ = true;
    SetCaretBlinkTime(blinkRate_);
}

void TXKTCaret::Enable()
{
    if ((owner_ != nullptr && owner_->Designing()) || !allowShow_)
        return;
    shown_ = true;
    if (!built_)
        BuildCaret();
    SetCaretBlinkTime(blinkRate_);
    // A new caret starts hidden, so showing is a separate step after building.
    ShowCaret(OwnerWindow());
}

// The caret stays built, so the next Enable shows it with its old shape. Windows counts hides: two
// calls here need two Enable calls before the caret is visible again.
void TXKTCaret::Disable()
{
    shown_ = false;
    HideCaret(OwnerWindow());
    SetCaretBlinkTime(savedBlinkRate_);
}

void TXKTCaret::DestroyCaret()
{
    if (OwnerWindow() == nullptr)
        return;
    SetCaretBlinkTime(savedBlinkRate_);
    ::DestroyCaret();
    built_ = false;
}
