// The control set's resource lists with bitmaps: the image strip's record
// and file, the bitmap list's on-demand sources and drawing interface, the
// graphic list's pictures in stored forms, the list files read entry by
// entry, and the container control that carries the global container's
// lists in a form.

#include "graphics/Bitmap.h"
#include "graphics/ImageList.h"
#include "graphics/JpegImage.h"
#include "graphics/PictureData.h"
#include "support/Exceptions.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "unit/classlib/FormStreamBytes.h"
#include "app/ControlSetStartup.h"
#include "lists/Xktcont_file.h"
#include "app/Xktcont_global.h"
#include "lists/Xktgenericlist.h"
#include "lists/Xktgraphiclist.h"
#include "lists/Xktimagelistconnector.h"
#include "app/Xktcontainerctrl.h"
#include "storage/Xktstreamutils.h"
#include "lists/Xktwavelist.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);

// A folder of its own under the temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder()
    {
        // The process id keeps parallel test programs apart, the counter keeps objects within one
        // program apart; the counter is atomic, so two threads cannot draw the same number.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("ListsTest-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        // The error_code overload reports failure without throwing, so a file still in use cannot
        // raise from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object is still
    // using it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Folder() const { return path_.string() + "\\"; }

private:
    std::filesystem::path path_;
};

// A bitmap of cells of one colour each, `cell` pixels square.
std::unique_ptr<TBitmap> Cells(const std::vector<COLORREF>& colors, int cell = 16)
{
    // Cells lie side by side: {kRed, kBlue} with cell 8 gives a 16 x 8 bitmap, red in columns 0 to
    // 7 and blue in 8 to 15. 24 bits per pixel hold the colours exactly.
    auto bitmap =
        std::make_unique<TBitmap>(cell * static_cast<int>(colors.size()), cell, TPixelFormat::pf24bit);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const int left = static_cast<int>(i) * cell;
        bitmap->Canvas().Brush().SetColor(colors[i]);
        bitmap->Canvas().FillRect({left, 0, left + cell, cell});
    }
    return bitmap;
}

// One image of each colour.
void AddEach(TXKTImageListItem& strip, const std::vector<COLORREF>& colors)
{
    // Each bitmap lives only until the end of its statement, so the strip must not depend on it
    // afterwards.
    for (COLORREF color : colors)
        strip.Add(Cells({color}).get(), nullptr);
}

std::vector<COLORREF> Centres(TXKTImageListItem& strip)
{
    // Samples the middle of each image, so a strip cut at the wrong width shows up as a wrong
    // colour. The mask drops the high byte, which is not part of the RGB value.
    std::vector<COLORREF> colors;
    for (int i = 0; i < strip.GetCount(); ++i)
        colors.push_back(strip.GetColorAtPoint({strip.Width() / 2, strip.Height() / 2}, i) & 0xFFFFFF);
    return colors;
}

std::int32_t Int32At(const TMemoryStream& stream, std::size_t offset)
{
    // Least significant byte first. The top byte is shifted as unsigned because a value of 128 or
    // more moved up by 24 bits does not fit an int.
    const std::uint8_t* p = stream.Memory() + offset;
    return static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

std::int64_t FileSize(const std::string& name)
{
    // Signed, to compare with the streams' signed sizes without a mixed comparison.
    return static_cast<std::int64_t>(std::filesystem::file_size(name));
}

TEST(StripRecord, StoresOnlyTheUsedImagesAndReadsThemBack)
{
    TXKTImageListItem strip;
    strip.SetDescription("arrows");
    AddEach(strip, {kRed, kGreen, kBlue});
    // The strip grows ahead of need: three images of 16 pixels use 48 of the 64. The record must
    // hold the 48 only.
    ASSERT_EQ(strip.GetImageBitmap().Width(), 64); // room for a fourth

    TMemoryStream record;
    strip.WriteData(record);
    // Header: flags, "arrows"; then height, width, alloc by, masked, count.
    const std::size_t fields = 1 + 1 + 6;
    EXPECT_EQ(record.Memory()[0], 0x02);
    // The fields start at 8: one flags byte, one length byte and the six letters. That puts height
    // at 8, width at 12, alloc by at 16, the masked byte at 20 and the count at 21.
    EXPECT_EQ(Int32At(record, fields), 16);
    EXPECT_EQ(Int32At(record, fields + 4), 16);
    EXPECT_EQ(Int32At(record, fields + 8), 4);
    EXPECT_EQ(record.Memory()[fields + 12], 0);
    EXPECT_EQ(Int32At(record, fields + 13), 3);
    // The strip as a BMP file behind its length: 48 pixels wide.
    const std::size_t bmp = fields + 17 + 4;
    EXPECT_EQ(record.Memory()[bmp], 'B');
    // A BMP has 14 bytes of file header and 4 bytes for the size of the next header before its
    // width, hence offset 18. The image itself starts at 8 + 17 + 4 = 29 in the record.
    EXPECT_EQ(Int32At(record, bmp + 18), 48);

    TXKTImageListItem copy;
    // Writing left the position at the end, where there is nothing to read.
    record.SetPosition(0);
    copy.ReadData(record);
    // The reader must stop exactly at the end of its record, as a list file holds several one
    // after another.
    EXPECT_EQ(record.Position(), record.Size());
    EXPECT_EQ(copy.Description(), "arrows");
    EXPECT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.UsedWidth(), 48);
    EXPECT_EQ(Centres(copy), (std::vector<COLORREF>{kRed, kGreen, kBlue}));
    // The strip read back is exactly full, so this add also proves that it can still grow.
    copy.Add(Cells({kRed}).get(), nullptr);
    EXPECT_EQ(copy.GetCount(), 4);
}

