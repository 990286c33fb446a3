#pragma once

// A bitmap on a DIB section: size, pixel format, direct row access, its own
// canvas, a monochrome mask of one colour, a transparent colour, and the BMP
// file image it loads and saves.

#include "graphics/Canvas.h"
#include "graphics/Colors.h"
#include "graphics/Graphic.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BmpImage;

// pfDevice is a 32-bit DIB on the programs' screens; pf15bit is 16 bits per
// pixel with 5 bits per colour. pf16bit (5-6-5) and pfCustom are not
// supported: asking for them throws.
enum class TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = TPixelFormat::pfDevice);
    ~TBitmap() override;

    // The DIB section; null while empty.
    HBITMAP Handle() const { return handle_.Get(); }
    // Takes ownership of `bitmap` (any bitmap: device-dependent ones are
    // copied into a DIB section of their depth).
    void SetHandle(HBITMAP bitmap);
    // Hands the DIB section to the caller; the bitmap is empty after.
    HBITMAP ReleaseHandle();
    // Lets go of the canvas's memory context, so the DIB section can be
    // given to calls that want it selected nowhere (image lists).
    void FreeContext();

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int width) override { SetSize(width, height_); }
    void SetHeight(int height) override { SetSize(width_, height); }
    // Keeps the picture's top-left part.
    void SetSize(int width, int height);
    bool Empty() const override { return !handle_; }

    TPixelFormat PixelFormat() const { return format_; }
    // Converts the picture into the new format.
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return format_ == TPixelFormat::pf1bit; }
    void SetMonochrome(bool monochrome);
    int BitsPerPixel() const;

    // Row `row` (0 the top) of the pixels, for direct access: 3 bytes per
    // pixel (blue, green, red) in pf24bit. Valid until the next change of
    // size or format.
    void* ScanLine(int row);
    // 0x00BBGGRR of a pixel in any format.
    COLORREF PixelColor(int x, int y);

    // The canvas drawing on this bitmap; drawing reports OnChange.
    TCanvas& Canvas();

    // The colour drawn transparent: the bottom-left pixel (with the
    // palette-relative flag) in auto mode, the set colour in fixed mode.
    TColor TransparentColor();
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode);

    // A new monochrome bitmap of this size: white where the picture has
    // `color`, black elsewhere.
    BitmapHandle CreateMask(TColor color);
    // The mask of the transparent colour, made when first asked for; owned
    // by the bitmap.
    HBITMAP MaskHandle();
    // Turns this bitmap into the mask of `color`.
    void Mask(TColor color);

    HPALETTE Palette() override;

    void LoadFromStream(std::istream& stream) override;
    void SaveToStream(std::ostream& stream) override;
    // Loads a bitmap resource of `module`.
    void LoadFromResourceID(HINSTANCE module, int id);
    void LoadFromResourceName(HINSTANCE module, const std::string& name);

    // A copy of `source`'s picture, format and transparency.
    void Assign(const TBitmap& source);

protected:
    void Draw(TCanvas& canvas, const RECT& rect) override;

private:
    class BitmapCanvas;

    // A new DIB section; the old picture's top-left part is copied into it.
    void Recreate(int width, int height, TPixelFormat format, bool keep);
    // Takes a DIB section made here, its format and colour table.
    void Adopt(BitmapHandle section, TPixelFormat format, std::vector<std::uint32_t> colorTable);
    void LoadFileImage(const BmpImage& image);
    void PictureChanged();

    BitmapHandle handle_;
    void* bits_ = nullptr; // inside handle_
    int width_ = 0;
    int height_ = 0;
    bool topDown_ = false;
    TPixelFormat format_ = TPixelFormat::pfDevice;
    std::vector<std::uint32_t> colorTable_;   // 0x00RRGGBB, for 8 bits and less
    std::int32_t pixelsPerMetre_[2] = {0, 0}; // of a loaded file image, written back
    BitmapHandle mask_;
    PaletteHandle palette_;
    TColor transparentColor_ = clDefault;
    TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
    std::unique_ptr<BitmapCanvas> canvas_;
};
