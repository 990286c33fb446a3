// The control set's image strips, image lists, global container and button
// glyphs, drawn into bitmaps and read back pixel by pixel.

#include "graphics/Bitmap.h"
#include "graphics/DibSurface.h"
#include "support/Exceptions.h"
#include "app/ControlSetStartup.h"
#include "buttons/Xktbuttonbase.h"
#include "app/Xktcont_global.h"
#include "buttons/Xktglyph.h"
#include "lists/Xktimagelist.h"
#include "lists/Xktimagelist_strip.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255),
               kYellow = RGB(255, 255, 0);
const COLORREF kOlive = RGB(128, 128, 0), kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
// No test image here uses this colour, so a pixel that reads back as the sentinel was not painted
// over.
const COLORREF kSentinel = RGB(255, 0, 255);

void Fill(TBitmap& bitmap, const RECT& rect, COLORREF color)
{
    bitmap.Canvas().Brush().SetColor(color);
    bitmap.Canvas().FillRect(rect);
}

// A bitmap of cells of one colour each, `cell` pixels square.
std::unique_ptr<TBitmap> Cells(const std::vector<COLORREF>& colors, int cell = 16)
{
    // 24 bits a pixel keep each colour exact, so tests can compare with equality. Two colours at
    // the usual cell size make a bitmap of 32 by 16.
    auto bitmap =
        std::make_unique<TBitmap>(cell * static_cast<int>(colors.size()), cell, TPixelFormat::pf24bit);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const int left = static_cast<int>(i) * cell;
        Fill(*bitmap, {left, 0, left + cell, cell}, colors[i]);
    }
    return bitmap;
}

// The colour at the centre of each image of the strip.
std::vector<COLORREF> Centres(TXKTImageListItem& strip)
{
    std::vector<COLORREF> colors;
    // Reads one pixel per image, at the middle of its cell: image 1 of a strip 16 wide is read at
    // x = 16 + 8 = 24. Spare cells beyond GetCount are not looked at.
    for (int i = 0; i < strip.GetCount(); ++i)
        colors.push_back(strip.GetImageBitmap().PixelColor(strip.GetImageRect(i).left + strip.Width() / 2,
                                                           strip.Height() / 2));
    return colors;
}

// Turns a thrown error into its message, so a test can compare the exact wording. An action that
// returns normally yields "no error"; something not derived from std::exception passes through and
// fails the test.
template <class Action>
std::string ErrorOf(Action action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

TEST(ImageStrip, GrowsByAllocByCellsAndStopsAtTheWidestStrip)
{
    TXKTImageListItem strip;
    auto image = Cells({kRed});
    std::vector<int> widths;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(strip.Add(image.get(), nullptr), i);
        widths.push_back(strip.GetImageBitmap().Width());
    }
    // The bitmap grows four cells at a time: images 1 to 4 fit into 4 * 16 = 64 pixels and the
    // fifth brings it to 128. UsedWidth counts only the filled cells, 5 * 16 = 80.
    EXPECT_EQ(widths, (std::vector<int>{64, 64, 64, 64, 128}));
    EXPECT_EQ(strip.UsedWidth(), 80);

    // Blank cells are cheap to reserve: fill up to 2,048 images.
    while (strip.GetCount() < 2048)
        strip.Add(nullptr, nullptr);
    // The widest strip is 2,048 * 16 = 32,768 pixels, and here every cell of it is in use.
    EXPECT_EQ(strip.GetImageBitmap().Width(), 32768);
    int changes = 0;
    // Attached only after the filling, so it counts just the two refused calls below. A refused
    // Add must leave count, width and listeners untouched.
    strip.OnChange = [&](TObject&) { ++changes; };
    EXPECT_EQ(ErrorOf([&] { strip.Add(image.get(), nullptr); }), "Too many images");
    EXPECT_THROW(strip.Add(image.get(), nullptr), EInvalidGraphicOperation);
    EXPECT_EQ(strip.GetCount(), 2048);
    EXPECT_EQ(strip.UsedWidth(), 32768);
    EXPECT_EQ(changes, 0);
}