TEST(StripRecord, MaskedStripKeepsItsMasks)
{
    TXKTImageListItem strip;
    strip.SetMasked(true);
    // Green is named as the transparent colour. The red cell contains none of it and stays opaque;
    // the green one consists of nothing else.
    strip.AddMasked(Cells({kRed}).get(), kGreen);
    strip.AddMasked(Cells({kGreen}).get(), kGreen); // transparent all over
    TMemoryStream record;
    strip.WriteData(record);
    TXKTImageListItem copy;
    record.SetPosition(0);
    copy.ReadData(record);
    ASSERT_TRUE(copy.Masked());
    ASSERT_EQ(copy.GetCount(), 2);
    TBitmap mask;
    copy.GetMaskBitmap(0, &mask);
    // In an image mask black marks the pixels that are drawn and white those left out.
    EXPECT_EQ(mask.PixelColor(8, 8) & 0xFFFFFF, RGB(0, 0, 0)); // opaque
    copy.GetMaskBitmap(1, &mask);
    EXPECT_EQ(mask.PixelColor(8, 8) & 0xFFFFFF, RGB(255, 255, 255)); // transparent
}

TEST(StripRecord, ImpossibleSizesAreRefused)
{
    TXKTImageListItem strip;
    AddEach(strip, {kRed, kGreen});
    TMemoryStream record;
    strip.WriteData(record);
    // Without a description the fields follow the flags byte directly: three 4-byte values, the
    // masked byte, then the count at offset 14.
    const std::size_t count = 1 + 12 + 1;
    // Each case overwrites one field of an otherwise good record. 0x7FFFFFFF times a width of 16
    // exceeds 32 bits, so a product computed in an int could slip past a size check. Three images
    // need 48 pixels, but the stored strip has 32.
    struct Case {
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {1, 0},              // height
        {5, -16},            // width
        {count, -1},         // count
        {count, 0x7FFFFFFF}, // count
        {count, 3},          // more images than the strip holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TMemoryStream damaged;
        // Starts from a fresh copy each time, so the damage of one case does not carry over to the
        // next.
        damaged.WriteBuffer(record.Memory(), static_cast<std::size_t>(record.Size()));
        damaged.SetPosition(static_cast<std::int64_t>(c.offset));
        stWriteInteger(damaged, c.value);
        damaged.SetPosition(0);
        TXKTImageListItem copy;
        EXPECT_THROW(copy.ReadData(damaged), EReadError);
        // Refusal must come before the strip takes anything over: it is still empty after the
        // exception.
        EXPECT_EQ(copy.GetCount(), 0);
    }
}

TEST(StripFile, IsAOneEntryImageListFile)
{
    TempFolder folder;
    TXKTImageListItem strip;
    AddEach(strip, {kRed, kBlue});
    TMemoryStream record;
    strip.WriteData(record);
    const std::string name = folder.File("arrows.iml");
    strip.SaveToFile(name);
    // The 17 bytes in front of the record are the 13-byte list header and a single 4-byte offset.
    EXPECT_EQ(FileSize(name), 17 + record.Size());

    TXKTImageListItem loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(Centres(loaded), (std::vector<COLORREF>{kRed, kBlue}));

    // The same file must also open as an ordinary list, with the strip as its only entry.
    TXKTImageList list;
    list.LoadFromFile(name);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(Centres(list.Strip(0)), (std::vector<COLORREF>{kRed, kBlue}));
    TXKTImageListItem picked;
    // Fetches one entry straight from the file, without loading a list.
    EXPECT_TRUE(XKTIMLGetItem(name, 0, picked));
    EXPECT_EQ(picked.GetCount(), 2);

    // A bitmap-list file is refused by the strip and by the random reader.
    TXKTBitmapList bitmaps;
    bitmaps.GetArrayItem(bitmaps.Add()).SetBitmap(*Cells({kRed}));
    const std::string other = folder.File("other.bml");
    bitmaps.SaveToFile(other);
    EXPECT_THROW(loaded.LoadFromFile(other), Exception);
    // The failed load leaves the two images from before in place.
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_THROW(XKTIMLGetItem(other, 0, picked), Exception);
}

