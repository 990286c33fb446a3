/*
 * Keeps a picture in a DIB section that is reached both through GDI and as raw memory. New
 * pictures, whether from a resize, a handle, a file, a mask or another bitmap, are built in a
 * separate section and handed to Adopt, which swaps them in and refreshes the fields derived from
 * them. The canvas context, the mask and the palette are made on demand and dropped once they no
 * longer fit the picture. GDI lets a bitmap be selected into one context at a time, so the canvas
 * context is freed before the section is replaced, released or selected elsewhere.
 */
#include "graphics/Bitmap.h"

#include "graphics/BmpFormat.h"
#include "graphics/ScreenColors.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <stdexcept>

namespace {

// Doubles as the check for supported formats: pf16bit and pfCustom reach the default case and
// throw.
int BitsOf(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf15bit:
        return 16;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pfDevice:
    case TPixelFormat::pf32bit:
        return 32;
    default:
        throw std::invalid_argument("Unsupported pixel format");
    }
}

// Not a full inverse of BitsOf: 32 bits come back as pf32bit, not pfDevice, and 16 bits are taken
// as 5-5-5.
TPixelFormat FormatOf(int bits)
{
    switch (bits) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 16:
        return TPixelFormat::pf15bit;
    case 24:
        return TPixelFormat::pf24bit;
    case 32:
        return TPixelFormat::pf32bit;
    default:
        throw std::runtime_error("Unsupported bitmap of " + std::to_string(bits) + " bits per pixel");
    }
}

// 0x00BBGGRR to the colour table's 0x00RRGGBB and back.
std::uint32_t TableEntry(COLORREF color)
{
    // Swaps the red and blue ends: RGB(1, 2, 3) is 0x030201 as a COLORREF and becomes 0x010203.
    return static_cast<std::uint32_t>(GetRValue(color)) << 16 | GetGValue(color) << 8 | GetBValue(color);
}

COLORREF FromTableEntry(std::uint32_t entry)
{
    return RGB((entry >> 16) & 0xFF, (entry >> 8) & 0xFF, entry & 0xFF);
}

// Two colours black and white; the sixteen standard colours; those, a
// 6 x 6 x 6 cube and 24 greys.
std::vector<std::uint32_t> DefaultColorTable(int bits)
{
    static constexpr TColor kStandard[] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                           clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                           clBlue,  clFuchsia, clAqua,   clWhite};
    std::vector<std::uint32_t> table;
    if (bits == 1)
        return {0x000000, 0xFFFFFF};
    // Deeper formats store colours in the pixels themselves; the empty table makes CreateSection
    // write a colour count of 0.
    if (bits > 8)
        return table;
    for (TColor color : kStandard)
        table.push_back(TableEntry(color));
    // 16 standard colours, 216 of the cube and 24 greys fill the 256 entries exactly. Steps of 51
    // spread 0 to 5 over 0 to 255; the greys run from 10 (1 * 255 / 24) to 255.
    if (bits == 8) {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    table.push_back(TableEntry(RGB(r * 51, g * 51, b * 51)));
        // Ending in white, which is what all bits set show.
        for (int grey = 1; grey <= 24; ++grey)
            table.push_back(TableEntry(RGB(grey * 255 / 24, grey * 255 / 24, grey * 255 / 24)));
    }
    return table;
}

// BITMAPINFO declares room for a single colour. This has the same layout with room for 256, so a
// pointer to it can be passed as a BITMAPINFO.
struct SectionInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

