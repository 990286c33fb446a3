// Bitmaps on DIB sections (formats, BMP file images, masks, transparency,
// resources), the image list and the device-context owners.

#include "graphics/Bitmap.h"
#include "graphics/DibSurface.h"
#include "graphics/ImageList.h"
#include "graphics/ScreenColors.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Draws known pictures into bitmaps and checks them through single pixels, through saved BMP
// bytes, or by drawing them onto a DibSurface filled with kSentinel. A surface pixel that still
// holds the sentinel was not drawn on, so test pictures must not contain that colour. DrawPicture
// supplies the 8 x 8 picture shared by the mask, transparency, brush copy and image list tests.
// The last test leaves bitmaps aside and follows device contexts through a real window.
const COLORREF kSentinel = RGB(255, 0, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);

// Equal strings mean equal headers, colour tables and pixels, so tests compare whole images with
// one check. An empty bitmap writes nothing and gives an empty string.
std::string Save(TBitmap& bitmap)
{
    std::ostringstream stream;
    bitmap.SaveToStream(stream);
    return stream.str();
}

TEST(Bitmap, EveryPixelFormatRoundTripsThroughABmpStream)
{
    struct Case {
        TPixelFormat format;
        // Kept apart from the format because pf15bit pixels are stored in 16 bits.
        int bits;
        COLORREF ink; // a colour the format holds exactly
    };
    const Case cases[] = {
        {TPixelFormat::pf1bit, 1, kBlack},  {TPixelFormat::pf4bit, 4, kRed},
        {TPixelFormat::pf8bit, 8, kBlue},   {TPixelFormat::pf15bit, 16, kRed},
        {TPixelFormat::pf24bit, 24, kBlue}, {TPixelFormat::pf32bit, 32, RGB(12, 34, 56)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // An odd width pads every row.
        TBitmap bitmap(13, 7, c.format);
        ASSERT_FALSE(bitmap.Empty());
        EXPECT_EQ(bitmap.BitsPerPixel(), c.bits);
        EXPECT_EQ(bitmap.PixelColor(12, 6), kWhite) << "a new bitmap is white";
        bitmap.Canvas().Brush().SetColor(c.ink);
        // The right and bottom edges are left out: the fill covers (2, 1) to (8, 3), and (9, 4) is
        // the first pixel outside its corner.
        bitmap.Canvas().FillRect({2, 1, 9, 4});
        EXPECT_EQ(bitmap.PixelColor(2, 1), c.ink);
        EXPECT_EQ(bitmap.Canvas().Pixel(8, 3), c.ink);
        EXPECT_EQ(bitmap.PixelColor(9, 4), kWhite);

        const std::string first = Save(bitmap);
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes together.
        // The bit count sits 14 bytes into the info header, which makes it byte 28 of the file.
        ASSERT_GT(first.size(), 54u);
        EXPECT_EQ(first[28], c.bits);
        // The extra bytes stand for data that follows the image in a larger stream. The read
        // position must stop right before them, or the next reader would start in the wrong place.
        std::istringstream in(first + "tail");
        TBitmap loaded;
        loaded.LoadFromStream(in);
        EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(first.size())) << "reads one image, no more";
        EXPECT_EQ(loaded.PixelFormat(), c.format);
        EXPECT_EQ(loaded.Width(), 13);
        EXPECT_EQ(loaded.Height(), 7);
        EXPECT_EQ(loaded.PixelColor(5, 2), c.ink);
        EXPECT_EQ(loaded.PixelColor(0, 0), kWhite);
        // Comparing bytes also covers what the pixel checks miss, such as the colour table and row
        // padding. A 24-bit row of 13 pixels has 39 bytes and is padded to 40.
        EXPECT_EQ(Save(loaded), first);

        // A copy saves the same image too.
        TBitmap copy;
        copy.Assign(loaded);
        EXPECT_EQ(Save(copy), first);
    }
}

TEST(Bitmap, BadStreamsLeaveTheBitmapAsItWas)
{
    TBitmap bitmap(3, 3, TPixelFormat::pf24bit);
    const std::string before = Save(bitmap);
    // The streams fail at different depths: too short for a file header, a wrong signature, and
    // pixel data that breaks off. The last holds the 54 header bytes and just six bytes of pixels.
    for (const std::string& data :
         {std::string("BM"), std::string("XX") + before.substr(2), before.substr(0, 60)}) {
        std::istringstream in(data);
        EXPECT_THROW(bitmap.LoadFromStream(in), std::runtime_error);
        // The old picture may be given up only after the new one has been read in full. The same
        // bitmap also goes on to the next bad stream.
        EXPECT_EQ(Save(bitmap), before);
    }
}