TEST(BitmapList, FileRoundTripAndRandomAccess)
{
    TempFolder folder;
    TXKTBitmapList list;
    for (COLORREF color : {kRed, kGreen, kBlue}) {
        auto& item = list.GetArrayItem(list.Add());
        item.SetBitmap(*Cells({color}, 8));
    }
    list.GetArrayItem(1).SetDescription("green");
    // This entry is stored with 8 bits per pixel; its blue must come back exactly when it is read
    // from the file below.
    list.GetArrayItem(2).SetPixelFormat(TXKTSavePixelFormat::spf8bit);
    const std::string name = folder.File("colours.bml");
    list.SaveToFile(name);

    std::int32_t count = 0;
    TXKTListOffsets offsets;
    EXPECT_EQ(XKTListGetFileType(name, count, &offsets), TXKTListItemClassType::icBitmap);
    EXPECT_EQ(count, 3);
    // Entry data begins after the 13-byte header and three 4-byte offsets, at 25.
    EXPECT_EQ(offsets.front(), 13 + 12);

    TBitmap bitmap;
    EXPECT_TRUE(XKTBMLGetItem(name, 2, bitmap));
    EXPECT_EQ(bitmap.PixelColor(4, 4) & 0xFFFFFF, kBlue);

    TXKTBitmapList copy;
    copy.LoadFromFile(name);
    ASSERT_EQ(copy.GetCount(), 3);
    // The lookup goes by description and returns the list's own entry, not a copy, so the
    // addresses can be compared.
    EXPECT_EQ(copy.GetArrayNameItem("green"), &copy.GetArrayItem(1));
    EXPECT_EQ(copy.GetArrayItem(1).Bitmap().PixelColor(4, 4) & 0xFFFFFF, kGreen);
    EXPECT_EQ(copy.GetArrayItem(2).PixelFormat(), TXKTSavePixelFormat::spf8bit);
}

TEST(BitmapList, LoadsEntriesOnDemandBySource)
{
    TempFolder folder;
    Cells({kGreen}, 8)->SaveToFile(folder.File("abc7.bmp"));
    // A decoy: if the whole name "abcdef" were used in place of its first three characters, this
    // red file would be loaded and the green check below would fail.
    Cells({kRed}, 8)->SaveToFile(folder.File("abcdef7.bmp"));

    // sdPath: the first three characters of the list file's name and the ident.
    TXKTBitmapList list;
    list.SetPrefix(TXKTPathPrefix::ppFixed);
    list.SetFileName(folder.File("abcdef.bml"));
    auto& item = list.GetArrayItem(list.Add());
    item.SetIdent(7);
    list.SetSource(TXKTContainerSource::sdPath);
    // StoredBitmap shows what the entry holds and loads nothing; Bitmap is the getter that fetches
    // from the source. The count is already 1 for an entry that held no bitmap a moment before.
    EXPECT_TRUE(item.StoredBitmap().Empty());
    EXPECT_EQ(list.ItemCount(0), 1);
    EXPECT_EQ(item.Bitmap().PixelColor(2, 2) & 0xFFFFFF, kGreen);

    // A new source drops the loaded bitmaps; the library source loads nothing.
    list.SetSource(TXKTContainerSource::sdLibResource);
    EXPECT_TRUE(item.StoredBitmap().Empty());
    EXPECT_TRUE(item.Bitmap().Empty());

    // sdFile: entry Ident of the list file.
    TXKTBitmapList stored;
    stored.GetArrayItem(stored.Add()).SetBitmap(*Cells({kRed}, 8));
    stored.GetArrayItem(stored.Add()).SetBitmap(*Cells({kBlue}, 8));
    stored.SaveToFile(folder.File("stored.bml"));
    // Now ident 1 is a position in this file and picks its second entry, the blue one.
    list.SetFileName(folder.File("stored.bml"));
    item.SetIdent(1);
    list.SetSource(TXKTContainerSource::sdFile);
    EXPECT_EQ(item.Bitmap().PixelColor(2, 2) & 0xFFFFFF, kBlue);

    // A missing file raises from the getter and leaves the entry empty.
    list.SetSource(TXKTContainerSource::sdPath);
    // With the file name set above, the entry's path ends in "sto8.bmp", which does not exist in
    // the folder.
    item.SetIdent(8);
    EXPECT_ANY_THROW(item.Bitmap());
    EXPECT_TRUE(item.StoredBitmap().Empty());
}

TEST(BitmapList, PathOfAnEntryFile)
{
    // The extension is not part of the prefix; "abc" plus 7 gives "abc7.bmp" in the list file's
    // own folder.
    EXPECT_EQ(XKTBMLPathItemName(TXKTPathPrefix::ppFixed, "C:\\res\\abcdef.bml", 7), "C:\\res\\abc7.bmp");
    // The three characters are taken from the full file name, so a short one brings its dot along:
    // "ab." and 12 give "ab.12.bmp".
    EXPECT_EQ(XKTBMLPathItemName(TXKTPathPrefix::ppFixed, "ab.bml", 12), "ab.12.bmp");
    // Forward slashes separate folders too, and a name without an extension works the same way.
    EXPECT_EQ(XKTBMLPathItemName(TXKTPathPrefix::ppFixed, "D:/x/y/zzz", 0), "D:/x/y/zzz0.bmp");
}