// A new DIB section; throws when the system has no room for it.
BitmapHandle CreateSection(int width, int height, int bits, const std::vector<std::uint32_t>& table,
                           bool topDown, void** pixels)
{
    SectionInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    // A negative height asks GDI for rows stored from the top down; a positive one puts the bottom
    // row first in memory.
    info.header.biHeight = topDown ? -height : height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = static_cast<DWORD>(table.size());
    // An entry 0x00RRGGBB lies in memory as blue, green, red, zero, which is the field order of
    // RGBQUAD, so it can be copied as it is.
    for (std::size_t i = 0; i < table.size() && i < 256; ++i)
        std::memcpy(&info.colors[i], &table[i], sizeof(RGBQUAD));
    // The address put into `pixels` belongs to the section and dies with it. No device context is
    // needed, since the colours are given as RGB values and not as palette indices.
    BitmapHandle section(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels, nullptr, 0));
    if (!section)
        throw std::runtime_error("Out of system resources");
    return section;
}

// A memory context with one bitmap selected, for copying between bitmaps.
class SelectedInMemory {
public:
    explicit SelectedInMemory(HBITMAP bitmap) : dc_(CreateMemoryDc()), selected_(dc_.Get(), bitmap) {}
    HDC Dc() const { return dc_.Get(); }

private:
    // Must stay declared before selected_: the bitmap is then deselected before the context is
    // deleted.
    MemoryDcHandle dc_;
    SelectedObject selected_;
};

} // namespace

// The bitmap's canvas: a memory context with the DIB section selected,
// made when first drawn on and let go when the section changes.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap)
    {
        // Drawing on the canvas thus goes the same way as any other change of the picture: the
        // cached mask is dropped and the change reported.
        OnChange = [this] { bitmap_.PictureChanged(); };
    }
    ~BitmapCanvas() override { FreeContext(); }

    // Undoes CreateHandle and does nothing when there is no context. The canvas gives up its
    // handle first, then the old bitmap and palette go back, and only then is the context deleted.
    // The section and the palette are then selected nowhere and can be deleted by their owners.
    void FreeContext()
    {
        if (!dc_)
            return;
        SetHandle(nullptr);
        if (oldBitmap_)
            SelectObject(dc_.Get(), std::exchange(oldBitmap_, nullptr));
        if (oldPalette_)
            SelectPalette(dc_.Get(), std::exchange(oldPalette_, nullptr), TRUE);
        dc_.Reset();
    }

protected:
    void CreateHandle() override
    {
        MemoryDcHandle dc = CreateMemoryDc();
        if (!dc)
            throw std::runtime_error("Out of system resources");
        // An empty bitmap still gets a context, with nothing of its own selected; oldBitmap_ then
        // stays null and FreeContext skips that step.
        if (bitmap_.handle_)
            oldBitmap_ = SelectObject(dc.Get(), bitmap_.handle_.Get());
        // Palette() gives null above 8 bits per pixel, so only pictures with a colour table select
        // one.
        if (HPALETTE palette = bitmap_.Palette()) {
            oldPalette_ = SelectPalette(dc.Get(), palette, TRUE);
            RealizePalette(dc.Get());
        }
        dc_ = std::move(dc);
        SetHandle(dc_.Get());
    }

private:
    TBitmap& bitmap_;
    MemoryDcHandle dc_;
    HGDIOBJ oldBitmap_ = nullptr;
    HPALETTE oldPalette_ = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format)
{
    // With colorTable_ still empty, Recreate falls back on the default colours of the format.
    Recreate(width, height, format, false);
}

TBitmap::~TBitmap()
{
    // The canvas lets go of the section before the section is deleted.
    canvas_.reset();
}

void TBitmap::FreeContext()
{
    if (canvas_)
        canvas_->FreeContext();
}

TCanvas& TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<BitmapCanvas>(*this);
    return *canvas_;
}

int TBitmap::BitsPerPixel() const
{
    return BitsOf(format_);
}