TEST(ImageStrip, DeleteFromAFullStripWidensItFirst)
{
    TXKTImageListItem strip;
    // Each bitmap is a temporary that dies with the statement, so the strip has to take its pixels
    // during Add.
    for (COLORREF color : {kRed, kGreen, kBlue, kYellow})
        strip.Add(Cells({color}).get(), nullptr);
    ASSERT_EQ(strip.GetImageBitmap().Width(), 64);
    strip.Delete(0);
    EXPECT_EQ(strip.GetCount(), 3);
    // Four images fill all 64 pixels. Deleting widens the bitmap by four cells before it closes
    // the gap, and the width stays at 128 although only 3 * 16 = 48 pixels are used.
    EXPECT_EQ(strip.GetImageBitmap().Width(), 128);
    EXPECT_EQ(strip.UsedWidth(), 48);
    EXPECT_EQ(Centres(strip), (std::vector<COLORREF>{kGreen, kBlue, kYellow}));
    EXPECT_EQ(strip.GetImageRect(2).left, 32);
    strip.Delete(3); // beyond the count: nothing
    EXPECT_EQ(strip.GetCount(), 3);
    // The two ends differ: an index past the last image is ignored, a negative one raises an
    // error.
    EXPECT_THROW(strip.Delete(-1), EListError);
}

TEST(ImageStrip, EditsKeepImagesInTheirCells)
{
    TXKTImageListItem strip;
    int changes = 0;
    strip.OnChange = [&](TObject&) { ++changes; };
    for (COLORREF color : {kRed, kGreen, kBlue})
        strip.Add(Cells({color}).get(), nullptr);
    strip.Insert(1, Cells({kYellow}).get(), nullptr);
    EXPECT_EQ(Centres(strip), (std::vector<COLORREF>{kRed, kYellow, kGreen, kBlue}));
    strip.Insert(9, Cells({kOlive}).get(), nullptr); // beyond the count: appended
    // The target index is the place after removal: red, yellow, green, blue, olive becomes yellow,
    // green, blue, red, olive.
    strip.Move(0, 3);
    EXPECT_EQ(Centres(strip), (std::vector<COLORREF>{kYellow, kGreen, kBlue, kRed, kOlive}));
    strip.Replace(4, Cells({kWhite, kBlack}).get(), nullptr); // the first cell of a wider image
    EXPECT_EQ(Centres(strip).back(), kWhite);

    // Reset so that Move is counted alone. Taking an image out and putting it back elsewhere must
    // reach listeners as one change, not two.
    changes = 0;
    strip.Move(4, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Centres(strip).front(), kWhite);

    TBitmap out;
    // After the moves the order is white, yellow, green, blue, red, so image 2 is the green one.
    strip.GetBitmap(2, &out);
    EXPECT_EQ(out.Width(), 16);
    EXPECT_EQ(out.PixelColor(3, 3), kGreen);
    // The mask strips the high byte, because a TColor can carry flags there that a plain COLORREF
    // does not have.
    EXPECT_EQ(strip.TransparentColor(2) & 0xFFFFFF, kGreen);

    // Half the strip's height. The other refused image is 12 pixels square, smaller than a cell;
    // contrast the wider image above, which was accepted and cut to its first cell.
    auto wrong = std::make_unique<TBitmap>(16, 8);
    EXPECT_EQ(ErrorOf([&] { strip.Add(wrong.get(), nullptr); }), "Invalid image size");
    EXPECT_THROW(strip.Insert(0, Cells({kRed}, 12).get(), nullptr), EInvalidGraphicOperation);
    EXPECT_EQ(strip.GetCount(), 5);
    // A mask without an image is turned down by the return value -1, not by an exception, even
    // though this mask also has the wrong size.
    EXPECT_EQ(strip.Add(nullptr, wrong.get()), -1);
    // Five images have the indexes 0 to 4, so 5 is the first that Replace refuses.
    EXPECT_THROW(strip.Replace(5, Cells({kRed}).get(), nullptr), EListError);

    strip.SetWidth(8); // a new size drops the images
    EXPECT_TRUE(strip.GetEmpty());
    EXPECT_EQ(strip.GetImageBitmap().Width(), 0);
    EXPECT_THROW(TXKTImageListItem(0, 16), EInvalidGraphicOperation);
}