TEST(BitmapList, AnswersTheImageListInterfacePerEntry)
{
    TXKTBitmapList list;
    list.GetArrayItem(list.Add()).SetBitmap(*Cells({kRed, kBlue}, 8));
    list.Add(); // empty
    list.GetArrayItem(list.Add()).SetBitmap(*Cells({kGreen}, 8));
    // An entry counts as one image whatever its width: the 16 x 8 bitmap of two cells is 1, not 2.
    // Empty entries and indexes past the end both answer 0.
    EXPECT_EQ(list.ItemCount(0), 1);
    EXPECT_EQ(list.ItemCount(1), 0);
    EXPECT_EQ(list.ItemCount(3), 0);
    // The image index is ignored, since an entry has one image; only the list index decides.
    EXPECT_TRUE(list.IsValidItem(0, 5));
    EXPECT_FALSE(list.IsValidItem(1, 0));
    // The second argument selects the side: 0 gives the width, 1 the height.
    EXPECT_EQ(list.Dimensions(0, 0), 16);
    EXPECT_EQ(list.Dimensions(0, 1), 8);
    EXPECT_EQ(list.Dimensions(3, 0), 0);
    EXPECT_EQ(list.TransparentColor(3, 0), TColor{0xFFFFFF});
    // Column 12 lies in the second cell, columns 8 to 15. The next check asks for entry 7, which
    // does not exist, and gets white.
    EXPECT_EQ(list.GetColorAtPoint({12, 2}, 0, 0) & 0xFFFFFF, kBlue);
    EXPECT_EQ(list.GetColorAtPoint({0, 0}, 7, 0), TColor{0xFFFFFF});
    EXPECT_FALSE(list.Masked(0));

    TBitmap canvas(20, 10, TPixelFormat::pf24bit);
    // The 8 x 8 bitmap drawn at (4, 1) covers columns 4 to 11 and rows 1 to 8, so (6, 3) lies
    // inside it.
    list.Draw(canvas.Canvas(), 4, 1, 2, 0);
    EXPECT_EQ(canvas.PixelColor(6, 3) & 0xFFFFFF, kGreen);
    TBitmap copy;
    list.GetBitmapItem(0, 0, &copy);
    EXPECT_EQ(copy.Width(), 16);
    list.SetIndex(2);
    EXPECT_EQ(list.GetBitmap().PixelColor(1, 1) & 0xFFFFFF, kGreen);
    // Direct access raises for an index at which the drawing interface above gives neutral
    // answers.
    EXPECT_THROW(list.GetArrayItem(3), EListError);
}

// Counts the changes a list reports to its change links.
struct ChangeCounter {
    // The link's handler captures this, so a counter must stay where it was built. Declare it
    // after the list it watches, so that it goes first.
    explicit ChangeCounter(TXKTBaseContainer& list)
    {
        link.OnChange = [this](TObject&) { ++changes; };
        list.RegisterChanges(link);
    }
    TXKTChangeLink link;
    int changes = 0;
};

TEST(ImageListConnector, DrawsFromTheBoundListsAndFollowsThem)
{
    // Held by pointer so that the test can destroy the list while the connector is still bound to
    // it.
    auto images = std::make_unique<TImageList>(8, 8);
    images->Add(*Cells({kRed, kBlue}, 8), nullptr);
    TXKTImageListConnector connector;
    ChangeCounter counter(connector);
    auto& entry = connector.ImageLists().Add();
    entry.SetName("first");
    connector.ImageLists().Add(); // unbound
    // How many reports adding and naming cause is left open; the later checks count from this
    // value.
    const int added = counter.changes;
    EXPECT_GT(added, 0);
    EXPECT_EQ(connector.Dimensions(0, 0), 0) << "no list bound yet";
    entry.SetImageList(images.get());
    EXPECT_EQ(counter.changes, added + 1);

    EXPECT_EQ(connector.GetCount(), 2);
    EXPECT_EQ(connector.GetItem(0).Description(), "first");
    EXPECT_EQ(connector.ItemCount(0), 2);
    EXPECT_EQ(connector.ItemCount(1), 0);
    // An existing entry without a list answers 0, an index past the end -1.
    EXPECT_EQ(connector.ItemCount(2), -1);
    EXPECT_EQ(connector.Dimensions(0, 1), 8);
    EXPECT_TRUE(connector.IsValidItem(0, 1));
    // Unlike in a bitmap list, the image index matters here: the bound list has images 0 and 1.
    EXPECT_FALSE(connector.IsValidItem(0, 2));
    EXPECT_FALSE(connector.IsValidItem(1, 0));
    EXPECT_EQ(connector.ItemRect(0, 0).right, 8);

    TBitmap canvas(20, 12, TPixelFormat::pf24bit);
    // Image 1 at (2, 3) covers columns 2 to 9 and rows 3 to 10, so (5, 6) must be blue.
    connector.Draw(canvas.Canvas(), 2, 3, 0, 1);
    EXPECT_EQ(canvas.PixelColor(5, 6) & 0xFFFFFF, kBlue);
    const RECT drawn = connector.DrawExt(canvas.Canvas(), RECT{12, 0, 20, 8}, 0, 0, 0);
    EXPECT_EQ(drawn.left, 12);
    EXPECT_EQ(canvas.PixelColor(15, 4) & 0xFFFFFF, kRed);
    TBitmap copy;
    connector.GetBitmapItem(0, 1, &copy);
    EXPECT_EQ(copy.Width(), 8);
    EXPECT_EQ(copy.PixelColor(3, 3) & 0xFFFFFF, kBlue);
    EXPECT_THROW(connector.ItemRect(5, 0), EListError);

    // The bound list's changes and end are the connector's changes.
    images->Add(*Cells({kGreen}, 8), nullptr);
    EXPECT_EQ(counter.changes, added + 2);
    // Destroying the bound list must clear the entry's pointer and count as one change; a stale
    // pointer would be used by the next ItemCount.
    images.reset();
    EXPECT_EQ(entry.ImageList(), nullptr);
    EXPECT_EQ(counter.changes, added + 3);
    EXPECT_EQ(connector.ItemCount(0), 0);
}

