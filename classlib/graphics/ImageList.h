#pragma once

// The class library's image list over a common-controls image list: pictures
// of one size, each with a mask, added from bitmaps and drawn by index.

#include "graphics/Colors.h"
#include "support/WinHandles.h"

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <vector>

class TBitmap;
class TCanvas;
class TCustomImageList;

// A link through which an image list tells a user of its changes and of its
// end. Freeing a registered link unregisters it.
class TChangeLink {
public:
    TChangeLink() = default;
    ~TChangeLink();
    TChangeLink(const TChangeLink&) = delete;
    TChangeLink& operator=(const TChangeLink&) = delete;

    // The list the link is registered with; null when none.
    TCustomImageList* Sender() const { return sender_; }
    // After every change of the list.
    std::function<void()> OnChange;
    // The list is being destroyed; the link is unregistered already.
    std::function<void()> OnSenderFree;

private:
    friend class TCustomImageList;
    TCustomImageList* sender_ = nullptr;
};

class TCustomImageList {
public:
    explicit TCustomImageList(int width = 16, int height = 16);
    // Tells every registered link, the last first.
    virtual ~TCustomImageList();
    TCustomImageList(const TCustomImageList&) = delete;
    TCustomImageList& operator=(const TCustomImageList&) = delete;

    // The system's image list, made on first use.
    HIMAGELIST Handle();
    bool HandleAllocated() const { return static_cast<bool>(handle_); }
    // Hands the system's image list to the caller (a list view or tool bar
    // that keeps it); this list is empty after.
    ImageListHandle ReleaseHandle();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size removes every picture.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    int Count() const;

    // Adds `image` (its first Width x Height pixels per picture; a wider
    // one gives several) with `mask` white where transparent, or no mask.
    // Returns the index of the first picture added, -1 when none was.
    int Add(TBitmap& image, TBitmap* mask);
    // Adds `image` with every pixel of `maskColor` transparent. `image`
    // itself is not changed.
    int AddMasked(TBitmap& image, TColor maskColor);
    void Delete(int index);
    void Clear();

    // Draws picture `index` at (x, y), its transparent pixels leaving the
    // canvas alone; a disabled picture is drawn blended with the
    // highlight colour.
    void Draw(TCanvas& canvas, int x, int y, int index, bool enabled = true);
    // `image` becomes the picture `index` (white where transparent).
    void GetBitmap(int index, TBitmap& image);

    std::function<void()> OnChange;
    // Registers a link (moved from the list it was registered with), or
    // removes it; nothing for a link registered elsewhere.
    void RegisterChanges(TChangeLink& link);
    void UnRegisterChanges(TChangeLink& link);

private:
    void Changed();

    std::vector<TChangeLink*> links_; // not owned

    int width_;
    int height_;
    ImageListHandle handle_;
};

using TImageList = TCustomImageList;