// Draws image `index` of the strip at (2, 2) onto a sentinel background.
std::unique_ptr<TBitmap> DrawnOnSentinel(TXKTImageListItem& strip, int index)
{
    // A 16 by 16 image drawn at (2, 2) covers 2 to 17, so a border two pixels wide stays untouched
    // on every side and shows any drawing outside the cell.
    auto target = std::make_unique<TBitmap>(20, 20, TPixelFormat::pf24bit);
    Fill(*target, {0, 0, 20, 20}, kSentinel);
    strip.Draw(target->Canvas(), 2, 2, index);
    return target;
}

TEST(ImageStrip, MasksMakeTheTransparentColourShowThrough)
{
    // A 16 x 16 image: a red square (4..11) on olive.
    auto picture = Cells({kOlive});
    Fill(*picture, {4, 4, 12, 12}, kRed);

    TXKTImageListItem strip;
    strip.SetMasked(true);
    strip.AddMasked(picture.get(), kOlive);
    strip.Add(picture.get(), nullptr); // no mask: fully opaque
    auto masked = DrawnOnSentinel(strip, 0);
    auto opaque = DrawnOnSentinel(strip, 1);
    // The points cover the three zones. (0, 0) and (19, 19) lie outside the image; (2, 2), (5, 5)
    // and (17, 17) lie in its olive part; (6, 8) lies in the square, which the offset of 2 moves
    // from 4..11 to 6..13. Only the olive zone differs between the two drawings.
    for (auto [x, y] : {std::pair{0, 0}, {2, 2}, {5, 5}, {17, 17}, {6, 8}, {19, 19}}) {
        const bool inside = x >= 2 && x < 18 && y >= 2 && y < 18;
        const bool square = x >= 6 && x < 14 && y >= 6 && y < 14;
        EXPECT_EQ(masked->PixelColor(x, y), square ? kRed : kSentinel) << x << "," << y;
        EXPECT_EQ(opaque->PixelColor(x, y), square ? kRed : inside ? kOlive : kSentinel) << x << "," << y;
    }

    // Switching masks off and on keeps the images, now opaque.
    strip.SetMasked(false);
    EXPECT_EQ(strip.GetImageMaskBitmap().Width(), 0);
    EXPECT_EQ(DrawnOnSentinel(strip, 1)->PixelColor(3, 3), kOlive);
    strip.SetMasked(true);
    // The new mask bitmap spans the whole image bitmap, spare cells included, so that an image and
    // its mask sit at the same offset.
    EXPECT_EQ(strip.GetImageMaskBitmap().Width(), strip.GetImageBitmap().Width());
    EXPECT_EQ(DrawnOnSentinel(strip, 1)->PixelColor(3, 3), kOlive);
}