// Builds the new section completely before Adopt replaces the old one, so a failure to create it
// leaves the old picture in place.
void TBitmap::Recreate(int width, int height, TPixelFormat format, bool keep)
{
    // Throws for an unsupported format before anything is changed.
    const int bits = BitsOf(format);
    // No section can have a zero side, but the other side is remembered. SetWidth(10) on an empty
    // bitmap stores 10 x 0, and SetHeight(20) after it then creates 10 x 20.
    if (width <= 0 || height <= 0) {
        FreeContext();
        handle_.Reset();
        bits_ = nullptr;
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        format_ = format;
        PictureChanged();
        return;
    }
    // A resize keeps the picture's own colours; a change of format starts from the default table
    // of the new one.
    std::vector<std::uint32_t> table =
        format == format_ && !colorTable_.empty() ? colorTable_ : DefaultColorTable(bits);
    void* pixels = nullptr;
    BitmapHandle section = CreateSection(width, height, bits, table, topDown_, &pixels);
    {
        // The whole section starts white, so the part a larger size adds is white: growing from 10
        // x 10 to 20 x 10 leaves the right half blank. The block ends the selections before Adopt
        // deletes the old section.
        SelectedInMemory target(section.Get());
        const RECT all{0, 0, width, height};
        ::FillRect(target.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (keep && handle_) {
            // The old section may still be selected in the canvas context, and then it could not
            // be selected into `source`.
            FreeContext();
            // BitBlt also converts the colours when the two sections differ in format.
            SelectedInMemory source(handle_.Get());
            BitBlt(target.Dc(), 0, 0, std::min(width, width_), std::min(height, height_), source.Dc(), 0, 0,
                   SRCCOPY);
        }
    }
    Adopt(std::move(section), format, std::move(table));
}

// The one place where a section becomes the picture. Size and pixel address are read back from the
// section itself, so they cannot disagree with it.
void TBitmap::Adopt(BitmapHandle section, TPixelFormat format, std::vector<std::uint32_t> colorTable)
{
    // The context has the old section selected, and assigning handle_ below deletes that section.
    FreeContext();
    DIBSECTION description{};
    GetObjectW(section.Get(), sizeof description, &description);
    handle_ = std::move(section);
    bits_ = description.dsBm.bmBits;
    width_ = description.dsBmih.biWidth;
    topDown_ = description.dsBmih.biHeight < 0;
    height_ = topDown_ ? -description.dsBmih.biHeight : description.dsBmih.biHeight;
    format_ = format;
    // A file may carry a colour table for 16 bits or more; it is dropped here, so colorTable_ has
    // entries only where the pixels are indices.
    colorTable_ = BitsOf(format) <= 8 ? std::move(colorTable) : std::vector<std::uint32_t>{};
    // The palette was built from the previous colour table; Palette() makes a new one when next
    // asked.
    palette_.Reset();
    PictureChanged();
}

// The mask goes before the change is reported, so a listener that asks for MaskHandle gets one of
// the new picture.
void TBitmap::PictureChanged()
{
    mask_.Reset();
    Changed();
}

void TBitmap::SetSize(int width, int height)
{
    if (width == width_ && height == height_)
        return;
    Recreate(width, height, format_, true);
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    // Called only for its exception: an empty bitmap just stores the format below, and an
    // unsupported one would otherwise surface later.
    BitsOf(format);
    if (format == format_)
        return;
    if (!handle_) {
        format_ = format;
        return;
    }
    Recreate(width_, height_, format, true);
}

void TBitmap::SetMonochrome(bool monochrome)
{
    // Turning monochrome off leaves a colour format as it is: a pf24bit bitmap stays pf24bit. Only
    // pf1bit becomes pfDevice.
    if (monochrome != Monochrome())
        SetPixelFormat(monochrome ? TPixelFormat::pf1bit : TPixelFormat::pfDevice);
}

void TBitmap::SetHandle(HBITMAP bitmap)
{
    // Owned from the first line, so the handle is deleted on a throw and also after its picture
    // has been copied.
    BitmapHandle owned(bitmap);
    if (!owned) {
        Recreate(0, 0, format_, false);
        return;
    }
    DIBSECTION description{};
    const int size = GetObjectW(bitmap, sizeof description, &description);
    // GetObjectW returns the number of bytes it filled in: the full DIBSECTION for a DIB section,
    // only the smaller BITMAP for a device-dependent bitmap.
    if (size == sizeof description) {
        const TPixelFormat format = FormatOf(description.dsBm.bmBitsPixel);
        std::vector<std::uint32_t> table;
        if (description.dsBm.bmBitsPixel <= 8) {
            RGBQUAD colors[256];
            // GetDIBColorTable reads from the section selected in a context. The selection ends
            // with this block, before Adopt takes the bitmap.
            SelectedInMemory selected(bitmap);
            const UINT count = GetDIBColorTable(selected.Dc(), 0, 256, colors);
            for (UINT i = 0; i < count; ++i) {
                std::uint32_t entry;
                std::memcpy(&entry, &colors[i], sizeof entry);
                // Keeps the three colours and clears the reserved byte, the form colorTable_ has
                // elsewhere.
                table.push_back(entry & 0xFFFFFF);
            }
        }
        // Sections with another compression value, such as 16 bits with explicit colour masks, are
        // not adopted, because PixelColor assumes fixed colour positions. They go through the copy
        // below.
        if (description.dsBmih.biCompression == BI_RGB) {
            Adopt(std::move(owned), format, std::move(table));
            return;
        }
    }
    // A device-dependent (or packed) bitmap: copied into a section.
    BITMAP plain{};
    if (GetObjectW(bitmap, sizeof plain, &plain) == 0)
        throw std::invalid_argument("Invalid bitmap handle");
    // One bit per pixel stays monochrome; any other depth becomes 32 bits, with BitBlt converting
    // the colours.
    const TPixelFormat format = plain.bmBitsPixel == 1 ? TPixelFormat::pf1bit : TPixelFormat::pfDevice;
    const int bits = BitsOf(format);
    std::vector<std::uint32_t> table = DefaultColorTable(bits);
    void* pixels = nullptr;
    BitmapHandle section = CreateSection(plain.bmWidth, plain.bmHeight, bits, table, false, &pixels);
    {
        // Both selections end with this block, so the new section is free for Adopt and the source
        // can be deleted when `owned` goes.
        SelectedInMemory target(section.Get());
        SelectedInMemory source(bitmap);
        BitBlt(target.Dc(), 0, 0, plain.bmWidth, plain.bmHeight, source.Dc(), 0, 0, SRCCOPY);
    }
    topDown_ = false;
    Adopt(std::move(section), format, std::move(table));
}

HBITMAP TBitmap::ReleaseHandle()
{
    // The caller gets a bitmap that is selected nowhere, which it can select or delete itself.
    FreeContext();
    HBITMAP released = handle_.Release();
    bits_ = nullptr;
    // format_ and colorTable_ stay, so a later SetSize makes a section with the same format and
    // colours.
    width_ = height_ = 0;
    PictureChanged();
    return released;
}

void* TBitmap::ScanLine(int row)
{
    if (!handle_ || row < 0 || row >= height_)
        throw std::out_of_range("Scan line index out of range");
    // GDI may batch drawing calls; without the flush the memory could still lack what was just
    // drawn.
    GdiFlush();
    const std::size_t stride = BmpStride(width_, BitsOf(format_));
    // Bottom-up sections store the last row first. With 10 pixels of 24 bits the stride is 32
    // bytes; in a picture 4 rows high, row 0 is stored row 3, at offset 96.
    const int stored = topDown_ ? row : height_ - 1 - row;
    return static_cast<std::uint8_t*>(bits_) + stride * static_cast<std::size_t>(stored);
}

// Checks the column itself and leaves the row, and the case of an empty bitmap, to ScanLine.
COLORREF TBitmap::PixelColor(int x, int y)
{
    if (x < 0 || x >= width_)
        throw std::out_of_range("Pixel index out of range");
    const auto* line = static_cast<const std::uint8_t*>(ScanLine(y));
    // A table may be shorter than the format allows; an index past its end reads as black.
    auto fromTable = [this](unsigned index) {
        return index < colorTable_.size() ? FromTableEntry(colorTable_[index]) : RGB(0, 0, 0);
    };
    switch (BitsOf(format_)) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        return fromTable((line[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        // An even x is the high half of the byte, an odd one the low half: x = 5 is the low half
        // of byte 2.
        return fromTable(x % 2 == 0 ? line[x / 2] >> 4 : line[x / 2] & 0x0F);
    case 8:
        return fromTable(line[x]);
    case 16: {
        const unsigned value = line[2 * x] | line[2 * x + 1] << 8;
        // Repeats the top bits below, so that the full range is reached: 31 gives 248 | 7 = 255,
        // where a plain shift would stop at 248.
        auto expand = [](unsigned five) { return static_cast<BYTE>(five << 3 | five >> 2); };
        return RGB(expand((value >> 10) & 31), expand((value >> 5) & 31), expand(value & 31));
    }
    case 24:
        return RGB(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
    default:
        // The fourth byte of a 32-bit pixel is ignored.
        return RGB(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
    }
}

// In auto mode the colour is read from the picture at each call, so it follows whatever is drawn
// in that corner.
TColor TBitmap::TransparentColor()
{
    if (transparentMode_ == TTransparentMode::tmFixed)
        return transparentColor_;
    if (Empty())
        return clDefault;
    return PixelColor(0, height_ - 1) | kPaletteRelativeFlag;
}

// The colour decides the mode too: clDefault means auto, any other value fixed.
void TBitmap::SetTransparentColor(TColor color)
{
    transparentColor_ = color;
    transparentMode_ = color == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    PictureChanged();
}

void TBitmap::SetTransparentMode(TTransparentMode mode)
{
    if (mode == transparentMode_)
        return;
    // Going to fixed mode freezes the colour that auto mode yields now. An empty bitmap yields
    // clDefault, which leaves it in auto mode.
    if (mode == TTransparentMode::tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(TransparentColor());
}

BitmapHandle TBitmap::CreateMask(TColor color)
{
    if (Empty())
        return {};
    // The high byte is cleared because PixelColor returns plain RGB; the palette-relative flag
    // from TransparentColor would otherwise match no pixel.
    const COLORREF key = ColorToRGB(color) & 0xFFFFFF;
    void* pixels = nullptr;
    // Top-down, so that row y starts at stride * y without turning the order round.
    BitmapHandle mask = CreateSection(width_, height_, 1, DefaultColorTable(1), true, &pixels);
    const std::size_t stride = BmpStride(width_, 1);
    for (int y = 0; y < height_; ++y) {
        auto* row = static_cast<std::uint8_t*>(pixels) + stride * static_cast<std::size_t>(y);
        // Only matching pixels are written; the rest rely on the new section starting as zeros,
        // which is black. Pixel x = 10 sets 0x20 in byte 1.
        for (int x = 0; x < width_; ++x)
            if (PixelColor(x, y) == key)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return mask;
}

// Do not delete the result or keep it: PictureChanged deletes the mask at the next change.
HBITMAP TBitmap::MaskHandle()
{
    if (!mask_)
        mask_ = CreateMask(TransparentColor());
    return mask_.Get();
}

void TBitmap::Mask(TColor color)
{
    if (Empty())
        return;
    // The mask is made first, as it is read from the picture that Adopt then replaces.
    BitmapHandle mask = CreateMask(color);
    topDown_ = true;
    Adopt(std::move(mask), TPixelFormat::pf1bit, DefaultColorTable(1));
}

HPALETTE TBitmap::Palette()
{
    // Made once and kept until Adopt drops it. Above 8 bits per pixel, or without a section, the
    // result is null.
    if (!palette_ && handle_ && BitsOf(format_) <= 8 && !colorTable_.empty()) {
        // Laid out like LOGPALETTE, whose own array has a single entry. The default tables,
        // ParseBmp and SetHandle all stay within 256 colours, so the array holds any of them.
        struct {
            WORD version;
            WORD count;
            PALETTEENTRY entries[256];
        } description{0x300, static_cast<WORD>(colorTable_.size()), {}};
        for (std::size_t i = 0; i < colorTable_.size(); ++i) {
            const COLORREF color = FromTableEntry(colorTable_[i]);
            description.entries[i] = {GetRValue(color), GetGValue(color), GetBValue(color), 0};
        }
        palette_.Reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&description)));
    }
    return palette_.Get();
}

void TBitmap::Draw(TCanvas& canvas, const RECT& rect)
{
    HDC dest = canvas.Handle();
    // Goes through the canvas because its context may already have the section selected; a second
    // context could not select it too.
    HDC source = Canvas().Handle();
    const int x = rect.left;
    const int y = rect.top;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    HPALETTE oldPalette = nullptr;
    // Deeper screens show the colours directly and need no palette.
    HPALETTE palette = ScreenColorDepth() <= 8 ? Palette() : nullptr;
    if (palette) {
        oldPalette = SelectPalette(dest, palette, TRUE);
        RealizePalette(dest);
    }
    // COLORONCOLOR drops rows and columns when shrinking instead of combining them, so no blended
    // colours arise along the transparent edges.
    const int oldMode = SetStretchBltMode(dest, COLORONCOLOR);
    if (!Transparent()) {
        StretchBlt(dest, x, y, width, height, source, 0, 0, width_, height_, canvas.CopyMode());
    } else {
        // dest ^ source, cleared where opaque, ^ source again: the picture
        // where opaque, the destination untouched where transparent.
        SelectedInMemory mask(MaskHandle());
        // Black for the mask's 0 bits and white for its 1 bits: SRCAND then clears the opaque
        // pixels and keeps the transparent ones.
        const COLORREF oldText = SetTextColor(dest, RGB(0, 0, 0));
        const COLORREF oldBack = SetBkColor(dest, RGB(255, 255, 255));
        // With destination 0x0F and source 0x3C the first step gives 0x33. Where transparent, 0x33
        // ^ 0x3C is 0x0F again; where opaque, the cleared 0 ^ 0x3C is 0x3C. The canvas's CopyMode
        // plays no part here.
        StretchBlt(dest, x, y, width, height, source, 0, 0, width_, height_, SRCINVERT);
        StretchBlt(dest, x, y, width, height, mask.Dc(), 0, 0, width_, height_, SRCAND);
        StretchBlt(dest, x, y, width, height, source, 0, 0, width_, height_, SRCINVERT);
        SetTextColor(dest, oldText);
        SetBkColor(dest, oldBack);
    }
    // The destination context belongs to the caller, so its mode and palette are put back as
    // found.
    SetStretchBltMode(dest, oldMode);
    if (palette)
        SelectPalette(dest, oldPalette, TRUE);
}

// Reads exactly as many bytes as the file header announces, so the stream is left just behind the
// image. The picture changes only after the whole file has been read and parsed.
void TBitmap::LoadFromStream(std::istream& stream)
{
    std::vector<std::uint8_t> file(kBmpFileHeaderSize);
    stream.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (stream.gcount() != static_cast<std::streamsize>(file.size()))
        throw std::runtime_error("Bitmap image is not valid: the file header is cut short");
    const std::uint32_t size = BmpFileSize(file);
    // Read a piece at a time: a file size the stream does not hold is never
    // allocated at once.
    constexpr std::size_t kPiece = 64 * 1024;
    // For 150000 bytes, 14 of them already read, the pieces are 65536, 65536 and 18914.
    while (file.size() < size) {
        const std::size_t at = file.size();
        const std::size_t piece = std::min<std::size_t>(kPiece, size - at);
        file.resize(at + piece);
        stream.read(reinterpret_cast<char*>(file.data() + at), static_cast<std::streamsize>(piece));
        if (stream.gcount() != static_cast<std::streamsize>(piece))
            throw std::runtime_error("Bitmap image is not valid: cut short");
    }
    LoadFileImage(ParseBmp(file));
}

void TBitmap::LoadFileImage(const BmpImage& image)
{
    const TPixelFormat format = FormatOf(image.bitsPerPixel);
    void* pixels = nullptr;
    BitmapHandle section = CreateSection(image.width, image.height, image.bitsPerPixel, image.colorTable,
                                         image.topDown, &pixels);
    // ParseBmp sizes the pixel block as stride times height, with rows padded to 4 bytes as in the
    // section, so one copy fills it in either row order.
    std::memcpy(pixels, image.pixels.data(), image.pixels.size());
    pixelsPerMetre_[0] = image.xPixelsPerMetre;
    pixelsPerMetre_[1] = image.yPixelsPerMetre;
    Adopt(std::move(section), format, image.colorTable);
}

void TBitmap::SaveToStream(std::ostream& stream)
{
    // An empty bitmap writes nothing at all, not even a header.
    if (Empty())
        return;
    BmpImage image;
    image.width = width_;
    image.height = height_;
    image.topDown = topDown_;
    image.bitsPerPixel = static_cast<std::uint16_t>(BitsOf(format_));
    image.xPixelsPerMetre = pixelsPerMetre_[0];
    image.yPixelsPerMetre = pixelsPerMetre_[1];
    image.colorTable = colorTable_;
    GdiFlush();
    const auto* pixels = static_cast<const std::uint8_t*>(bits_);
    // Rows are saved in the order they have in memory; topDown tells WriteBmp which order that is.
    image.pixels.assign(pixels,
                        pixels + BmpStride(width_, image.bitsPerPixel) * static_cast<std::size_t>(height_));
    const std::vector<std::uint8_t> file = WriteBmp(image);
    stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!stream)
        throw std::runtime_error("Stream write error");
}

void TBitmap::LoadFromResourceID(HINSTANCE module, int id)
{
    // LR_CREATEDIBSECTION keeps the resource's own depth and colours, which lets SetHandle adopt
    // the result without copying it to 32 bits.
    HANDLE image = LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!image && !module)
        image = LoadBitmapW(nullptr, MAKEINTRESOURCEW(id)); // the system's predefined bitmaps
    if (!image)
        throw std::runtime_error("Bitmap resource " + std::to_string(id) + " not found");
    SetHandle(static_cast<HBITMAP>(image));
}

void TBitmap::LoadFromResourceName(HINSTANCE module, const std::string& name)
{
    HANDLE image = LoadImageA(module, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!image)
        throw std::runtime_error("Bitmap resource \"" + name + "\" not found");
    SetHandle(static_cast<HBITMAP>(image));
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    SetTransparent(source.Transparent());
    // Set directly and not through SetTransparentColor, so that PictureChanged first runs from
    // Recreate or Adopt, when the rest is in place.
    transparentColor_ = source.transparentColor_;
    transparentMode_ = source.transparentMode_;
    pixelsPerMetre_[0] = source.pixelsPerMetre_[0];
    pixelsPerMetre_[1] = source.pixelsPerMetre_[1];
    if (!source.handle_) {
        format_ = source.format_;
        Recreate(source.width_, source.height_, source.format_, false);
        return;
    }
    void* pixels = nullptr;
    BitmapHandle section = CreateSection(source.width_, source.height_, BitsOf(source.format_),
                                         source.colorTable_, source.topDown_, &pixels);
    // Drawing on the source may still be batched, and its memory is read next.
    GdiFlush();
    // Same width, depth and row order mean the same stride, so the rows need no copying one by
    // one.
    std::memcpy(pixels, source.bits_,
                BmpStride(source.width_, BitsOf(source.format_)) * static_cast<std::size_t>(source.height_));
    topDown_ = source.topDown_;
    Adopt(std::move(section), source.format_, source.colorTable_);
}