// A picture of its own kind: a red block inside its area, the rest untouched.
class TBlock : public TGraphic {
public:
    // With 10 x 6 and a margin of 2, Draw fills columns 2 to 7 and rows 2 and 3. The rest shows
    // whatever was there before.
    int Width() const override { return 10; }
    int Height() const override { return 6; }
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override { return false; }
    // Loading and saving do nothing, as this class has no stored form;
    // EntriesStoreTheirPictureByClassAndReadItBackAsItWas uses that to provoke the write error.
    void LoadFromStream(std::istream&) override {}
    void SaveToStream(std::ostream&) override {}

protected:
    void Draw(TCanvas& canvas, const RECT& rect) override
    {
        canvas.Brush().SetColor(kRed);
        canvas.FillRect(RECT{rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2});
    }
};

TEST(GraphicList, AnswersPerPictureAndWhiteBacksOtherKinds)
{
    TXKTGraphicList list;
    ChangeCounter counter(list);
    list.Graphics().Add().Picture().Assign(*Cells({kGreen}, 8));
    list.Graphics().Add().Picture().SetGraphic(std::make_unique<TBlock>());
    list.Graphics().Add().SetName("empty");
    EXPECT_EQ(list.GetItem(2).Description(), "empty");

    // The entries in turn: a bitmap that answers with its own green, another kind of picture that
    // answers with white, an entry without a picture, and an index past the end. The last two must
    // give the same answers.
    struct Case {
        int list;
        int count;
        int width;
        TColor transparent;
    };
    for (const Case c : {Case{0, 1, 8, kGreen}, Case{1, 1, 10, TColor{0xFFFFFF}},
                         Case{2, 0, 0, TColor{0x1FFFFFFF}}, Case{3, 0, 0, TColor{0x1FFFFFFF}}}) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(list.ItemCount(c.list), c.count);
        EXPECT_EQ(list.IsValidItem(c.list, 0), c.count == 1);
        EXPECT_EQ(list.Dimensions(c.list, 0), c.width);
        EXPECT_EQ(list.ItemRect(c.list, 0).right, c.width);
        const TColor transparent = list.TransparentColor(c.list, 0);
        // The answer for no picture is compared whole: cut to 24 bits, 0x1FFFFFFF would become
        // 0xFFFFFF and look like the white of the second case.
        EXPECT_EQ(c.count == 1 ? transparent & 0xFFFFFF : transparent, c.transparent);
    }

    TBitmap block;
    list.GetBitmapItem(1, 0, &block);
    ASSERT_EQ(block.Width(), 10);
    ASSERT_EQ(block.Height(), 6);
    // The corner lies in the margin that TBlock leaves alone, so its white comes from the list's
    // backing and not from the picture.
    EXPECT_EQ(block.PixelColor(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(block.PixelColor(5, 3) & 0xFFFFFF, kRed);

    TBitmap canvas(20, 12, TPixelFormat::pf24bit);
    list.Draw(canvas.Canvas(), 4, 2, 0, 0);
    EXPECT_EQ(canvas.PixelColor(6, 4) & 0xFFFFFF, kGreen);

    const int before = counter.changes;
    list.Graphics().Items(0).Picture().Assign(*Cells({kBlue}, 8));
    // Replacing a picture inside an entry reaches the list's links as exactly one change.
    EXPECT_EQ(counter.changes, before + 1);
    EXPECT_TRUE(XKTIsSingleItemImageList(&list));
}

// The test program's JPEG picture: 120 x 260, a white arrow on a blue ground.
std::unique_ptr<TJPEGImage> Photo()
{
    // The picture is a resource of the test executable, which a null module name refers to; the
    // program must be linked with LISTSPHOTO.
    auto photo = std::make_unique<TJPEGImage>();
    photo->LoadFromResource(GetModuleHandleW(nullptr), L"LISTSPHOTO");
    return photo;
}

std::string FileImage(TGraphic& graphic)
{
    // Gives the bare file image, without the class name that a stored picture has in front.
    std::ostringstream image(std::ios::binary);
    graphic.SaveToStream(image);
    return image.str();
}

TEST(GraphicList, EntriesStoreTheirPictureByClassAndReadItBackAsItWas)
{
    TXKTGraphicList list;
    list.Graphics().Add().Picture().Assign(*Cells({kGreen, kBlue}, 8));
    auto photo = Photo();
    // Both colours are read before the photo moves into the list; afterwards the local pointer is
    // null.
    const COLORREF arrow = photo->Bitmap().PixelColor(60, 80);
    const COLORREF ground = photo->Bitmap().PixelColor(30, 40);
    list.Graphics().Add().Picture().SetGraphic(std::move(photo));
    list.Graphics().Add().SetName("none");
    list.Graphics().Add().Picture().Bitmap(); // empty: nothing to store
    const std::string bytes = Written(list);
    // A stored picture is a length byte, the class name and the image file: 7 for "TBitmap"
    // followed by "BM", 10 for "TJPEGImage" followed by FF D8, the marker that opens a JPEG.
    EXPECT_NE(bytes.find("\x07TBitmapBM"), std::string::npos);
    EXPECT_NE(bytes.find("\x0ATJPEGImage\xFF\xD8"), std::string::npos);

    TXKTGraphicList copy;
    // This entry must be replaced and not added to, so four entries are expected after reading,
    // not five.
    copy.Graphics().Add().Picture().Assign(*Cells({kRed}, 4));
    ReadInto(bytes, copy);
    ASSERT_EQ(copy.Graphics().Count(), 4);
    auto* bitmap = dynamic_cast<TBitmap*>(copy.Graphics().Items(0).Picture().Graphic());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Width(), 16);
    ASSERT_EQ(bitmap->Height(), 8);
    EXPECT_EQ(bitmap->PixelColor(3, 3) & 0xFFFFFF, kGreen);
    EXPECT_EQ(bitmap->PixelColor(12, 3) & 0xFFFFFF, kBlue);
    auto* jpeg = dynamic_cast<TJPEGImage*>(copy.Graphics().Items(1).Picture().Graphic());
    ASSERT_NE(jpeg, nullptr);
    ASSERT_EQ(jpeg->Width(), 120);
    ASSERT_EQ(jpeg->Height(), 260);
    // Equal pixels are not enough to show that the JPEG was left uncompressed anew; the byte
    // comparison of the rewritten form below settles that.
    EXPECT_EQ(jpeg->Bitmap().PixelColor(60, 80), arrow);
    EXPECT_EQ(jpeg->Bitmap().PixelColor(30, 40), ground);
    EXPECT_EQ(copy.Graphics().Items(2).Picture().Graphic(), nullptr);
    EXPECT_EQ(copy.Graphics().Items(2).Name(), "none");
    // The empty bitmap was not stored, so its entry comes back with no graphic at all.
    EXPECT_EQ(copy.Graphics().Items(3).Picture().Graphic(), nullptr);
    EXPECT_EQ(copy.Dimensions(1, 1), 260);
    EXPECT_EQ(Written(copy), bytes);

    // An entry assigned from another takes its picture, whatever its class.
    TXKTGraphicListItem& assigned = copy.Graphics().Add();
    assigned.Assign(&list.Graphics().Items(1));
    auto* copied = dynamic_cast<TJPEGImage*>(assigned.Picture().Graphic());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->Bitmap().PixelColor(60, 80), arrow);

    // A picture of a class without a stored form is refused, not dropped.
    list.Graphics().Items(2).Picture().SetGraphic(std::make_unique<TBlock>());
    EXPECT_THROW(Written(list), EWriteError);
}

