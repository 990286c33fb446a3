#pragma once

// TPicture: holds one picture of any graphic class (owned) and reports its
// changes, the held picture's own ones included.

#include "graphics/Graphic.h"

#include <functional>
#include <memory>
#include <string>

class TBitmap;

class TPicture {
public:
    TPicture() = default;
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The picture held; null when none.
    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes `graphic` (null: none) in place of the one held.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // The held bitmap; a picture of another class (or none) is replaced by
    // an empty bitmap first.
    TBitmap& Bitmap();
    // A copy of `bitmap` becomes the picture.
    void Assign(const TBitmap& bitmap);
    // A copy of the other's picture where it is a bitmap; otherwise none.
    void Assign(const TPicture& source);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // A bitmap file; std::runtime_error on bad data (the picture stays).
    void LoadFromFile(const std::string& path);

    std::function<void()> OnChange;

private:
    void Changed();

    std::unique_ptr<TGraphic> graphic_;
};