TEST(Bitmap, ScanLinesAreRowsFromTheTop)
{
    TBitmap bitmap(5, 4, TPixelFormat::pf24bit);
    auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(1));
    // A 24-bit pixel takes three bytes, so column 2 starts at byte 6. The canvas must then see the
    // values written straight into memory.
    row[3 * 2 + 0] = 0x30; // blue
    row[3 * 2 + 1] = 0x20; // green
    row[3 * 2 + 2] = 0x10; // red
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 1), RGB(0x10, 0x20, 0x30));
    // Drawing reaches the rows at once.
    bitmap.Canvas().SetPixel(4, 3, clRed);
    // GDI may hold drawing calls back in a batch, and the memory of a DIB section is reliable only
    // after a flush. The row is therefore asked for after the drawing.
    const auto* last = static_cast<const std::uint8_t*>(bitmap.ScanLine(3));
    EXPECT_EQ(last[3 * 4 + 2], 0xFF);
    EXPECT_EQ(last[3 * 4 + 0], 0x00);
    // With four rows the valid indexes are 0 to 3, so these two are the nearest bad ones on either
    // side.
    EXPECT_THROW(bitmap.ScanLine(4), std::out_of_range);
    EXPECT_THROW(bitmap.ScanLine(-1), std::out_of_range);
}

TEST(Bitmap, SizeAndFormatChangesKeepThePicture)
{
    TBitmap bitmap(6, 6, TPixelFormat::pf24bit);
    int changes = 0;
    // Counts the reports from here on. Setting the brush colour does not count, since it leaves
    // the pixels alone; the fill after it does.
    bitmap.OnChange = [&] { ++changes; };
    bitmap.Canvas().Brush().SetColor(clBlue);
    bitmap.Canvas().FillRect({0, 0, 3, 3});
    EXPECT_EQ(changes, 1) << "drawing on the canvas reports a change";
    // Growing keeps the old pixels at the top left and makes the added area white.
    bitmap.SetSize(10, 8);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bitmap.PixelColor(2, 2), kBlue);
    EXPECT_EQ(bitmap.PixelColor(9, 7), kWhite);
    EXPECT_EQ(bitmap.Canvas().Pixel(2, 2), kBlue) << "the canvas draws on the new section";
    bitmap.SetPixelFormat(TPixelFormat::pf8bit);
    EXPECT_EQ(bitmap.BitsPerPixel(), 8);
    EXPECT_EQ(bitmap.PixelColor(2, 2), kBlue);
    // Two colours cannot hold the blue next to black and white, so just the white corner is
    // checked after this step.
    bitmap.SetMonochrome(true);
    EXPECT_TRUE(bitmap.Monochrome());
    EXPECT_EQ(bitmap.PixelColor(9, 7), kWhite);
    // A zero size drops the picture, and saving then writes no bytes at all, not even a header.
    bitmap.SetSize(0, 0);
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(Save(bitmap), "");
}

// A 8 x 8 picture: lime with a red square at (2, 2)-(6, 6) and a blue
// bottom-left pixel unless `limeCorner`.
void DrawPicture(TBitmap& bitmap, bool limeCorner)
{
    // The pixel format stays the caller's choice, which lets the mask test use the same picture at
    // 4, 8 and 24 bits.
    bitmap.SetSize(8, 8);
    bitmap.Canvas().Brush().SetColor(clLime);
    bitmap.Canvas().FillRect({0, 0, 8, 8});
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect({2, 2, 6, 6});
    // The automatic transparent colour is read from the bottom-left pixel. Making that one pixel
    // blue therefore turns the lime area opaque.
    if (!limeCorner)
        bitmap.Canvas().SetPixel(0, 7, clBlue);
}