TEST(GraphicList, DamagedOrUnknownStoredPicturesAreRefusedAndThePictureStays)
{
    const std::string image = FileImage(*Cells({kGreen}, 4));
    std::string huge = image; // its header claims a file of 4 GB
    // The file size in a BMP header is the four bytes at offset 2; all ones make 4294967295.
    huge.replace(2, 4, "\xFF\xFF\xFF\xFF");
    // The name "\x20TBitmap" claims 32 characters, but only 7 + 10 = 17 follow. The damaged name
    // has its 7 bytes, one of them a control character, and counts as a read error, not as an
    // unknown class. Its literal is split because "\x01ap" would take the 'a' as a further hex
    // digit.
    const struct {
        const char* name;
        std::string bytes;
        bool unknownClass;
    } cases[] = {
        {"unknown class", WritePictureData("TMetafile", image), true},
        {"name past the end", "\x20TBitmap" + image.substr(0, 10), false},
        {"damaged name", std::string("\x07TBit") + "\x01" + "ap" + image, false},
        {"bitmap cut short", WritePictureData("TBitmap", image.substr(0, image.size() - 5)), false},
        {"bitmap claiming 4 GB", WritePictureData("TBitmap", huge), false},
        {"no bitmap image", WritePictureData("TBitmap", ""), false},
        {"no JPEG image", WritePictureData("TJPEGImage", "\xFF\xD8\xFF\xE0 not really a picture"), false},
    };
    TPicture picture;
    picture.Assign(*Cells({kBlue}, 6));
    // Kept to compare identity: after every refusal the picture must still hold this very object,
    // not an equal one.
    const TGraphic* held = picture.Graphic();
    PROCESS_MEMORY_COUNTERS before{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryStream stream;
        stream.WriteBuffer(c.bytes);
        stream.SetPosition(0);
        // Two kinds of refusal are told apart: a readable name of no known class raises
        // EClassNotFound, damaged data EReadError. An exception of another type escapes and fails
        // the test.
        try {
            picture.ReadData(stream);
            ADD_FAILURE() << "accepted";
        } catch (const EClassNotFound& error) {
            EXPECT_TRUE(c.unknownClass) << error.what();
        } catch (const EReadError& error) {
            EXPECT_FALSE(c.unknownClass) << error.what();
        }
        EXPECT_EQ(picture.Graphic(), held);
    }
    PROCESS_MEMORY_COUNTERS after{};
    ASSERT_TRUE(GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after));
    // The peak does not fall when memory is freed, so it also catches a large block released at
    // once. The limit is 256 MB, far below the 4 GB claimed.
    EXPECT_LT(after.PeakWorkingSetSize - before.PeakWorkingSetSize, SIZE_T{256} << 20)
        << "what a header claims is not allocated";

    // In a stored form: the reader's error.
    TXKTGraphicList list;
    list.Graphics().Add().Picture().Assign(*Cells({kGreen}, 4));
    std::string bytes = Written(list);
    // The new name is as long as the old one, so the length bytes stay right and only the class is
    // unknown.
    bytes.replace(bytes.find("TBitmap"), 7, "TBitmaX");
    TXKTGraphicList copy;
    EXPECT_THROW(ReadInto(bytes, copy), EClassNotFound);
}

