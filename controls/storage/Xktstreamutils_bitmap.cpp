/*
 * Turns a bitmap into a complete BMP file image in memory and writes it to a stream, directly or
 * through stWriteBlock. DibImage picks the depth, sizes the buffer and has GetDIBits fill in the
 * colour table and rows. Reading goes through stReadBlock and the bitmap's own LoadFromStream.
 */
#include "storage/Xktstreamutils_bitmap.h"

#include "support/Exceptions.h"
#include "storage/Xktstreamutils.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kInvalidBitmap[] = "Bitmap image is not valid";

int BitCountFor(int colors, const BITMAP& info)
{
    switch (colors) {
    case 0: {
        // 0 keeps the bitmap's own depth, but 16 and 32 become 24: DibImage reserves a colour
        // table of 4 << bits bytes for every depth other than 24, which suits 1, 4 and 8.
        const int bits = info.bmBitsPixel * info.bmPlanes;
        return bits == 16 || bits == 32 ? 24 : bits;
    }
    case 2:
        return 1;
    case 16:
        return 4;
    case 256:
        return 8;
    default:
        throw EInvalidGraphicOperation(kInvalidBitmap);
    }
}

void PutInteger(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The whole BMP image of the DIB writer.
std::vector<std::uint8_t> DibImage(TBitmap& bitmap, int colors, bool monochromeRule)
{
    BITMAP info{};
    if (!bitmap.Handle() || !GetObjectW(bitmap.Handle(), sizeof info, &info))
        throw EInvalidGraphicOperation(kInvalidBitmap);
    // Under this rule a one-bit bitmap stays at one bit whatever colors asks for, even a value
    // BitCountFor would reject.
    if (monochromeRule && info.bmBitsPixel == 1 && info.bmPlanes == 1)
        colors = 2;
    const int bits = BitCountFor(colors, info);
    const std::size_t headerSize = sizeof(BITMAPINFOHEADER) + (bits == 24 ? 0 : 4u << bits);
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, and (240 + 31) / 32 * 4 gives
    // 32 bytes.
    const std::size_t stride =
        ((static_cast<std::size_t>(info.bmWidth) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
    const std::size_t pixelsSize = static_cast<std::size_t>(info.bmHeight) * stride;
    const std::size_t fileHeader = 14;

    std::vector<std::uint8_t> image(fileHeader + headerSize + pixelsSize);
    image[0] = 'B';
    image[1] = 'M';
    PutInteger(image, 2, static_cast<std::uint32_t>(image.size()));
    PutInteger(image, 10, static_cast<std::uint32_t>(fileHeader + headerSize));
    // The header starts 14 bytes in, off a 4-byte boundary, so its fields are filled in a local
    // and copied over with memcpy.
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(image.data() + fileHeader);
    BITMAPINFOHEADER fields{};
    fields.biSize = sizeof(BITMAPINFOHEADER);
    fields.biWidth = info.bmWidth;
    fields.biHeight = info.bmHeight;
    fields.biPlanes = 1;
    fields.biBitCount = static_cast<WORD>(bits);
    fields.biCompression = BI_RGB;
    fields.biSizeImage = static_cast<DWORD>(pixelsSize);
    std::memcpy(header, &fields, sizeof fields);

    // GetDIBits needs a bitmap that is not selected into a device context, so this has to come
    // before it.
    bitmap.FreeContext();
    const WindowDc focusDc(GetFocus());
    const HDC dc = focusDc.Get();
    HPALETTE previous = nullptr;
    if (const HPALETTE palette = bitmap.Palette()) {
        previous = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    const int rows = GetDIBits(dc, bitmap.Handle(), 0, static_cast<UINT>(info.bmHeight),
                               image.data() + fileHeader + headerSize, reinterpret_cast<BITMAPINFO*>(header),
                               DIB_RGB_COLORS);
    // Done before the check for failure, so the palette is put back even when that throws.
    if (previous)
        SelectPalette(dc, previous, FALSE);
    if (rows == 0 && info.bmHeight != 0)
        throw EInvalidGraphicOperation(kInvalidBitmap);
    // GetDIBits may fill in the colours used; the image says 0.
    std::memcpy(&fields, header, sizeof fields);
    fields.biClrUsed = 0;
    fields.biClrImportant = 0;
    fields.biSizeImage = static_cast<DWORD>(pixelsSize);
    std::memcpy(header, &fields, sizeof fields);
    return image;
}

std::string OwnFileForm(TBitmap& bitmap)
{
    std::ostringstream out(std::ios::binary);
    bitmap.SaveToStream(out);
    return out.str();
}

} // namespace

void XKTBmpSaveDIBStream(TStream& stream, TBitmap& bitmap, int colors)
{
    const std::vector<std::uint8_t> image = DibImage(bitmap, colors, true);
    stream.WriteBuffer(image.data(), image.size());
    // Rewinds to the stream's start, not to where the image began.
    stream.SetPosition(0);
}

void stWriteBitmap(TStream& stream, TBitmap& bitmap, bool compressed, int colors)
{
    std::string image;
    if (colors == -1) {
        image = OwnFileForm(bitmap);
    } else {
        // The one-bit rule applies to compressed output only; uncompressed, a one-bit bitmap with
        // colors 256 is written at 8 bits.
        const std::vector<std::uint8_t> dib = DibImage(bitmap, colors, compressed);
        image.assign(dib.begin(), dib.end());
    }
    stWriteBlock(stream, image, compressed);
}

void stReadBitmap(TStream& stream, TBitmap& bitmap, bool compressed)
{
    // The block is read in full first, so a bad size or a damaged block raises before the bitmap
    // is touched.
    std::istringstream in(stReadBlock(stream, compressed), std::ios::binary);
    bitmap.LoadFromStream(in);
}