TEST(Bitmap, MaskIsWhereTheColourIs)
{
    for (TPixelFormat format : {TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        TBitmap bitmap(8, 8, format);
        DrawPicture(bitmap, true);
        TBitmap mask;
        // Release gives up ownership, so the temporary owner does not delete the bitmap that mask
        // now holds.
        mask.SetHandle(bitmap.CreateMask(clRed).Release());
        EXPECT_TRUE(mask.Monochrome());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The square's right and bottom edges are excluded, so columns and rows 2 to 5 are
                // red.
                const bool red = x >= 2 && x < 6 && y >= 2 && y < 6;
                EXPECT_EQ(mask.PixelColor(x, y), red ? kWhite : kBlack) << x << "," << y;
            }
        // The transparent colour's mask, made once and kept until the
        // picture changes.
        EXPECT_EQ(bitmap.TransparentColor(), clLime | kPaletteRelativeFlag);
        HBITMAP transparentMask = bitmap.MaskHandle();
        ASSERT_NE(transparentMask, nullptr);
        EXPECT_EQ(bitmap.MaskHandle(), transparentMask);
        // Turns the bitmap into its own mask: lime becomes white, other colours become black, and
        // the format becomes monochrome. The picture is gone afterwards.
        bitmap.Mask(clLime);
        EXPECT_TRUE(bitmap.Monochrome());
        EXPECT_EQ(bitmap.PixelColor(0, 0), kWhite);
        EXPECT_EQ(bitmap.PixelColor(3, 3), kBlack);
    }
}

