/*
 * Manages a system image list that is created when first needed and thrown away when the picture
 * size changes. Count reads 0 while there is none, so the index checks also guard the direct uses
 * of handle_ that follow them. Changes to the pictures end in Changed, which calls the registered
 * links and then the list's own OnChange. List and links point at each other without owning, so
 * whichever is destroyed first clears the other's reference.
 */
#include "graphics/ImageList.h"

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/ScreenColors.h"

#include <algorithm>
#include <stdexcept>
#include <string>

void ImageListTraits::Close(HIMAGELIST h)
{
    ImageList_Destroy(h);
}

TCustomImageList::TCustomImageList(int width, int height) : width_(width), height_(height) {}

HIMAGELIST TCustomImageList::Handle()
{
    if (!handle_) {
        // Room for 4 pictures at first, growing by 4 at a time.
        handle_.Reset(ImageList_Create(width_, height_, ILC_COLOR24 | ILC_MASK, 4, 4));
        if (!handle_)
            throw std::runtime_error("Cannot create an image list of " + std::to_string(width_) + " x " +
                                     std::to_string(height_));
    }
    return handle_.Get();
}

ImageListHandle TCustomImageList::ReleaseHandle()
{
    // Creates the list if need be, so the caller gets a real one even when nothing was added.
    Handle();
    ImageListHandle released = std::move(handle_);
    Changed();
    return released;
}

void TCustomImageList::SetSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // Pictures of the old size cannot be kept; the next Handle call creates a list with the new
    // size.
    handle_.Reset();
    Changed();
}

int TCustomImageList::Count() const
{
    return handle_ ? ImageList_GetImageCount(handle_.Get()) : 0;
}

int TCustomImageList::Add(TBitmap& image, TBitmap* mask)
{
    const int before = Count();
    // The image list takes bitmaps selected into no context.
    image.FreeContext();
    if (mask)
        mask->FreeContext();
    const int index = ImageList_Add(Handle(), image.Handle(), mask ? mask->Handle() : nullptr);
    // Reports only when pictures were really added. A 48 x 16 image in a 16 x 16 list that holds 2
    // returns index 2 and raises the count to 5.
    if (index >= 0 && Count() > before)
        Changed();
    return index;
}

int TCustomImageList::AddMasked(TBitmap& image, TColor maskColor)
{
    // The system blackens the masked pixels of the bitmap it is given.
    TBitmap copy;
    copy.Assign(image);
    copy.FreeContext();
    // Clearing the top byte leaves a plain colour, which cannot be mistaken for a special value
    // such as CLR_DEFAULT (0xFF000000).
    const int index = ImageList_AddMasked(Handle(), copy.Handle(), ColorToRGB(maskColor) & 0xFFFFFF);
    if (index >= 0)
        Changed();
    return index;
}

void TCustomImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    // Later pictures move down by one: after deleting 1, the former 2 is 1.
    ImageList_Remove(handle_.Get(), index);
    Changed();
}

void TCustomImageList::Clear()
{
    // Index -1 removes all pictures; the change is reported even when no list exists yet.
    if (handle_)
        ImageList_Remove(handle_.Get(), -1);
    Changed();
}

void TCustomImageList::Draw(TCanvas& canvas, int x, int y, int index, bool enabled)
{
    // Unlike Delete and GetBitmap, a bad index draws nothing and does not throw.
    if (index < 0 || index >= Count())
        return;
    UINT style = ILD_TRANSPARENT;
    if (!enabled)
        style |= ILD_BLEND50;
    ImageList_DrawEx(handle_.Get(), index, canvas.Handle(), x, y, 0, 0, CLR_NONE,
                     enabled ? CLR_DEFAULT : GetSysColor(COLOR_HIGHLIGHT), style);
}

void TCustomImageList::GetBitmap(int index, TBitmap& image)
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    image.SetSize(width_, height_);
    // The picture is drawn transparently over this fill, which is what makes its masked pixels
    // white.
    image.Canvas().Brush().SetColor(clWhite);
    image.Canvas().FillRect({0, 0, width_, height_});
    ImageList_Draw(handle_.Get(), index, image.Canvas().Handle(), 0, 0, ILD_TRANSPARENT);
}

TChangeLink::~TChangeLink()
{
    if (sender_)
        sender_->UnRegisterChanges(*this);
}

TCustomImageList::~TCustomImageList()
{
    // Each link is removed and its sender cleared before its handler runs, and links_ is read
    // afresh on each pass, so a handler may unregister other links.
    while (!links_.empty()) {
        TChangeLink* link = links_.back();
        links_.pop_back();
        link->sender_ = nullptr;
        if (link->OnSenderFree)
            link->OnSenderFree();
    }
}

void TCustomImageList::RegisterChanges(TChangeLink& link)
{
    // Registering twice is ignored, so a link is never listed, or called, twice.
    if (link.sender_ == this)
        return;
    if (link.sender_)
        link.sender_->UnRegisterChanges(link);
    link.sender_ = this;
    links_.push_back(&link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink& link)
{
    if (link.sender_ != this)
        return;
    links_.erase(std::remove(links_.begin(), links_.end(), &link), links_.end());
    link.sender_ = nullptr;
}

void TCustomImageList::Changed()
{
    // A copy: a handler may register or unregister links.
    const std::vector<TChangeLink*> links = links_;
    for (TChangeLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end() && link->OnChange)
            link->OnChange();
    if (OnChange)
        OnChange();
}
