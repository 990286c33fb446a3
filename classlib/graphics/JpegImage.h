#pragma once

// A JPEG picture: the file image decoded by the system's imaging component
// into a 32-bit bitmap, drawn (stretched) like any other picture. Saving
// writes the file image back as it was loaded.

#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;

    int Width() const override { return bitmap_->Width(); }
    int Height() const override { return bitmap_->Height(); }
    // The size of a decoded picture is its own.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    bool Empty() const override { return bitmap_->Empty(); }

    // Reads the rest of the stream as one JPEG file image. Throws
    // std::runtime_error on data the decoder refuses; the picture is then unchanged.
    void LoadFromStream(std::istream& stream) override;
    void SaveToStream(std::ostream& stream) override;
    void LoadFromData(const std::uint8_t* data, std::size_t size);
    // The resource `name` of type RT_RCDATA in `module`; throws when it is missing.
    void LoadFromResource(HMODULE module, const wchar_t* name);

    // The decoded pixels.
    TBitmap& Bitmap() { return *bitmap_; }

protected:
    void Draw(TCanvas& canvas, const RECT& rect) override;

private:
    std::unique_ptr<TBitmap> bitmap_;
    std::vector<std::uint8_t> data_;
};