TEST(GenericList, EntriesFromFilesAndTheListFile)
{
    TempFolder folder;
    const std::string source = folder.File("payload.bin");
    // The length is given because the literal begins with a zero byte, at which a plain conversion
    // would stop.
    std::string bytes("\x00\x01\x02zz", 5);
    {
        TXKTGenericListItem seed;
        seed.Data().WriteBuffer(bytes);
        seed.SaveToFile(source);
    }
    TXKTGenericList list;
    auto& item = list.GetArrayItem(list.Add());
    item.LoadFromFile(source);
    // The entry keeps the bare file name, without the folder it came from.
    EXPECT_EQ(item.DataFileName(), "payload.bin");
    EXPECT_EQ(item.Data().Size(), 5);

    // The temporary file belongs to the caller, so the test removes it itself.
    const std::string temp = item.SaveToTempFile();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(FileSize(temp), 5);
    std::filesystem::remove(temp);

    const std::string name = folder.File("blobs.gll");
    list.Add(); // an empty entry behind it
    list.SaveToFile(name);
    TXKTGenericListItem picked;
    EXPECT_TRUE(XKTListGetItemFromFile(name, TXKTListItemClassType::icGeneric, nullptr, 0, picked));
    EXPECT_EQ(picked.DataFileName(), "payload.bin");
    EXPECT_EQ(picked.Data().Size(), 5);
    // The class asked for must match the one the file declares.
    EXPECT_THROW(XKTListGetItemFromFile(name, TXKTListItemClassType::icWave, nullptr, 0, picked), Exception);

    // A missing file does not raise here; the entry loses both its old data and its name.
    item.LoadFromFile(folder.File("missing.bin"));
    EXPECT_TRUE(item.GetEmpty());
    EXPECT_TRUE(item.DataFileName().empty());
}

// A RIFF WAVE image: 16-bit mono PCM at 8 kHz, two samples.
std::string WaveImage()
{
    // Appends the lowest bytes of the value first, the byte order of RIFF files.
    auto le = [](std::uint32_t v, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(v >> (8 * i));
        return out;
    };
    // PCM, one channel, 8000 samples a second, 8000 x 2 = 16000 bytes a second, 2 bytes to a
    // sample frame and 16 bits to a sample: 16 bytes together, the chunk size written in front.
    const std::string format = le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4) + le(2, 2) + le(16, 2);
    // The samples are 16 and -16; the explicit length keeps the zero byte. The body comes to 8 + 4
    // + 16 + 4 + 4 + 4 = 40 bytes, and the RIFF size leaves out its own 8, so the image has 48.
    const std::string body =
        "WAVEfmt " + le(16, 4) + format + "data" + le(4, 4) + std::string("\x10\x00\xF0\xFF", 4);
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

TEST(WaveList, AnEmptyEntryBetweenOthersReadsBack)
{
    TempFolder folder;
    TXKTWaveList list;
    TMemoryStream image;
    image.WriteBuffer(WaveImage());
    image.SetPosition(0);
    // This entry gets a description but no sound, so the writer has to mark the missing data in a
    // way the reader can step over.
    list.GetArrayItem(list.Add()).SetDescription("silence");
    auto& beep = list.GetArrayItem(list.Add());
    beep.SetDescription("beep");
    beep.Wave().LoadFromStream(image);
    list.GetArrayItem(list.Add()).SetDescription("after");

    TMemoryStream stream;
    list.SaveToStream(stream);
    TXKTWaveList copy;
    stream.SetPosition(0);
    copy.LoadFromStream(stream);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_TRUE(copy.GetArrayItem(0).GetEmpty());
    EXPECT_EQ(copy.GetArrayItem(1).Wave().GetSize(), static_cast<std::int64_t>(WaveImage().size()));
    // Finding the last entry by name shows that the reader was still at the right place after the
    // empty one and the sound.
    EXPECT_EQ(copy.GetArrayNameItem("after"), &copy.GetArrayItem(2));

    const std::string name = folder.File("sounds.wvl");
    list.SaveToFile(name);
    TXKTWave wave;
    EXPECT_TRUE(XKTWVLGetItem(name, 1, wave));
    EXPECT_EQ(wave.GetSize(), static_cast<std::int64_t>(WaveImage().size()));
    // An empty entry is still found, and it clears the sound left in the wave by the call before.
    EXPECT_TRUE(XKTWVLGetItem(name, 0, wave));
    EXPECT_TRUE(wave.GetEmpty());
}

// Defined properties as a filer sees them: name and whether it has data.
class RecordingFiler : public TFiler {
public:
    // Only properties with data are kept, in the order the control defines them.
    std::vector<std::string> written;
    void DefineProperty(const std::string& name, ReadProc, WriteProc, bool hasData) override
    {
        if (hasData)
            written.push_back(name);
    }
    void DefineBinaryProperty(const std::string& name, StreamProc, StreamProc, bool hasData) override
    {
        if (hasData)
            written.push_back(name);
    }
};