TEST(ImageStrip, AddsAndInsertsTheImagesOfAnotherStrip)
{
    TXKTImageListItem source;
    for (COLORREF color : {kRed, kGreen})
        source.Add(Cells({color}).get(), nullptr);
    TXKTImageListItem target;
    target.Add(Cells({kBlue}).get(), nullptr);
    int changes = 0;
    target.OnChange = [&](TObject&) { ++changes; };
    target.AddImages(source);
    // Two images arrive but listeners hear of one change; a whole batch is reported once.
    EXPECT_EQ(changes, 1);
    // Goes in as a block after blue, in the source's order: blue, then red and green from the
    // insertion, then red and green from the earlier append.
    target.InsertImages(1, source);
    EXPECT_EQ(Centres(target), (std::vector<COLORREF>{kBlue, kRed, kGreen, kRed, kGreen}));
    EXPECT_EQ(changes, 2);

    // Masked from an unmasked source: each image masked by its own bottom-left colour.
    auto spotted = Cells({kOlive});
    Fill(*spotted, {4, 4, 12, 12}, kRed);
    TXKTImageListItem plain;
    plain.Add(spotted.get(), nullptr);
    TXKTImageListItem masked;
    masked.SetMasked(true);
    masked.AddImages(plain);
    auto drawn = DrawnOnSentinel(masked, 0);
    // (3, 3) on the target is (1, 1) in the image, part of the olive ground that the bottom-left
    // pixel marks as transparent; (8, 8) is (6, 6), inside the red square.
    EXPECT_EQ(drawn->PixelColor(3, 3), kSentinel);
    EXPECT_EQ(drawn->PixelColor(8, 8), kRed);

    // Holds no images, yet is refused: the cell sizes are compared whether or not there is
    // anything to copy.
    TXKTImageListItem other(8, 16);
    EXPECT_THROW(target.AddImages(other), EInvalidGraphicOperation);
    EXPECT_THROW(target.InsertImages(0, other), EInvalidGraphicOperation);
}

TEST(ImageList, DelegatesToItsStripsAndChecksIndex)
{
    TXKTImageList list;
    auto& strip = static_cast<TXKTImageListItem&>(list.GetItem(list.Add()));
    // The bitmap is two cells wide but adds one image, its red first cell. Together with the blue
    // one the strip therefore holds two images, not three.
    strip.Add(Cells({kRed, kGreen}).get(), nullptr);
    strip.Add(Cells({kBlue}).get(), nullptr);
    EXPECT_EQ(list.ItemCount(0), 2);
    // A strip that does not exist counts as -1, which tells it apart from an empty strip. The
    // bitmap list at the end of this test answers 0 instead.
    EXPECT_EQ(list.ItemCount(1), -1);
    EXPECT_EQ(list.Dimensions(0, 0), 16);
    EXPECT_EQ(list.Dimensions(0, 2), 0);
    EXPECT_TRUE(list.IsValidItem(0, 1));
    EXPECT_FALSE(list.IsValidItem(0, 2));
    // Asking for a strip that does not exist gives white and raises nothing.
    EXPECT_EQ(list.TransparentColor(3, 0), TColor{0xFFFFFF});
    // The point counts from the corner of the image, not of the strip, so {1, 1} in image 1 is
    // blue.
    EXPECT_EQ(list.GetColorAtPoint({1, 1}, 0, 1) & 0xFFFFFF, kBlue);

    TXKTImageList copy;
    copy.Assign(&list);
    ASSERT_EQ(copy.GetCount(), 1);
    EXPECT_EQ(Centres(copy.Strip(0)), (std::vector<COLORREF>{kRed, kBlue}));

    // With one strip the index may be -1 for none, or 0. So 1 is the first bad value, and the
    // message names the value that was asked for.
    for (int bad : {1, 5}) {
        EXPECT_EQ(ErrorOf([&] { list.SetIndex(bad); }),
                  "List index out of bounds (" + std::to_string(bad) + ")");
        EXPECT_THROW(list.SetIndex(bad), EInvalidGraphicOperation);
    }
    list.SetIndex(-1);
    EXPECT_EQ(list.Index(), -1);

    TXKTBitmapList bitmaps;
    EXPECT_EQ(bitmaps.ItemCount(0), 0);
}

