#pragma once

// TPicture: holds one picture of any graphic class (owned) and reports its
// changes, the held picture's own ones included. Its stored form
// (graphics/PictureData.h) names the graphic's class, so that a picture of
// any class with one (TBitmap, TJPEGImage) reads back as itself.

#include "graphics/Graphic.h"

#include <functional>
#include <memory>
#include <string>

class TBitmap;
class TStream;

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
    // A copy of the other's picture; none where its class has no stored form.
    void Assign(const TPicture& source);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // A bitmap file; std::runtime_error on bad data (the picture stays).
    void LoadFromFile(const std::string& path);

    // Writes the stored form of the picture held; nothing for none or an
    // empty one. EWriteError for a graphic of a class without a stored form.
    void WriteData(TStream& stream) const;
    // Reads the rest of the stream, as WriteData wrote it, into a new graphic
    // of the stored class (no bytes: none). EClassNotFound for a class
    // without a stored form, EReadError naming the fault for a damaged name
    // or image; the picture then stays as it was.
    void ReadData(TStream& stream);

    std::function<void()> OnChange;

private:
    void Changed();

    std::unique_ptr<TGraphic> graphic_;
};