TEST(ContainerCtrl, CarriesTheNonEmptyGlobalListsThroughAForm)
{
    TXKTControlSet set;
    TXKTContainer& global = *XKTGlobalContainer();
    TXKTContainerCtrl ctrl;
    // Outside the designer the control has no lists of its own; it works directly on the global
    // container.
    EXPECT_EQ(&ctrl.Container(), &global);

    AddEach(global.ImageList().GetArrayItem(global.ImageList().Add()), {kRed, kGreen});
    RecordingFiler filer;
    ctrl.DefineProperties(filer);
    // The other global lists are empty and must not claim to have data, or the form would carry
    // them.
    EXPECT_EQ(filer.written, std::vector<std::string>{"ImageList"});

    auto& lines = global.StringList().GetArrayItem(global.StringList().Add());
    lines.Items().Add("first");
    lines.SetDescription("notes");
    global.BitmapList().GetArrayItem(global.BitmapList().Add()).SetBitmap(*Cells({kBlue}, 8));
    filer.written.clear();
    ctrl.DefineProperties(filer);
    // The order is the control's own, not that of filling: the strings were added before the
    // bitmap.
    EXPECT_EQ(filer.written, (std::vector<std::string>{"BitmapList", "ImageList", "StringList"}));

    TMemoryStream form;
    TWriter(form).WriteRoot(ctrl);
    // Emptied so that whatever is found after reading can only have come from the stream.
    global.ImageList().Clear();
    global.StringList().Clear();
    global.BitmapList().Clear();
    global.StringList().Add(); // replaced by the form's list
    form.SetPosition(0);
    TReader(form).ReadRoot(ctrl);
    ASSERT_EQ(global.ImageList().GetCount(), 1);
    EXPECT_EQ(Centres(global.ImageList().Strip(0)), (std::vector<COLORREF>{kRed, kGreen}));
    ASSERT_EQ(global.StringList().GetCount(), 1);
    EXPECT_EQ(global.StringList().GetArrayItem(0).Description(), "notes");
    // The list's text ends each line with CR LF, the last one included.
    EXPECT_EQ(global.StringList().GetArrayItem(0).Items().Text(), "first\r\n");
    ASSERT_EQ(global.BitmapList().GetCount(), 1);
    EXPECT_EQ(global.BitmapList().GetArrayItem(0).Bitmap().PixelColor(1, 1) & 0xFFFFFF, kBlue);
}

TEST(ContainerCtrl, InTheDesignerItsOwnListsReachTheGlobalOnesWhichItsRemovalEmpties)
{
    TXKTControlSet set;
    TXKTContainer& global = *XKTGlobalContainer();
    TComponent form(nullptr, "Form");
    form.SetDesigning(true);
    auto& ctrl = TComponent::Create<TXKTContainerCtrl>(form, "Lists");
    // In the designer the control has a container of its own, so edits there reach the global
    // lists by being passed on.
    ASSERT_NE(&ctrl.Container(), &global);
    ctrl.Container().StringList().Add();
    ctrl.Container()
        .BitmapList()
        .GetArrayItem(ctrl.Container().BitmapList().Add())
        .SetBitmap(*Cells({kBlue}, 8));
    EXPECT_EQ(global.StringList().GetCount(), 1);
    EXPECT_EQ(global.BitmapList().GetCount(), 1);
    // Put into the global list directly and not through the control; removing the control must
    // empty this list as well.
    AddEach(global.ImageList().GetArrayItem(global.ImageList().Add()), {kRed});

    // A control that never sat on a form leaves them.
    {
        // Destroyed at the end of the block, with designing set but no owner, so it must not clear
        // the global lists.
        TXKTContainerCtrl loose;
        loose.SetDesigning(true);
    }
    EXPECT_EQ(global.ImageList().GetCount(), 1);
    form.DestroyComponent(ctrl);
    EXPECT_EQ(global.StringList().GetCount(), 0);
    EXPECT_EQ(global.BitmapList().GetCount(), 0);
    EXPECT_EQ(global.ImageList().GetCount(), 0);
    EXPECT_EQ(global.WaveList().GetCount(), 0);
}

TEST(Container, ListChangesAreItsChangesAndAssignCopies)
{
    TXKTContainer container;
    TXKTChangeLink link;
    std::vector<std::string> heard;
    // The sender must be the container: a handler that got the inner list could not tell whose
    // change it was.
    link.OnChange = [&](TObject& sender) { heard.push_back(&sender == &container ? "container" : "?"); };
    container.RegisterChanges(link);
    container.WaveList().Add();
    container.StringList().Add();
    EXPECT_EQ(heard, (std::vector<std::string>{"container", "container"}));

    TXKTStringList source;
    source.GetArrayItem(source.Add()).SetDescription("a");
    source.GetArrayItem(source.Add()).SetDescription("b");
    // Assignment replaces the contents: the entry added above is gone, leaving two and not three.
    container.SetStringList(source);
    ASSERT_EQ(container.StringList().GetCount(), 2);
    EXPECT_EQ(container.StringList().GetArrayItem(1).Description(), "b");
}

} // namespace