TEST(GlobalContainer, HoldsTheTwoGlobalListsWhileTheSetRuns)
{
    // Holds only while no control set is alive, so a set left over from another test in the same
    // process would fail here.
    EXPECT_EQ(XKTGlobalContainer(), nullptr);
    TXKTImageList own;
    {
        TXKTControlSet set;
        TXKTContainer* container = XKTGlobalContainer();
        ASSERT_NE(container, nullptr);
        TXKTCustomImageList* bitmaps = &container->BitmapList();
        TXKTCustomImageList* images = &container->ImageList();
        EXPECT_EQ(XKTWriteGlobalIdent(bitmaps), "XKTBML30");
        EXPECT_EQ(XKTWriteGlobalIdent(images), "XKTIML30");
        // A list outside the container has no identifier, and the answer is an empty string, not
        // an error.
        EXPECT_EQ(XKTWriteGlobalIdent(&own), "");
        EXPECT_EQ(XKTReadGlobalIdent("XKTBML30"), bitmaps);
        EXPECT_EQ(XKTReadGlobalIdent("XKTIML30"), images);
        // An identifier that belongs to neither list reads back as null.
        EXPECT_EQ(XKTReadGlobalIdent("XKTWVL30"), nullptr);
        EXPECT_TRUE(XKTIsGlobalIdent(images));
        EXPECT_FALSE(XKTIsGlobalIdent(&own));
        EXPECT_TRUE(XKTIsSingleItemImageList(bitmaps));
        EXPECT_FALSE(XKTIsSingleItemImageList(images));
        TXKTImageListConnector connector;
        EXPECT_TRUE(XKTIsCollectionImageList(&connector));
        EXPECT_FALSE(XKTIsCollectionImageList(images));

        // A change of a global list reaches the container's change links.
        TXKTChangeLink link;
        int calls = 0;
        // Counts a call only if the sender is the container itself. Listeners are told by the
        // container, not by the list that changed. The link is declared after the set, so it is
        // gone before the container is.
        link.OnChange = [&](TObject& sender) { calls += &sender == container; };
        container->RegisterChanges(link);
        container->ImageList().Add();
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(XKTGlobalContainer(), nullptr);
    EXPECT_EQ(XKTReadGlobalIdent("XKTIML30"), nullptr);
}

TEST(Glyph, StripSizeSetsTheCellCount)
{
    struct Case {
        int width;
        int expected;
    };
    // One glyph takes all the strips in turn, so the order matters. 64 / 16 gives 4 cells and 48 /
    // 16 gives 3. 96 / 16 would be 6, and the count falls to 1. 40 is no multiple of 16 and keeps
    // the count set before it: 1 after the strip of 96, 3 after the strip of 48.
    const Case cases[] = {{64, 4}, {96, 1}, {40, 1}, {48, 3}, {40, 3}};
    TXKTGlyph glyph;
    for (const Case& c : cases) {
        auto strip = std::make_unique<TBitmap>(c.width, 16);
        glyph.SetGlyph(strip.get());
        EXPECT_EQ(glyph.NumGlyphs(), c.expected) << c.width << " x 16";
    }
}

TEST(Glyph, EmptyStripHasNoImages)
{
    TXKTGlyph glyph;
    // Relies on the states being numbered without gaps from 0 to bsDefaultEd.
    for (int state = 0; state <= static_cast<int>(TXKTButtonState::bsDefaultEd); ++state)
        EXPECT_EQ(glyph.GetButtonGlyph(static_cast<TXKTButtonState>(state)), -1) << state;
    EXPECT_EQ(glyph.List(), nullptr);
    // An odd size chosen to be recognisable: without a strip GetStateBitmap must leave the
    // caller's bitmap as it was.
    TBitmap untouched(3, 3);
    glyph.GetStateBitmap(TXKTButtonState::bsUp, untouched);
    EXPECT_EQ(untouched.Width(), 3);
}

// A 16 x 16 strip cell: a coloured square (4..11) on olive.
std::unique_ptr<TBitmap> ColouredGlyph(COLORREF square)
{
    auto strip = Cells({kOlive});
    Fill(*strip, {4, 4, 12, 12}, square);
    return strip;
}

TEST(Glyph, StatesShowTheirCellOrOneMadeFromTheFirst)
{
    TXKTGlyph glyph;
    auto strip = ColouredGlyph(kRed);
    glyph.SetGlyph(strip.get());
    // (8, 8) lies inside the square at 4..11, so this reads the colour of the glyph and not of its
    // transparent ground.
    auto centre = [&](TXKTButtonState state) {
        TBitmap image;
        glyph.GetStateBitmap(state, image);
        return image.PixelColor(8, 8);
    };
    using S = TXKTButtonState;
    EXPECT_EQ(centre(S::bsUp), kRed);
    EXPECT_EQ(centre(S::bsMouseOver), kRed);
    // Disabled: the embossed form in the button's grey tones, not the colour.
    const COLORREF disabled = centre(S::bsDisabledUp);
    EXPECT_NE(disabled, kRed);
    EXPECT_EQ(GetRValue(disabled), GetGValue(disabled));
    EXPECT_EQ(GetGValue(disabled), GetBValue(disabled));

    // Explorer style: grey when up, coloured on hover and when dropped down.
    glyph.SetStyle(TXKTGlyphStyle::gsExplorer);
    const COLORREF up = centre(S::bsUp);
    EXPECT_NE(up, kRed);
    EXPECT_EQ(GetRValue(up), GetGValue(up));
    EXPECT_EQ(GetGValue(up), GetBValue(up));
    EXPECT_EQ(centre(S::bsMouseOver), kRed);
    EXPECT_EQ(centre(S::bsDropDownOpen), kRed);

    // The same state twice is one image.
    EXPECT_EQ(glyph.GetButtonGlyph(S::bsMouseOver), glyph.GetButtonGlyph(S::bsOptionSet));
}

TEST(Glyph, GlyphsOfOneSizeShareAListAndTheLastFreesTheCache)
{
    // The cache is shared by the whole process: the first glyph creates it and the last one frees
    // it. A glyph still alive from another test would break this precondition.
    ASSERT_EQ(XKTGlyphCache(), nullptr);
    // Held by pointer so the test can choose when each glyph dies.
    auto first = std::make_unique<TXKTGlyph>();
    auto second = std::make_unique<TXKTGlyph>();
    EXPECT_NE(XKTGlyphCache(), nullptr);
    auto red = ColouredGlyph(kRed), blue = ColouredGlyph(kBlue);
    first->SetGlyph(red.get());
    second->SetGlyph(blue.get());
    const int a = first->GetButtonGlyph(TXKTButtonState::bsUp);
    const int b = second->GetButtonGlyph(TXKTButtonState::bsUp);
    ASSERT_NE(first->List(), nullptr);
    EXPECT_EQ(first->List(), second->List());
    // Same list, different cells: each glyph has its own image in the shared list, which makes two
    // cells in use.
    EXPECT_NE(a, b);
    EXPECT_EQ(first->List()->UseCount(), 2);

    // A change of the strip drops its images; the freed cell is lent again.
    int changes = 0;
    first->OnChange = [&](TObject& sender) { changes += &sender == first.get(); };
    // Painting on the glyph's own bitmap is enough to raise OnChange; SetGlyph is not needed. The
    // up image is given back at once, leaving only the second glyph's cell, and the next request
    // receives the same index again.
    Fill(first->Bitmap(), {0, 0, 2, 2}, kGreen);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(second->List()->UseCount(), 1);
    EXPECT_EQ(first->GetButtonGlyph(TXKTButtonState::bsUp), a);

    first.reset();
    EXPECT_NE(XKTGlyphCache(), nullptr);
    second.reset();
    EXPECT_EQ(XKTGlyphCache(), nullptr);
}

// Counts the pixels of each colour of interest on a button drawn with the glyph.
struct ButtonPixels {
    int red = 0, olive = 0, green = 0;
};

ButtonPixels DrawButton(TXKTGlyph& glyph, TXKTButtonState state)
{
    DibSurface surface(80, 30, kSentinel);
    TCanvas& canvas = surface.Canvas();
    // Text is green and the brush is clear, so the caption adds green pixels and no filled box
    // behind them. The counts can then be told apart by colour.
    canvas.Font().SetColor(static_cast<TColor>(kGreen));
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TXKTButtonLayout layout;
    glyph.DrawButtonGlyphAndText(canvas, "Ab", nullptr, {0, 0, 80, 30}, state, layout,
                                 {TXKTDrawTextStyle::dtEnabled}, false, 0);
    ButtonPixels pixels;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const COLORREF pixel = surface.Pixel(x, y);
            // Only exact matches count. Smoothed edges of letters fall between colours, which is
            // why the tests ask only for more than zero green pixels but for an exact number of
            // red ones.
            pixels.red += pixel == kRed;
            pixels.olive += pixel == kOlive;
            pixels.green += pixel == kGreen;
        }
    return pixels;
}