TEST(Bitmap, TransparentDrawLeavesTheTransparentColourAlone)
{
    struct Case {
        const char* name;
        bool limeCorner;
        TColor fixed; // clDefault: the bottom-left pixel
        COLORREF atLime, atRed, atCorner;
    };
    // With a blue corner the lime at (1, 1) is drawn and the corner stays sentinel. With red
    // fixed, the square is left out instead and the blue corner is drawn.
    const Case cases[] = {
        {"auto: bottom-left is lime", true, clDefault, kSentinel, kRed, kSentinel},
        {"auto: bottom-left is blue", false, clDefault, RGB(0, 255, 0), kRed, kSentinel},
        {"fixed red", false, clRed, RGB(0, 255, 0), kSentinel, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap(8, 8, TPixelFormat::pf24bit);
        DrawPicture(bitmap, c.limeCorner);
        bitmap.SetTransparentColor(c.fixed);
        bitmap.SetTransparent(true);
        DibSurface surface(20, 20, kSentinel);
        surface.Canvas().Draw(5, 5, bitmap);
        EXPECT_EQ(surface.Pixel(5 + 1, 5 + 1), c.atLime);
        EXPECT_EQ(surface.Pixel(5 + 3, 5 + 3), c.atRed);
        EXPECT_EQ(surface.Pixel(5 + 0, 5 + 7), c.atCorner);
        // The picture covers 5 to 12 in both directions. This strip ends just above it, and the
        // next one starts at 13, just right of it.
        EXPECT_TRUE(surface.AllPixels({0, 0, 20, 5}, kSentinel));
        EXPECT_TRUE(surface.AllPixels({13, 0, 20, 20}, kSentinel));
    }
    // Opaque: everything, with the canvas's copy mode; stretched.
    TBitmap bitmap(8, 8, TPixelFormat::pf24bit);
    DrawPicture(bitmap, true);
    DibSurface surface(20, 20, kSentinel);
    surface.Canvas().StretchDraw({0, 0, 16, 16}, bitmap);
    // SetTransparent was not called for this bitmap, so lime is drawn too and the full 16 x 16
    // area, 256 pixels, changes.
    EXPECT_EQ(surface.CountOther(kSentinel), 256);
    // At double size, (7, 7) on the surface comes from (3, 3) in the bitmap, inside the red
    // square, and (1, 1) comes from (0, 0).
    EXPECT_EQ(surface.Pixel(7, 7), kRed);
    EXPECT_EQ(surface.Pixel(1, 1), RGB(0, 255, 0));
}

TEST(Bitmap, BrushCopyReplacesOneColourWithTheBrush)
{
    TBitmap bitmap(8, 8, TPixelFormat::pf24bit);
    DrawPicture(bitmap, true);
    DibSurface surface(8, 8, kSentinel);
    surface.Canvas().Brush().SetColor(clBlue);
    // Pixels of the given colour come out in the brush colour and the others are copied unchanged.
    // The bitmap itself is checked afterwards because the replacement must not stay in it.
    surface.Canvas().BrushCopy({0, 0, 8, 8}, bitmap, {0, 0, 8, 8}, clLime);
    EXPECT_EQ(surface.Pixel(0, 0), kBlue);
    EXPECT_EQ(surface.Pixel(3, 3), kRed);
    EXPECT_EQ(bitmap.PixelColor(0, 0), RGB(0, 255, 0)) << "the bitmap keeps its colours";
}

TEST(Bitmap, LoadsResourcesByIdentifierAndName)
{
    const HINSTANCE module = GetModuleHandleW(nullptr);
    TBitmap byId;
    byId.LoadFromResourceID(module, 101);
    TBitmap byName;
    byName.LoadFromResourceName(module, "STRIP");
    for (TBitmap* bitmap : {&byId, &byName}) {
        EXPECT_EQ(bitmap->Width(), 4);
        EXPECT_EQ(bitmap->Height(), 2);
        EXPECT_EQ(bitmap->PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(bitmap->PixelColor(0, 0), kRed);
        EXPECT_EQ(bitmap->PixelColor(3, 0), kWhite);
        EXPECT_EQ(bitmap->PixelColor(3, 1), RGB(0, 255, 255));
        // The bottom-left pixel of the resource picture is black, which makes black the automatic
        // transparent colour.
        EXPECT_EQ(bitmap->TransparentColor(), clBlack | kPaletteRelativeFlag);
    }
    EXPECT_THROW(byId.LoadFromResourceID(module, 999), std::runtime_error);
    EXPECT_THROW(byId.LoadFromResourceName(module, "MISSING"), std::runtime_error);
    EXPECT_EQ(byId.Width(), 4) << "a failed load keeps the picture";
    // The system's check boxes.
    TBitmap system;
    // A null module asks Windows for one of its predefined bitmaps instead of a resource in this
    // program.
    system.LoadFromResourceID(nullptr, 32759);
    EXPECT_FALSE(system.Empty());
}

TEST(Bitmap, FilesRoundTrip)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA returns the folder with its closing backslash, so the name can follow directly.
    const std::string path = std::string(folder) + "graphics-test.bmp";
    TBitmap bitmap(9, 3, TPixelFormat::pf8bit);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect({0, 0, 4, 3});
    bitmap.SaveToFile(path);
    TBitmap loaded;
    loaded.LoadFromFile(path);
    // The loaded bitmap must no longer need its file. The final load then meets a missing file and
    // has to throw.
    DeleteFileA(path.c_str());
    EXPECT_EQ(Save(loaded), Save(bitmap));
    EXPECT_THROW(loaded.LoadFromFile(path), std::runtime_error);
}

TEST(Bitmap, PaletteScreensDrawThroughTheBitmapsPalette)
{
    TBitmap bitmap(4, 4, TPixelFormat::pf8bit);
    bitmap.Canvas().Brush().SetColor(clRed);
    bitmap.Canvas().FillRect({0, 0, 4, 4});
    HPALETTE palette = bitmap.Palette();
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    // Entry 9 of this palette is pure red, so the fill colour is held exactly.
    EXPECT_EQ(RGB(entries[9].peRed, entries[9].peGreen, entries[9].peBlue), kRed);
    // Pixels of 24 bits carry their colour themselves, so there is no palette to hand out.
    TBitmap deep(4, 4, TPixelFormat::pf24bit);
    EXPECT_EQ(deep.Palette(), nullptr);

    DibSurface surface(8, 8, kSentinel);
    const HGDIOBJ own = GetCurrentObject(surface.Dc(), OBJ_PAL);
    {
        // Makes the screen count as an 8-bit one for this block, so Draw goes through the bitmap's
        // palette whatever the real screen is. The old depth returns when the block ends.
        ScopedScreenColorDepth eightBits(8);
        surface.Canvas().Draw(0, 0, bitmap);
    }
    EXPECT_EQ(surface.Pixel(3, 3), kRed);
    EXPECT_EQ(GetCurrentObject(surface.Dc(), OBJ_PAL), own) << "the context gets its palette back";
}

TEST(ImageList, AddsAndDrawsMaskedPictures)
{
    TImageList images(8, 8);
    int changes = 0;
    images.OnChange = [&] { ++changes; };
    EXPECT_EQ(images.Count(), 0);
    TBitmap picture(8, 8, TPixelFormat::pf24bit);
    DrawPicture(picture, true);
    // Adding returns the index of the first new picture: 0 here, then 1, then 2.
    EXPECT_EQ(images.AddMasked(picture, clLime), 0);
    EXPECT_EQ(picture.PixelColor(0, 0), RGB(0, 255, 0)) << "the added bitmap keeps its colours";
    // With a mask of its own: transparent where the mask is white (the red square).
    TBitmap mask;
    mask.SetHandle(picture.CreateMask(clRed).Release());
    EXPECT_EQ(images.Add(picture, &mask), 1);
    // A strip of two gives two pictures.
    TBitmap strip(16, 8, TPixelFormat::pf24bit);
    strip.Canvas().Brush().SetColor(clBlue);
    strip.Canvas().FillRect({0, 0, 16, 8});
    // The strip is twice the list's width and fills indexes 2 and 3. It is reported as one change,
    // hence three changes for four pictures.
    EXPECT_EQ(images.Add(strip, nullptr), 2);
    EXPECT_EQ(images.Count(), 4);
    EXPECT_EQ(changes, 3);

    struct Case {
        int index;
        COLORREF atEdge, atMiddle;
    };
    // Picture 0 lost its lime, picture 1 lost its red square, and picture 3, the second half of
    // the strip, has no mask and is drawn in full.
    const Case cases[] = {{0, kSentinel, kRed}, {1, RGB(0, 255, 0), kSentinel}, {3, kBlue, kBlue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        DibSurface surface(12, 12, kSentinel);
        images.Draw(surface.Canvas(), 2, 2, c.index);
        EXPECT_EQ(surface.Pixel(2 + 0, 2 + 0), c.atEdge);
        EXPECT_EQ(surface.Pixel(2 + 3, 2 + 3), c.atMiddle);
        EXPECT_TRUE(surface.AllPixels({10, 0, 12, 12}, kSentinel));
    }
    TBitmap back;
    images.GetBitmap(0, back);
    EXPECT_EQ(back.Width(), 8);
    EXPECT_EQ(back.PixelColor(3, 3), kRed);
    // The lime was masked out on adding, so it comes back as white rather than lime.
    EXPECT_EQ(back.PixelColor(0, 0), kWhite);

    images.Delete(0);
    EXPECT_EQ(images.Count(), 3);
    // After the deletion the valid indexes are 0 to 2.
    EXPECT_THROW(images.Delete(3), std::out_of_range);
    // Hands the native list over with its three pictures. The caller's handle owns it from here
    // on, and the TImageList is left empty.
    ImageListHandle handle = images.ReleaseHandle();
    EXPECT_EQ(ImageList_GetImageCount(handle.Get()), 3);
    EXPECT_EQ(images.Count(), 0);
}

// A window whose WM_PAINT paints through a PaintDc.
LRESULT CALLBACK PaintingWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // BeginPaint and EndPaint have to run even if nothing is drawn. Otherwise the window stays
        // invalid and Windows keeps sending WM_PAINT.
        PaintDc paint(window);
        if (paint) {
            // The counter's address must be in the window's user data before the first paint
            // arrives; the test stores it before calling UpdateWindow.
            auto* painted = reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            ++*painted;
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(DeviceContexts, OwnersReleaseWhatTheyTook)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = PaintingWindow;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GraphicsTestPaint";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"GraphicsTestPaint", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    int painted = 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&painted));
    InvalidateRect(window, nullptr, TRUE);
    // Sends WM_PAINT straight to the window procedure, so no message loop is needed. It does
    // nothing without an invalid area, which is why InvalidateRect comes first.
    UpdateWindow(window);
    EXPECT_EQ(painted, 1);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(window, &update, FALSE)) << "EndPaint validated the window";

    {
        WindowDc dc(window);
        ASSERT_TRUE(dc);
        // The move empties dc, so the context is released once, by moved.
        WindowDc moved = std::move(dc);
        EXPECT_FALSE(dc);
        EXPECT_EQ(WindowFromDC(moved.Get()), window);
    }
    // The window's context is a temporary that is gone after this statement; the memory context
    // must live on without it.
    MemoryDcHandle memory = CreateMemoryDc(WindowDc(window).Get());
    EXPECT_EQ(GetObjectType(memory.Get()), static_cast<DWORD>(OBJ_MEMDC));
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    DestroyWindow(window);
    UnregisterClassW(L"GraphicsTestPaint", GetModuleHandleW(nullptr));
}

} // namespace