TEST(Glyph, DrawsTheStatesImageMaskedBesideTheCaption)
{
    TXKTGlyph glyph;
    const ButtonPixels captionOnly = DrawButton(glyph, TXKTButtonState::bsUp);
    EXPECT_EQ(captionOnly.red, 0);
    EXPECT_GT(captionOnly.green, 0);

    auto strip = ColouredGlyph(kRed);
    glyph.SetGlyph(strip.get());
    const ButtonPixels up = DrawButton(glyph, TXKTButtonState::bsUp);
    // All 64 pixels of the square must arrive: the image is neither scaled nor clipped, and the
    // caption does not cover it.
    EXPECT_EQ(up.red, 8 * 8);
    EXPECT_EQ(up.olive, 0) << "the strip's transparent colour shows the background";
    EXPECT_GT(up.green, 0);
    const ButtonPixels disabled = DrawButton(glyph, TXKTButtonState::bsDisabledUp);
    EXPECT_EQ(disabled.red, 0);
}

TEST(GlyphKinds, ComeFromTheBuiltInStrip)
{
    TBitmap full;
    // Loaded from the running executable, so the test program has to be linked with the control
    // set's resources.
    full.LoadFromResourceID(GetModuleHandleW(nullptr), 16546);
    ASSERT_EQ(full.Width(), 104);
    ASSERT_EQ(full.Height(), 14);
    for (auto kind : {TXKTGlyphKind::gkEllipsis, TXKTGlyphKind::gkFolder, TXKTGlyphKind::gkFont}) {
        TBitmap bitmap;
        XKTGetGlyphKind(&bitmap, kind);
        EXPECT_EQ(bitmap.Width(), 13);
        EXPECT_EQ(bitmap.Height(), 14);
        // Kinds are numbered from 1 while cells start at 0: a kind with the value 2 begins at x =
        // 13. The strip of 104 pixels has room for 104 / 13 = 8 kinds.
        const int left = (static_cast<int>(kind) - 1) * 13;
        int same = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 13; ++x)
                same += bitmap.PixelColor(x, y) == full.PixelColor(left + x, y);
        EXPECT_EQ(same, 13 * 14) << static_cast<int>(kind);
    }
    // A null bitmap must be accepted without a crash, which is all this call checks.
    XKTGetGlyphKind(nullptr, TXKTGlyphKind::gkFile);
}

TEST(ButtonBevel, ByStyle)
{
    using U = TXKTUserButtonStyle;
    EXPECT_EQ(XKTGetButtonBevel(U::ubsWin31, TXKTButtonState::bsUp), 3);
    EXPECT_EQ(XKTGetButtonBevel(U::ubsFlat, TXKTButtonState::bsDown), 1);
    // The auto-detected style depends on the system the test runs on, unlike the two fixed styles
    // above.
    EXPECT_EQ(XKTGetButtonBevel(U::ubsAutoDetect, TXKTButtonState::bsUp), 2); // Windows 4 and later
}

} // namespace
