/*
 * Checks that sounds, bitmaps and placed controls come back unchanged after being written to a
 * stream and read again, and that bad input is refused without losing what the target held. Small
 * builders make wave images and pictures byte by byte or pixel by pixel, so expected sizes and
 * values can be worked out by hand. The wave tests share a fixture with a recording player and a
 * change counter. The form tests place controls on a source form, turn it into bytes, read those
 * into a second form through a class registry, compare properties, and mostly write the copy again
 * to compare the bytes. A table of classes and property values drives the broadest of these
 * checks.
 */
#include "graphics/Bitmap.h"
#include "graphics/DibSurface.h"
#include "persistence/ClassRegistry.h"
#include "persistence/Collection.h"
#include "support/Exceptions.h"
#include "windowing/Form.h"
#include "unit/classlib/FormStreamBytes.h"
#include "windowing/Menus.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"
#include "persistence/StringList.h"
#include "controls/RegisterClasses.h"
#include "app/ControlSetStartup.h"
#include "lists/Xktbitmaplist.h"
#include "lists/Xktgenericlist.h"
#include "lists/Xktimagelist.h"
#include "lists/Xktwavelist.h"
#include "parts/Xktcaret.h"
#include "edit/Xktmemo.h"
#include "meters/Xktprogress.h"
#include "labels/Xktsimplelabel.h"
#include "panels/Xktsimplepanel.h"
#include "buttons/Xktcustombutton.h"
#include "buttons/Xktspeedbutton.h"
#include "statusbar/Xktstatusbar.h"
#include "edit/Xktstdca.h"
#include "storage/Xktstreamutils.h"
#include "lists/Xktwave.h"
#include "storage/Xktstreamutils_bitmap.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A RIFF WAVE image of PCM samples, with an optional chunk before "fmt ".
Bytes WaveImage(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate, std::size_t dataBytes,
                const char* chunkBefore = nullptr)
{
    Bytes b;
    const auto text = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // Appends the low bytes of v, least significant first, as RIFF stores numbers: number(436, 4)
    // gives B4 01 00 00.
    const auto number = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Bytes taken by one sample of all channels together: 2 channels of 16 bits give 4, one
    // channel of 8 bits gives 1.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    text("RIFF");
    // The RIFF length counts what follows its own eight bytes: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's head make 36. The optional chunk adds 12. With 400 data
    // bytes the field holds 436 and the whole image is 444 bytes.
    number(static_cast<std::uint32_t>(36 + dataBytes + (chunkBefore ? 12 : 0)), 4);
    text("WAVE");
    if (chunkBefore) {
        text(chunkBefore);
        // The extra chunk is complete in itself: a length of 4 and the four payload bytes "INFO",
        // so a reader that skips chunks by length would land exactly on "fmt ".
        number(4, 4);
        text("INFO");
    }
    text("fmt ");
    number(16, 4);
    // Format tag 1 is plain PCM, the value GetFormat is expected to report.
    number(1, 2);
    number(channels, 2);
    number(rate, 4);
    number(rate * align, 4);
    number(align, 2);
    number(bits, 2);
    text("data");
    number(static_cast<std::uint32_t>(dataBytes), 4);
    // The cast keeps the low byte, so sample 37 is 259 - 256 = 3. As 7 is odd, all 256 byte values
    // occur before the pattern repeats, which makes a shifted or cut copy differ from the
    // original.
    for (std::size_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<std::uint8_t>(i * 7));
    return b;
}

// Replaces whatever the stream held and rewinds it. Without the rewind the position would stay
// behind the last byte written and the next read would find nothing.
void Fill(TMemoryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
}

// Takes the whole buffer whatever the current position is, and does not move that position, so it
// can be called between a write and a read.
Bytes Contents(const TMemoryStream& stream)
{
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

// Uses the plain form without a length in front, so the result can be compared directly with the
// bytes WaveImage made.
Bytes Saved(const TXKTWave& wave)
{
    TMemoryStream stream;
    wave.SaveToStream(stream);
    return Contents(stream);
}

// Records what the wave asks of its player.
struct FakePlayer : TXKTSoundPlayer {
    // The answer given by DevicePresent; a test clears it to act as a machine without sound
    // output.
    bool device = true;
    // Image pointer and mode of each request, in call order. The pointers are borrowed from the
    // wave, so a test must look through them before it loads another image or lets the wave go.
    std::vector<std::pair<const std::uint8_t*, TXKTSndPlayMode>> plays;
    int stops = 0;
    bool DevicePresent() override { return device; }
    bool Play(const std::uint8_t* image, TXKTSndPlayMode mode) override
    {
        plays.emplace_back(image, mode);
        return true;
    }
    void Stop() override { ++stops; }
};

// Members are built in the order they are declared, so the player has to stand before the wave
// that is given it. The shared pointer lets a test inspect the same player the wave is using.
struct WaveFixture : ::testing::Test {
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    TXKTWave wave{player};
    int changes = 0;
    void SetUp() override
    {
        // Counting starts here, with the wave still empty, so a test can expect exactly one change
        // for its first successful load.
        wave.OnChange = [this](TObject&) { ++changes; };
    }
    // Reads through the plain stream form. An exception from the wave passes straight to the
    // caller, which the refusal tests depend on; the local stream is released either way.
    void Load(const Bytes& image)
    {
        TMemoryStream stream;
        Fill(stream, image);
        wave.LoadFromStream(stream);
    }
};

using ControlsWave = WaveFixture;

TEST_F(ControlsWave, TellsTheFormatFromTheHeader)
{
    EXPECT_TRUE(wave.GetEmpty());
    EXPECT_EQ(wave.GetBits(), 0);
    EXPECT_EQ(wave.GetSampleRate(), 0);

    const Bytes image = WaveImage(2, 16, 44100, 400);
    Load(image);
    EXPECT_FALSE(wave.GetEmpty());
    EXPECT_EQ(wave.GetSize(), static_cast<std::int64_t>(image.size()));
    // The value expected from GetBits is 4 for 16-bit stereo. That equals the block align, 2 * 16
    // / 8, and not the 16 held in the bits field.
    EXPECT_EQ(wave.GetBits(), 4);
    EXPECT_EQ(wave.GetChannelMode(), 2);
    EXPECT_EQ(wave.GetFormat(), 1);
    EXPECT_EQ(wave.GetSampleRate(), 44100);
    // 36 bytes of fixed parts plus 400 of samples, the length as the header stores it rather than
    // the image's full 444 bytes.
    EXPECT_EQ(wave.GetInfo().RiffLength, 436);
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsWave, RefusesOtherDataAndKeepsItsImage)
{
    const Bytes image = WaveImage(1, 8, 8000, 100);
    Load(image);
    // The first image is well formed but has a chunk between "WAVE" and "fmt "; the second has
    // another signature and ends after eight bytes. Both must raise the same exception type, and
    // any other type escapes the handler and fails the test.
    for (const Bytes& bad : {WaveImage(1, 8, 8000, 100, "LIST"), Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0}}) {
        try {
            Load(bad);
            // Reached only when the load went through. It records a failure without leaving the
            // loop, so the second image is still tried.
            ADD_FAILURE() << "no error";
        } catch (const EInvalidWave& e) {
            EXPECT_STREQ(e.what(), "TXKTWave: Cannot open file %s");
        }
        EXPECT_EQ(Saved(wave), image);
    }
    // A header cut short.
    EXPECT_THROW(Load({image.begin(), image.begin() + 20}), EErrorCheckingWave);
    // Twenty bytes end right behind the length of the "fmt " chunk, so none of the format fields
    // is there. This case has an exception type of its own, and the earlier image must survive it
    // as well.
    EXPECT_EQ(Saved(wave), image);
    // Still the one change from the first load: the three refused loads must not announce any.
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsWave, LengthPrefixedForm)
{
    TMemoryStream stream;
    // An empty wave is written as a length of zero and nothing more, four bytes in all.
    wave.SaveToStreamEx(stream);
    EXPECT_EQ(Contents(stream), (Bytes{0, 0, 0, 0}));

    const Bytes image = WaveImage(1, 16, 8000, 50);
    Load(image);
    stream.Clear();
    // The stray byte in front shows that the length-prefixed form is written at the current
    // position and read from it. Code that went back to the start of the stream would take "x" as
    // part of the length.
    stream.WriteBuffer("x", 1);
    wave.SaveToStreamEx(stream);
    stream.SetPosition(1);
    TXKTWave copy{player};
    copy.LoadFromStreamEx(stream);
    EXPECT_EQ(Saved(copy), image);

    // Length 0 in a stream that holds something is no wave; a stream of
    // size 0 empties the wave; a length beyond the data is refused.
    TMemoryStream zero;
    Fill(zero, {0, 0, 0, 0});
    EXPECT_THROW(copy.LoadFromStreamEx(zero), EInvalidWave);
    EXPECT_FALSE(copy.GetEmpty());
    TMemoryStream huge;
    // Read least significant byte first, the length is 0x0FFFFFFF, about 268 million, while only
    // four bytes follow. The wave must report this as a read error and keep the image it has.
    Fill(huge, {0xFF, 0xFF, 0xFF, 0x0F, 'R', 'I', 'F', 'F'});
    EXPECT_THROW(copy.LoadFromStreamEx(huge), EReadError);
    EXPECT_FALSE(copy.GetEmpty());
    TMemoryStream nothing;
    // A stream of size 0 is told apart from one holding a zero length: the former empties the wave
    // without an exception, the latter was refused above.
    copy.LoadFromStreamEx(nothing);
    EXPECT_TRUE(copy.GetEmpty());
}

TEST_F(ControlsWave, CompressedAndTypedForms)
{
    // With its 44 header bytes the image is 70044 bytes long, more than 16 bits can count, so a
    // length cut to 16 bits would show in the comparison.
    const Bytes image = WaveImage(2, 16, 22050, 70000);
    Load(image);
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "length-prefixed");
        TMemoryStream stream;
        stWriteWave(stream, wave, compressed);
        // A marker directly behind the wave. It reads back as 1234 only if stReadWave takes
        // exactly the bytes stWriteWave put down; a decompressor that read ahead and did not give
        // the surplus back would spoil it.
        stWriteInteger(stream, 1234);
        stream.SetPosition(0);
        TXKTWave copy{player};
        stReadWave(stream, copy, compressed);
        EXPECT_EQ(stReadInteger(stream), 1234);
        EXPECT_EQ(Saved(copy), image);
    }
    TMemoryStream stream;
    wave.SaveCompressedToStream(stream);
    // The samples repeat every 256 bytes, so compression has plenty to gain and the result has to
    // be shorter than the image.
    EXPECT_LT(stream.Size(), static_cast<std::int64_t>(image.size()));
}

TEST_F(ControlsWave, FilesAndTheirHeaders)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xkt-wave-test";
    // Succeeds quietly when the folder is already there, for example after a run that was broken
    // off before the removal at the end.
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "tone.wav").string();
    const Bytes image = WaveImage(1, 16, 11025, 300);
    Load(image);
    wave.SaveToFile(name);

    // The constructor that takes a name loads the file at once, so no separate load is needed
    // before the comparison.
    TXKTWave loaded(name, player);
    EXPECT_EQ(Saved(loaded), image);
    TXKTWaveInfo info;
    EXPECT_TRUE(XKTGetWaveFileInfo(name, info));
    EXPECT_EQ(info.SampleRate, 11025);
    // The two ways in treat a missing file differently: the header query answers false, while
    // loading throws.
    EXPECT_FALSE(XKTGetWaveFileInfo((folder / "missing.wav").string(), info));
    EXPECT_THROW(loaded.LoadFromFile((folder / "missing.wav").string()), EFOpenError);
    // `loaded` is still alive here. On Windows an open handle can keep a file from being deleted,
    // so the removal also depends on the wave having closed the file after loading.
    std::filesystem::remove_all(folder);
}

TEST_F(ControlsWave, AssignCopiesEmptiesOrRefuses)
{
    const Bytes image = WaveImage(1, 8, 8000, 10);
    // The source has no change handler, so `changes` counts only what happens to the fixture's own
    // wave.
    TXKTWave source{player};
    TMemoryStream stream;
    Fill(stream, image);
    source.LoadFromStream(stream);

    wave.Assign(&source);
    EXPECT_EQ(Saved(wave), image);
    EXPECT_EQ(changes, 1);
    // Null is a valid argument: it empties the wave and counts as a change, bringing the total to
    // 2. An object of an unrelated class is refused with an exception instead.
    wave.Assign(nullptr);
    EXPECT_TRUE(wave.GetEmpty());
    EXPECT_EQ(changes, 2);
    TStringList list;
    EXPECT_THROW(wave.Assign(&list), EConvertError);
}

TEST_F(ControlsWave, PlaysThroughItsPlayer)
{
    // Empty, or no device: false, and the player is not asked to play.
    EXPECT_FALSE(wave.Play());
    Load(WaveImage(2, 16, 8000, 100));
    player->device = false;
    EXPECT_FALSE(wave.Play());
    EXPECT_TRUE(player->plays.empty());

    player->device = true;
    // Play without arguments must use the asynchronous mode, which the first recorded entry
    // confirms below.
    EXPECT_TRUE(wave.Play());
    EXPECT_TRUE(wave.PlaySoundExt(TXKTSndPlayMode::sdSync));
    EXPECT_TRUE(wave.PlaySoundExt(TXKTSndPlayMode::sdLoop));
    // Stops the test when the count is wrong, because the lines below index the first three
    // entries without looking.
    ASSERT_EQ(player->plays.size(), 3u);
    EXPECT_EQ(player->plays[0].second, TXKTSndPlayMode::sdAsync);
    EXPECT_EQ(player->plays[1].second, TXKTSndPlayMode::sdSync);
    EXPECT_EQ(player->plays[2].second, TXKTSndPlayMode::sdLoop);
    // The player is handed the complete image from its RIFF signature on, not just the samples.
    // The pointer is read here, before the next load replaces the image.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(player->plays[0].first), 4), "RIFF");

    // Replacing the image stops the player first; so does the end of the wave.
    const int stops = player->stops;
    // The wave already holds an image, so this load must ask for one stop. The count before it is
    // remembered because earlier calls may have added stops of their own.
    Load(WaveImage(1, 8, 8000, 10));
    EXPECT_EQ(player->stops, stops + 1);
    {
        // Only one more stop may be added by this block. Assigning to `other` while it is still
        // empty must not ask for one, or its end would bring the total to three.
        TXKTWave other{player};
        other.Assign(&wave);
    }
    EXPECT_EQ(player->stops, stops + 2);
}

// Copies the bytes instead of casting the pointer, since fields such as the one at offset 2 are
// not aligned for a 32-bit read. The value comes in the machine's byte order, which on Windows
// matches the file's. The caller must leave four bytes from `at` on.
std::uint32_t IntegerAt(const Bytes& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// A bitmap with a different colour in every pixel.
std::unique_ptr<TBitmap> Picture(int width, int height, TPixelFormat format)
{
    auto bitmap = std::make_unique<TBitmap>(width, height, format);
    // RGB keeps the low byte of each part, so the red of column 7, 290, becomes 34. Steps of 40
    // come back to the same red only after 32 columns and steps of 60 to the same green only after
    // 64 rows; larger pictures would repeat colours.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Canvas().SetPixel(x, y, RGB(40 * x + 10, 60 * y + 20, (x + y) % 2 ? 200 : 30));
    return bitmap;
}

// Sizes are checked first, so the loops cannot read outside the second bitmap. A mismatch ends
// only this helper, and the calling test goes on. The coordinates in the message name the pixel
// that differs.
void ExpectSamePixels(TBitmap& a, TBitmap& b)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            EXPECT_EQ(a.PixelColor(x, y), b.PixelColor(x, y)) << x << ", " << y;
}

TEST(ControlsBitmapStreams, DibWriterLayout)
{
    // The offset is 14 bytes of file header, 40 of info header and 4 for each palette entry: 54 +
    // 256 * 4 = 1078. Rows are padded to four bytes, so three pixels take 12 bytes at 24 bits (9
    // used) and 4 bytes at 8, 4 or 1 bit. Asking for 0 colours gives 24 bits even from a 32-bit
    // bitmap, and a one-bit bitmap stays at one bit when 256 are asked for.
    const struct {
        TPixelFormat format;
        int colors, bits;
        std::uint32_t offset, size;
    } cases[] = {
        {TPixelFormat::pf24bit, 0, 24, 54, 54 + 2 * 12},
        {TPixelFormat::pf32bit, 0, 24, 54, 54 + 2 * 12},
        {TPixelFormat::pf24bit, 256, 8, 54 + 1024, 54 + 1024 + 2 * 4},
        {TPixelFormat::pf24bit, 16, 4, 54 + 64, 54 + 64 + 2 * 4},
        {TPixelFormat::pf24bit, 2, 1, 54 + 8, 54 + 8 + 2 * 4},
        {TPixelFormat::pf1bit, 256, 1, 54 + 8, 54 + 8 + 2 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "colours " << c.colors << ", bits " << c.bits);
        auto bitmap = Picture(3, 2, c.format);
        TMemoryStream stream;
        // Two bytes ahead of the image show that the writer starts at the current position and yet
        // counts the header's offsets from the image's own start: the pixel offset must be 54
        // here, not 56.
        stream.WriteBuffer("xx", 2);
        stream.SetPosition(2);
        XKTBmpSaveDIBStream(stream, *bitmap, c.colors);
        // The writer leaves the stream at its very beginning, in front of the two extra bytes, and
        // not at the start of the image. Code that appends more has to move the position itself.
        EXPECT_EQ(stream.Position(), 0);
        const Bytes all = Contents(stream);
        const Bytes image(all.begin() + 2, all.end());
        ASSERT_EQ(image.size(), c.size);
        EXPECT_EQ(image[0], 'B');
        EXPECT_EQ(image[1], 'M');
        EXPECT_EQ(IntegerAt(image, 2), c.size);
        EXPECT_EQ(IntegerAt(image, 6), 0u);
        EXPECT_EQ(IntegerAt(image, 10), c.offset);
        EXPECT_EQ(IntegerAt(image, 14), 40u);
        EXPECT_EQ(IntegerAt(image, 18), 3u);
        // A positive height marks the rows as stored bottom up, which the pixel check at the end
        // of the loop relies on.
        EXPECT_EQ(IntegerAt(image, 22), 2u);
        // Planes and bit count are 16-bit fields, so each is put together from two bytes; the
        // shift binds tighter than the or.
        EXPECT_EQ(image[26] | image[27] << 8, 1);
        EXPECT_EQ(image[28] | image[29] << 8, c.bits);
        EXPECT_EQ(IntegerAt(image, 30), 0u);
        // The stored image size covers the padded rows alone, without headers or palette: 24 bytes
        // for the 24-bit cases and 8 for the others.
        EXPECT_EQ(IntegerAt(image, 34), c.size - c.offset);
        EXPECT_EQ(IntegerAt(image, 46), 0u);
        // The first stored pixel is x = 0, y = 1. Picture gives it red 10, green 60 + 20 = 80 and,
        // as x + y is odd, blue 200.
        if (c.bits == 24) {
            // The bottom row first, blue, green, red.
            EXPECT_EQ((Bytes{image.begin() + 54, image.begin() + 57}), (Bytes{200, 80, 10}));
        }
    }
}

TEST(ControlsBitmapStreams, RoundTripsAndLengths)
{
    auto bitmap = Picture(5, 3, TPixelFormat::pf24bit);
    for (const bool compressed : {false, true}) {
        // Both colour arguments have to bring a 24-bit picture back without loss, although only 0
        // has its stored length checked.
        for (const int colors : {-1, 0}) {
            SCOPED_TRACE(::testing::Message()
                         << (compressed ? "compressed" : "plain") << ", colours " << colors);
            TMemoryStream stream;
            stWriteBitmap(stream, *bitmap, compressed, colors);
            // Read back after the bitmap, this number shows that stReadBitmap stops exactly at the
            // end of its own data in both forms.
            stWriteInteger(stream, 77);
            const Bytes bytes = Contents(stream);
            // The plain form starts with the length of the image that follows. Five pixels need 15
            // bytes, padded to 16, so three rows and the 54 header bytes give 102.
            if (!compressed && colors == 0) {
                EXPECT_EQ(IntegerAt(bytes, 0), 54u + 3 * 16);
            }
            stream.SetPosition(0);
            // Starts out empty, so its size as well as its pixels must come from the stream.
            TBitmap loaded;
            stReadBitmap(stream, loaded, compressed);
            EXPECT_EQ(stReadInteger(stream), 77);
            ExpectSamePixels(*bitmap, loaded);
        }
    }

    // The monochrome rule holds only for the DIB writer's own callers.
    auto mono = Picture(8, 1, TPixelFormat::pf1bit);
    TMemoryStream plain;
    stWriteBitmap(plain, *mono, false, 256);
    // Skips the four length bytes to reach the bit count at offset 28 of the image. The plain form
    // gives the one-bit picture the 8 bits that 256 colours ask for.
    EXPECT_EQ(Contents(plain)[4 + 28], 8);
    TMemoryStream packed;
    stWriteBitmap(packed, *mono, true, 256);
    packed.SetPosition(0);
    TMemoryStream expanded;
    // The bit count can be read only after unpacking. The unpacked data begins with the image
    // itself, so no four bytes are skipped, and the picture has stayed at one bit.
    LoadCompressedStream(packed, expanded);
    EXPECT_EQ(Contents(expanded)[28], 1);
}

TEST(ControlsBitmapStreams, RefusesWhatItCannotWriteOrRead)
{
    TBitmap empty;
    TMemoryStream stream;
    EXPECT_THROW(XKTBmpSaveDIBStream(stream, empty, 0), EInvalidGraphicOperation);
    EXPECT_THROW(stWriteBitmap(stream, empty, false, 0), EInvalidGraphicOperation);
    auto bitmap = Picture(2, 2, TPixelFormat::pf24bit);
    // Other than 0, 2, 16 and 256, which the layout test writes, a count of 64 is refused.
    EXPECT_THROW(XKTBmpSaveDIBStream(stream, *bitmap, 64), EInvalidGraphicOperation);
    // The three refused calls must not have left a partly written image or a length behind.
    EXPECT_EQ(stream.Size(), 0);

    // The length reads as 0x40000000, one gibibyte, with two bytes behind it. The read has to
    // fail, and the target bitmap must keep its width of 2.
    Fill(stream, {0x00, 0x00, 0x00, 0x40, 'B', 'M'});
    EXPECT_THROW(stReadBitmap(stream, *bitmap, false), EReadError);
    EXPECT_EQ(bitmap->Width(), 2);
}

} // namespace

// Placed controls through stored forms: written by the form writer, read by
// class name into an empty form.
namespace {

// Source and copy forms start from the same caption and size, so a difference between their
// written bytes comes from what a test placed or read.
FormParams StreamsFormParams()
{
    FormParams params;
    params.className = L"TControlsStreamsTestForm";
    params.caption = "Streams";
    params.width = 400;
    params.height = 300;
    return params;
}

std::string NameOf(const TPersistent* object)
{
    // A null pointer and an object that is no component both give an empty name, so two unset
    // references compare as equal.
    const auto* component = dynamic_cast<const TComponent*>(object);
    return component ? component->Name() : std::string();
}

// Every published value of `a` equals that of `b`; sub-objects compared
// the same way, references by the name of what they refer to.
void ExpectSameProperties(const TPersistent& a, const TPersistent& b, const std::string& path)
{
    // The property table is taken from `a` and then applied to `b` as well, so the classes must
    // agree before anything is fetched.
    ASSERT_EQ(a.ClassName(), b.ClassName()) << path;
    const TPropertyTable table = GetPropList(a.ClassType());
    for (const TPropInfo& info : table.Properties()) {
        const TPropValue va = info.Get(a);
        const TPropValue vb = info.Get(b);
        // An object property with a setter is taken as a reference and compared by name, because
        // each form has its own objects and the pointers never match. One without a setter is
        // taken as a part of its owner and compared property by property; the path then grows, for
        // example to "Bevel.", so that a message names the full property.
        if (info.Kind == TTypeKind::tkClass) {
            auto* sa = std::get<TPersistent*>(va);
            auto* sb = std::get<TPersistent*>(vb);
            if (info.Set)
                EXPECT_EQ(NameOf(sa), NameOf(sb)) << path << info.Name;
            else if (sa && sb)
                ExpectSameProperties(*sa, *sb, path + info.Name + ".");
            continue;
        }
        EXPECT_TRUE(va == vb) << path << info.Name;
    }
}

// Gives each test a registry of its own, filled in the constructor once both members exist. Forms
// are locals of the tests, so they are gone before the registry is.
class PlacedForms : public ::testing::Test {
protected:
    PlacedForms() { XKTRegisterClasses(classes); }

    // Fills a form that already exists. The reader looks up the stored class names in the
    // fixture's registry, and its exceptions reach the caller, which the test with an unknown
    // class uses.
    void Read(const std::string& bytes, TForm& form)
    {
        TMemoryStream stream;
        stream.WriteBuffer(bytes);
        stream.SetPosition(0);
        TReader(stream, &classes).ReadRoot(form);
    }

    // Declared before the registry, so it is built first and destroyed last.
    TXKTControlSet set;
    TClassRegistry classes;
};

// Sets many properties away from their defaults, since one that kept its default would look right
// in the copy even if it had never been stored. The expected values are read from the source
// objects after all setters have run, so a setter that adjusts another property does not upset the
// comparison.
TEST_F(PlacedForms, EveryPlacedControlReadsBackByClassIntoAnEqualObject)
{
    TForm form{nullptr, "Source", StreamsFormParams()};
    auto& menu = TComponent::Create<TPopupMenu>(form, "Menu");

    auto& panel = TComponent::Create<TXKTSimplePanel>(form, &form, "Panel");
    panel.SetBounds(5, 6, 200, 120);
    panel.About = "about the panel";
    panel.SetColor(clRed);
    panel.SetLocked(true);
    panel.SetUseDockManager(false);
    panel.SetCtl3D(false);
    panel.Bevel().SetWidthOuter(3);
    panel.Font().SetName("Arial");
    panel.Font().SetHeight(-15);
    panel.Font().SetStyle({TFontStyle::fsBold, TFontStyle::fsItalic});
    panel.SetShowHint(true);
    // A reference to another component of the form. In the copy it must lead to the copy's own
    // menu, which a direct check below compares by address.
    panel.SetPopupMenu(&menu);

    auto& spin = TComponent::Create<TXKTSpinEdit>(form, &form, "Spin", 220, 10);
    spin.SetMinValue(1);
    spin.SetMaxValue(30);
    spin.SetLineSize(2);
    spin.SetPageSize(5);
    spin.SetEditorEnabled(false);
    spin.SetSuffix(" ch");
    spin.SetInterval(150);
    spin.SetAutoSelect(false);
    spin.SetReadOnly(true);
    // The limits were set before, so 7 falls inside 1 to 30. With the suffix set above the editor
    // must show "7 ch", which is checked on the copy.
    spin.SetValue(7);
    spin.SetAlignment(TAlignment::taRightJustify);

    // The form is the owner and the panel the parent. The copy must restore both: it finds the
    // control by name through the form and then compares the parent's name.
    auto& progress = TComponent::Create<TXKTProgress>(form, &panel, "Progress");
    progress.SetBounds(10, 10, 120, 16);
    progress.SetMaxValue(5000);
    progress.SetMinValue(10);
    progress.SetUserValue(2000);
    progress.SetStyle(TXKTProgressStyle::pgBar);
    progress.SetDelta(5);
    progress.SetBarColor(clGreen);
    progress.SetBar3D(TXKTBorderStyle::lsRaised);
    progress.SetDirection(TXKTMeterDirection::mdVerticalReverse);
    progress.SetTextOptions(TXKTMeterTextOptions::toPercent);
    progress.SetAlignment(TAlignment::taRightJustify);
    progress.SetUseFontColor(true);
    progress.SetStep(20);
    progress.SetCtlXP(true);
    progress.SmallBar().SetBarCount(5);
    progress.About = "meter";

    auto& label = TComponent::Create<TXKTSimpleLabel>(form, &panel, "Link");
    label.SetBounds(10, 40, 90, 20);
    label.SetCaption("Visit &us");
    label.SetAutoSize(false);
    label.SetAlignment(TXKTAlignment::agCenter);
    label.SetMultiLine(true);
    label.SetShowAccelChar(false);
    label.SetTransparent(false);
    label.SetTwinkleColor(clRed);
    label.SetTwinkleVisible(350);
    label.SetTwinkleInVisible(150);
    label.SetJump("http://example.invalid/");
    label.SetActiveColor(clMaroon);
    label.SetInActiveColor(clNavy);
    label.SetJumpUnderLine(false);
    label.SetJumpMode(TXKTJumpModes::jmCustom);
    label.SetOptions(TXKTLabelOptions{TXKTLabelOption::loEndEllipsis});
    label.SetFocusControl(&spin);
    label.SetHint("a link");

    auto& button = TComponent::Create<TXKTSpeedButton>(form, &form, "Go");
    button.SetBounds(220, 50, 60, 24);
    button.SetCaption("&Go");
    button.SetStyle(TXKTUserButtonStyle::ubsFlat);
    button.SetGroupIndex(2);
    button.SetAllowAllUp(true);
    button.SetPressed(true);
    button.SetMultiLine(true);
    button.SetDropDownMenu(&menu);
    button.SetDropDownCombo(true);
    button.SetDropDownComboWidth(20);
    button.SetDropDownIndent(4);
    button.SetDropDownRight(true);
    button.SetEnterColor(clRed);
    button.SetEnterColorChange(true);
    button.HideHint = false;
    button.SetRepeatedClick(true);
    button.SetRepeatingInterval(50);
    button.SetRepeatingDelay(300);
    button.SetUseCaption(false);
    button.SetNumGlyphs(2);
    button.SetShowHint(true);
    auto glyph = Picture(16, 8, TPixelFormat::pf24bit);
    button.SetGlyph(glyph.get());

    auto& memo = TComponent::Create<TXKTMemo>(form, &form, "Notes");
    memo.SetBounds(10, 140, 180, 90);
    // Line breaks and a leading tab are included because they have to pass through the stored text
    // unchanged.
    memo.SetText("one\r\ntwo\r\n\tthree");
    memo.SetWordWrap(false);
    memo.SetWantTabs(true);
    memo.SetWantReturns(false);
    memo.SetTabChars(4);
    memo.SetLined(true);
    memo.SetScrollBars(TXKTScrollKind::skVertical);
    memo.SetBoolean(0, false);
    memo.SetReadOnly(true);
    memo.HighlightBack = clRed;
    memo.SetFlat(true);
    memo.SetColor(clYellow);
    memo.Font3D().SetStyle(TXKTThreeDStyle::tdRaised);
    memo.SetTag(42);
    TPen dotted;
    dotted.SetStyle(TPenStyle::psDot);
    dotted.SetColor(clGray);
    memo.SetLineStyle(dotted);
    memo.Margin().SetWidth(12);
    memo.Margin().SetAlignment(TXKTMarginAlignment::maRight);
    memo.Caret().SetStyle(TXKTCaretStyle::csBlock);
    memo.Caret().SetWidth(4);

    const std::string bytes = Written(form);

    // Has the source's name as well as its parameters, so that the bytes written from it at the
    // end can equal the first ones.
    TForm copy{nullptr, "Source", StreamsFormParams()};
    TComponent::Create<TPopupMenu>(copy, "Menu"); // not a class of the set: held by the form
    Read(bytes, copy);
    // The casts give the list one common pointer type, without which its element type could not be
    // deduced. The menu is missing because the test places it by hand.
    for (const TComponent* original : {static_cast<TComponent*>(&panel), static_cast<TComponent*>(&spin),
                                       static_cast<TComponent*>(&progress), static_cast<TComponent*>(&label),
                                       static_cast<TComponent*>(&button), static_cast<TComponent*>(&memo)}) {
        SCOPED_TRACE(original->Name());
        const TComponent* read = copy.FindComponent(original->Name());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(NameOf(read->ParentComponent()), NameOf(original->ParentComponent()));
        ExpectSameProperties(*original, *read, "");
    }
    // Direct reads, so that a property left out of a table shows too.
    EXPECT_TRUE(copy.Find<TXKTSimplePanel>("Panel")->Locked());
    EXPECT_EQ(copy.Find<TXKTSimplePanel>("Panel")->Bevel().WidthOuter(), 3);
    EXPECT_EQ(copy.Find<TXKTSimplePanel>("Panel")->Font().Name(), "Arial");
    // Compared by address with the copy's own component, so a reference that still led to the
    // source form would fail.
    EXPECT_EQ(copy.Find<TXKTSimplePanel>("Panel")->PopupMenu(), copy.FindComponent("Menu"));
    EXPECT_EQ(copy.Find<TXKTProgress>("Progress")->Style(), TXKTProgressStyle::pgBar);
    EXPECT_EQ(copy.Find<TXKTProgress>("Progress")->SmallBar().BarCount(), 5);
    EXPECT_EQ(copy.Find<TXKTProgress>("Progress")->UserValue(), 2000);
    EXPECT_TRUE(copy.Find<TXKTSimpleLabel>("Link")->Options().Contains(TXKTLabelOption::loEndEllipsis));
    EXPECT_EQ(copy.Find<TXKTSimpleLabel>("Link")->JumpMode(), TXKTJumpModes::jmCustom);
    EXPECT_EQ(copy.Find<TXKTSpeedButton>("Go")->Style(), TXKTUserButtonStyle::ubsFlat);
    EXPECT_TRUE(copy.Find<TXKTSpeedButton>("Go")->Pressed());
    EXPECT_FALSE(copy.Find<TXKTSpeedButton>("Go")->HideHint);
    EXPECT_FALSE(copy.Find<TXKTSpinEdit>("Spin")->EditorEnabled());
    EXPECT_EQ(copy.Find<TXKTSpinEdit>("Spin")->MaxValue(), 30);
    EXPECT_EQ(copy.Find<TXKTSpinEdit>("Spin")->Alignment(), TAlignment::taRightJustify);
    EXPECT_FALSE(copy.Find<TXKTMemo>("Notes")->WordWrap());
    EXPECT_EQ(copy.Find<TXKTMemo>("Notes")->Margin().Width(), 12);
    EXPECT_EQ(copy.Find<TXKTMemo>("Notes")->LineStyle().Style(), TPenStyle::psDot);
    // A few values beyond the tables: what the setters made of them.
    auto* readLabel = copy.Find<TXKTSimpleLabel>("Link");
    ASSERT_NE(readLabel, nullptr);
    EXPECT_EQ(readLabel->Parent(), copy.FindComponent("Panel"));
    EXPECT_EQ(readLabel->FocusControl(), copy.FindComponent("Spin"));
    // The text is not taken from a stored text: it must follow from the value 7 and the suffix
    // that were read.
    EXPECT_EQ(copy.Find<TXKTSpinEdit>("Spin")->Text(), "7 ch");
    EXPECT_EQ(copy.Find<TXKTProgress>("Progress")->Position(), progress.Position());
    EXPECT_TRUE(copy.Find<TXKTSpeedButton>("Go")->ComboPartActive());
    // Pixels need a check of their own, since ExpectSameProperties looks at the names or nested
    // properties of object values and never at a picture's contents.
    ExpectSamePixels(button.Glyph(), copy.Find<TXKTSpeedButton>("Go")->Glyph());
    EXPECT_EQ(copy.Find<TXKTMemo>("Notes")->GetText(), "one\r\ntwo\r\n\tthree");
    // And written again, the same form.
    EXPECT_EQ(Written(copy), bytes);
}

TEST_F(PlacedForms, FreshControlsStoreNothingButWhereTheyAre)
{
    TForm form{nullptr, "Fresh", StreamsFormParams()};
    const std::vector<TComponent*> fresh{
        &TComponent::Create<TXKTSimplePanel>(form, &form, "Panel"),
        &TComponent::Create<TXKTProgress>(form, &form, "Progress"),
        &TComponent::Create<TXKTSimpleLabel>(form, &form, "Label"),
        &TComponent::Create<TXKTSpeedButton>(form, &form, "Button"),
        &TComponent::Create<TXKTSpinEdit>(form, &form, "Spin", 0, 0),
        &TComponent::Create<TXKTMemo>(form, &form, "Memo"),
    };
    // Bounds, the tab place, the colour and the parent switches have no
    // default (the font is stored with the colour); every other property of
    // a new control holds its declared default, texts are empty.
    const std::vector<std::string> always{"Left",        "Top",         "Width",      "Height",
                                          "Color",       "ParentColor", "ParentFont", "ParentShowHint",
                                          "ParentCtl3D", "TabOrder"};
    // Object properties are passed over, so nested parts are not covered here. Texts are tested
    // for being empty, and other values for being left out of the stored form.
    for (TComponent* control : fresh) {
        const TPropertyTable table = GetPropList(control->ClassType());
        for (const TPropInfo& info : table.Properties()) {
            if (info.Kind == TTypeKind::tkClass ||
                std::find(always.begin(), always.end(), info.Name) != always.end())
                continue;
            if (info.Kind == TTypeKind::tkString)
                EXPECT_EQ(std::get<std::string>(info.Get(*control)), "")
                    << control->Name() << "." << info.Name;
            else
                EXPECT_FALSE(IsStoredProp(*control, info)) << control->Name() << "." << info.Name;
        }
    }
}

// The byte form of a name, and of a stored string.
std::string N(const std::string& name)
{
    // One length byte and then the characters, so N("Link") is 04 followed by the four letters. A
    // single byte limits names to 255 characters.
    return std::string(1, static_cast<char>(name.size())) + name;
}

std::string S(const std::string& text)
{
    // The type byte 07 comes first, then a 32-bit length in the machine's byte order, then the
    // text: "ab" becomes 07 02 00 00 00 61 62.
    const auto size = static_cast<std::uint32_t>(text.size());
    return "\x07" + std::string(reinterpret_cast<const char*>(&size), 4) + text;
}

TEST_F(PlacedForms, LabelOfAnOlderFormWithUseAsJumpLoadsAsAnInternetLink)
{
    // A stored form of a label that holds the legacy flag (and no jump mode).
    const std::string kEnd(1, '\0');
    // After the signature come the class name behind "#", the component's name and "@", then pairs
    // of property name and value, closed by zero bytes. A one-character string holds the zero
    // because a literal "\0" added as text would count as empty. The byte 0A behind UseAsJump is
    // true.
    const std::string stored = "SVF1" + kEnd + N("#TXKTSimpleLabel") + N("Link") + N("@") + N("Caption") +
                               S("www.example.invalid") + N("UseAsJump") + "\x0A" + kEnd + kEnd + kEnd;
    TForm form{nullptr, "Older", StreamsFormParams()};
    Read(stored, form);
    auto* label = form.Find<TXKTSimpleLabel>("Link");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Parent(), &form);
    EXPECT_TRUE(label->UseAsJump());
    EXPECT_EQ(label->JumpMode(), TXKTJumpModes::jmInternet);
    EXPECT_EQ(label->Caption(), "www.example.invalid");
    // Never written back.
    EXPECT_EQ(Written(*label).find("UseAsJump"), std::string::npos);

    // False keeps the label as it was.
    std::string off = stored;
    // "UseAsJump" has nine letters, so the byte nine places after its start is the value. Changing
    // 0A to 09 turns true into false and leaves the rest of the form as it was.
    off[off.find("UseAsJump") + 9] = '\x09';
    TForm other{nullptr, "Older", StreamsFormParams()};
    Read(off, other);
    EXPECT_FALSE(other.Find<TXKTSimpleLabel>("Link")->UseAsJump());
    EXPECT_EQ(other.Find<TXKTSimpleLabel>("Link")->JumpMode(), TXKTJumpModes::jmNone);
}

TEST_F(PlacedForms, StatusBarContainerPanelAndItsControlsComeBackByClass)
{
    TForm form{nullptr, "Source", StreamsFormParams()};
    auto& bar = TComponent::Create<TXKTStatusBar>(form, &form, "Status");
    bar.Panels().Add().SetText("first");
    TXKTStatusPanel& item = bar.Panels().Add();
    // The container asked for two lines below belongs to this style; the first panel shows only
    // text.
    item.SetStyle(TXKTStatusPanelStyle::spPanel);
    item.SetSize(120);
    TXKTStatusCustomPanel* container = item.CustomPanel();
    ASSERT_NE(container, nullptr);
    container->SetColor(clAqua);
    // Owned by the form but placed on the container, so the copy's form can find the label by name
    // while its parent must be the restored container.
    auto& onPanel = TComponent::Create<TXKTSimpleLabel>(form, container, "OnPanel");
    onPanel.SetCaption("inside");
    auto& progress = TComponent::Create<TXKTProgress>(form, container, "Busy");
    progress.SetPosition(60);
    const std::string bytes = Written(form);

    TForm copy{nullptr, "Source", StreamsFormParams()};
    Read(bytes, copy);
    auto* bar2 = copy.Find<TXKTStatusBar>("Status");
    ASSERT_NE(bar2, nullptr);
    ASSERT_EQ(bar2->Panels().Count(), 2);
    // Indexing is allowed here because the count of 2 was asserted just before.
    TXKTStatusCustomPanel* container2 = bar2->Panels().Items(1).CustomPanel();
    ASSERT_NE(container2, nullptr);
    // The container is made by its bar and not by the test, so the name it was given is taken from
    // the source instead of being written out.
    EXPECT_EQ(container2->Name(), container->Name());
    EXPECT_EQ(container2->Parent(), bar2);
    EXPECT_EQ(container2->Color(), clAqua);
    auto* label2 = copy.Find<TXKTSimpleLabel>("OnPanel");
    auto* progress2 = copy.Find<TXKTProgress>("Busy");
    ASSERT_TRUE(label2 && progress2);
    EXPECT_EQ(label2->Parent(), container2);
    EXPECT_EQ(label2->Caption(), "inside");
    EXPECT_EQ(progress2->Parent(), container2);
    EXPECT_EQ(progress2->Position(), 60);
    EXPECT_EQ(Written(copy), bytes);
}

TEST_F(PlacedForms, TabOrderComesBackWhateverOrderTheControlsAreStoredIn)
{
    TForm form{nullptr, "Source", StreamsFormParams()};
    // Placed (and so stored) in one order and tabbed in the reverse one: each
    // stored place but the last names one that is not there yet when it is read.
    auto& panel = TComponent::Create<TXKTSimplePanel>(form, &form, "Panel");
    auto& memo = TComponent::Create<TXKTMemo>(form, &form, "Memo");
    memo.SetBounds(10, 60, 180, 60);
    auto& ok = TComponent::Create<TXKTCustomButton>(form, &form, "OK", "OK", 10, 200);
    auto& cancel = TComponent::Create<TXKTCustomButton>(form, &form, "Cancel", "Cancel", 100, 200);
    // Each call moves one control and shifts the rest. From Panel, Memo, OK, Cancel the steps give
    // Cancel, Panel, Memo, OK, then Cancel, OK, Panel, Memo, then Cancel, OK, Memo, Panel. The
    // panel ends at 3 without having been set.
    cancel.SetTabOrder(0);
    ok.SetTabOrder(1);
    memo.SetTabOrder(2);
    EXPECT_EQ(panel.TabOrder(), 3);
    const std::vector<std::string> order{"Cancel", "OK", "Memo", "Panel"};
    const std::string bytes = Written(form);

    TForm copy{nullptr, "Source", StreamsFormParams()};
    Read(bytes, copy);
    std::vector<std::string> names;
    for (const TWinControl* control : copy.TabList())
        names.push_back(control->Name());
    EXPECT_EQ(names, order);
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(copy.Find<TWinControl>(order[i])->TabOrder(), static_cast<int>(i)) << order[i];
    // Tab walks it (the panel holds no tab stop).
    ShowWindow(copy.Handle(), SW_SHOWNOACTIVATE);
    // A window can take the focus only while it is shown, so the form is made visible first,
    // without being activated.
    SetFocus(copy.Find<TWinControl>("Cancel")->Handle());
    std::vector<std::string> walked;
    for (int i = 0; i < 3; ++i) {
        // Three steps from Cancel go to OK, to Memo and, passing over the panel, round to Cancel
        // again.
        copy.DialogKey(VK_TAB, false);
        const TWinControl* focused = TWinControl::FromWindow(GetFocus());
        walked.push_back(focused ? focused->Name() : "?");
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"OK", "Memo", "Cancel"}));
    EXPECT_EQ(Written(copy), bytes);

    // A form stored without tab places keeps the order its controls are placed in.
    const std::string kEnd(1, '\0');
    // B is stored before A so that stored order and alphabetical order differ; the expected tab
    // list follows the stored one.
    const std::string older = "SVF1" + kEnd + N("#TXKTMemo") + N("B") + N("@") + kEnd + kEnd +
                              N("#TXKTMemo") + N("A") + N("@") + kEnd + kEnd + kEnd;
    TForm old{nullptr, "Older", StreamsFormParams()};
    Read(older, old);
    EXPECT_EQ(old.TabList(),
              (std::vector<TWinControl*>{old.Find<TWinControl>("B"), old.Find<TWinControl>("A")}));
}

// The push button stores its glyph where it does not take it from an image
// list: a picture of its own, or a built-in kind's beside a list.
TEST_F(PlacedForms, PushButtonStoresAGlyphNotTakenFromItsImageList)
{
    // `stored` says whether the glyph's bytes are expected in the written form; the other fields
    // choose how the button gets its picture.
    struct Case {
        const char* name;
        bool list;
        TXKTGlyphKind kind;
        bool stored;
    } cases[] = {
        {"its own picture", false, TXKTGlyphKind::gkCustom, true},
        {"the list's picture", true, TXKTGlyphKind::gkCustom, false},
        {"a built-in kind beside a list", true, TXKTGlyphKind::gkEllipsis, true},
    };
    auto own = Picture(12, 6, TPixelFormat::pf24bit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form{nullptr, "Source", StreamsFormParams()};
        auto& images = TComponent::Create<TXKTImageList>(form, "Images");
        TXKTImageListItem& strip = images.Strip(images.Add());
        strip.SetWidth(8);
        strip.SetHeight(8);
        auto picture = Picture(8, 8, TPixelFormat::pf24bit);
        strip.Add(picture.get(), nullptr);
        auto& button = TComponent::Create<TXKTCustomButton>(form, &form, "Button", "OK", 10, 10);
        if (c.list)
            button.SetImageList(&images);
        else
            button.SetGlyph(own.get());
        if (c.kind != TXKTGlyphKind::gkCustom) {
            button.SetGlyphKind(c.kind);
            // Its picture comes with the first drawing request.
            DibSurface surface(75, 25);
            // Sent to the button's parent, as Windows does for owner-drawn buttons, with the
            // button's window in the item and a memory surface to draw on. SendMessageW returns
            // only after the message was handled, so the glyph can be checked right away.
            DRAWITEMSTRUCT item{};
            item.CtlType = ODT_BUTTON;
            item.hwndItem = button.Handle();
            item.hDC = surface.Dc();
            SendMessageW(form.Handle(), WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&item));
        }
        ASSERT_FALSE(button.Glyph().Empty());
        const std::string bytes = Written(form);
        // Looks for the name with its length byte in front and the type byte 0B behind. Names that
        // merely contain the word, such as GlyphKind, have another length byte and do not match.
        EXPECT_EQ(bytes.find(N("Glyph") + "\x0B") != std::string::npos, c.stored);

        TForm copy{nullptr, "Source", StreamsFormParams()};
        Read(bytes, copy);
        auto* read = copy.Find<TXKTCustomButton>("Button");
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->ImageList() != nullptr, c.list);
        // In the case with the list's picture no glyph was stored, so equal pixels show that the
        // copy took it anew from the image list read with the form. A built-in kind is left out,
        // because the copy has had no drawing request.
        if (c.kind == TXKTGlyphKind::gkCustom)
            ExpectSamePixels(button.Glyph(), read->Glyph());
    }
}

TEST_F(PlacedForms, ListsAndTheirEntriesComeBackByClass)
{
    TForm form{nullptr, "Source", StreamsFormParams()};
    auto& waves = TComponent::Create<TXKTWaveList>(form, "Sounds");
    waves.SetDefaultCompressed(true);
    // This entry gets a description but no sound, to see that an empty wave inside a list comes
    // back empty and does not disturb the entry after it.
    waves.GetArrayItem(waves.Add()).SetDescription("silence");
    TMemoryStream image;
    const Bytes wave = WaveImage(1, 16, 8000, 64);
    image.WriteBuffer(wave.data(), wave.size());
    // The wave is loaded from the current position, which stands at the end after the write above.
    image.SetPosition(0);
    auto& beep = waves.GetArrayItem(waves.Add());
    beep.SetDescription("beep");
    beep.SetIdent(7);
    beep.Wave().LoadFromStream(image);
    auto& bitmaps = TComponent::Create<TXKTBitmapList>(form, "Pictures");
    auto picture = Picture(5, 3, TPixelFormat::pf24bit);
    auto& entry = bitmaps.GetArrayItem(bitmaps.Add());
    entry.Bitmap().Assign(*picture);
    entry.SetDescription("logo");
    auto& blobs = TComponent::Create<TXKTGenericList>(form, "Blobs");
    blobs.Add();
    const std::string bytes = Written(form);

    TForm copy{nullptr, "Source", StreamsFormParams()};
    Read(bytes, copy);
    auto* waves2 = copy.Find<TXKTWaveList>("Sounds");
    auto* bitmaps2 = copy.Find<TXKTBitmapList>("Pictures");
    auto* blobs2 = copy.Find<TXKTGenericList>("Blobs");
    ASSERT_TRUE(waves2 && bitmaps2 && blobs2);
    EXPECT_TRUE(waves2->DefaultCompressed());
    ASSERT_EQ(waves2->GetCount(), 2);
    // The entries are created by class name while the list is read, so both their class and their
    // owner have to be checked on the copy.
    EXPECT_EQ(waves2->GetItem(1).ClassName(), "TXKTWaveListItem");
    EXPECT_EQ(waves2->GetItem(1).Owner(), waves2);
    EXPECT_TRUE(waves2->GetArrayItem(0).GetEmpty());
    EXPECT_EQ(waves2->GetArrayItem(1).Ident(), 7);
    EXPECT_EQ(waves2->GetArrayItem(1).Wave().GetSize(), static_cast<std::int64_t>(wave.size()));
    ASSERT_EQ(bitmaps2->GetCount(), 1);
    EXPECT_EQ(bitmaps2->GetItem(0).ClassName(), "TXKTBitmapListItem");
    EXPECT_EQ(bitmaps2->GetArrayItem(0).Description(), "logo");
    ExpectSamePixels(bitmaps2->GetArrayItem(0).Bitmap(), *picture);
    ASSERT_EQ(blobs2->GetCount(), 1);
    EXPECT_EQ(blobs2->GetItem(0).ClassName(), "TXKTGenericListItem");
    EXPECT_EQ(Written(copy), bytes);
}

// A published property of a registered class, by path ("Name", "Sub.Name",
// "Collection[1].Name"), and a value a new object does not have.
struct PublishedValue {
    // The path leads through parts and collection entries to one property. The value must have the
    // exact type the table uses, std::int64_t for numbers, switches and colours, because variants
    // holding different types are never equal.
    std::string path;
    TPropValue value;
};

// The properties a placed control shares with the others, checked on every
// class whose table must publish them.
enum Common : unsigned {
    kBounds = 1u << 0,   // Left, Top, Width, Height
    kFont = 1u << 1,     // Font
    kTabOrder = 1u << 2, // its place among the windowed controls of its parent
    kShowHint = 1u << 3, // ShowHint
    // Includes the bit of kShowHint, giving 16 + 8 = 24. Testing it with a plain "and" would also
    // succeed for kShowHint alone, so the whole mask has to be compared, as WithCommon does.
    kParentShowHint = 1u << 4 | kShowHint,
    kPlaced = kBounds | kFont,
};

// Every class the set registers, with the values its table is checked with
// (its own, then the common ones it has); a class without values publishes nothing.
// Unstored values are published but never written: the copy keeps what a new
// object has.
struct PublishedRow {
    // A class may have more than one row, for values that cannot be set together.
    std::string className;
    std::vector<PublishedValue> values;
    unsigned common = 0;
    std::vector<PublishedValue> unstored{};
};

// The row's values, followed by the common ones: after the class's own, so
// that a label no longer sizes itself when its bounds are set.
std::vector<PublishedValue> WithCommon(const PublishedRow& row)
{
    using V = std::int64_t;
    // A copy, because the rows are shared and constant. The order of what is added matters, as the
    // values are later set one after another.
    std::vector<PublishedValue> values = row.values;
    const auto add = [&](std::initializer_list<PublishedValue> more) {
        values.insert(values.end(), more.begin(), more.end());
    };
    if (row.common & kBounds)
        add({{"Left", V{11}}, {"Top", V{13}}, {"Width", V{57}}, {"Height", V{23}}});
    if (row.common & kFont)
        add({{"Font.Name", std::string("Courier New")}});
    // Placed after a sibling: the first place is new to it.
    if (row.common & kTabOrder)
        add({{"TabOrder", V{0}}});
    // Set in this order, each is new: ParentShowHint off keeps the parent's
    // (no) hint, then ShowHint goes on.
    if ((row.common & kParentShowHint) == kParentShowHint)
        add({{"ParentShowHint", V{0}}});
    if (row.common & kShowHint)
        add({{"ShowHint", V{1}}});
    return values;
}

// Makes a value readable in failure messages; texts are quoted so that an empty one can be seen,
// and objects appear by name.
std::string Shown(const TPropValue& value)
{
    std::ostringstream text;
    if (const auto* number = std::get_if<std::int64_t>(&value))
        text << *number;
    else if (const auto* real = std::get_if<double>(&value))
        text << *real;
    else if (const auto* string = std::get_if<std::string>(&value))
        text << '"' << *string << '"';
    else
        text << "object " << NameOf(std::get<TPersistent*>(value));
    return text.str();
}

// The object that holds the last property of `path`, collections grown to
// the entries the path names; `leaf` the property's name.
TPersistent& HolderOf(TPersistent& root, const std::string& path, std::string& leaf)
{
    // For "Panels[1].Font.Name" the first round takes Panels, adds entries until there are two and
    // moves to the second; the next round moves to its Font. What is left without a dot, "Name",
    // becomes the leaf.
    TPersistent* object = &root;
    std::string rest = path;
    for (std::size_t dot; (dot = rest.find('.')) != std::string::npos; rest.erase(0, dot + 1)) {
        std::string step = rest.substr(0, dot);
        const std::size_t bracket = step.find('[');
        // Without a bracket the position is npos and substr returns the whole step, so parts and
        // collections share this lookup.
        auto* sub = std::get<TPersistent*>(GetPropValue(*object, step.substr(0, bracket)));
        if (sub == nullptr)
            throw std::runtime_error("no object " + step);
        if (bracket != std::string::npos) {
            auto* collection = dynamic_cast<TCollection*>(sub);
            if (collection == nullptr)
                throw std::runtime_error("not a collection: " + step);
            // std::stoi stops at the closing bracket, so "1]" gives 1.
            const int index = std::stoi(step.substr(bracket + 1));
            // Entries are added on reads too. If a copy lost its entries, the missing ones would
            // appear here with default values and the comparison would fail with a message,
            // instead of an index running past the end.
            while (collection->Count() <= index)
                collection->Add();
            sub = &collection->Items(index);
        }
        object = sub;
    }
    leaf = rest;
    return *object;
}

TPropValue PathValue(TPersistent& root, const std::string& path)
{
    std::string leaf;
    TPersistent& holder = HolderOf(root, path, leaf);
    return GetPropValue(holder, leaf);
}

void SetPathValue(TPersistent& root, const PublishedValue& entry)
{
    std::string leaf;
    TPersistent& holder = HolderOf(root, entry.path, leaf);
    SetPropValue(holder, leaf, entry.value);
}

const std::vector<PublishedRow>& PublishedRows()
{
    using V = std::int64_t;
    // Built once and shared. Values of a row are set from top to bottom, and each must differ from
    // what the object holds at that moment, so an order such as AutoSize before the bounds has to
    // be kept. A class newly added to the set needs a row here, or the comparison of names in the
    // test fails.
    static const std::vector<PublishedRow> rows{
        {"TXKTSimplePanel",
         {{"About", std::string("panel")},
          {"Locked", V{1}},
          {"ParentCtl3D", V{0}},
          {"Ctl3D", V{0}},
          {"TabStop", V{1}},
          {"UseDockManager", V{0}},
          {"Bevel.WidthOuter", V{3}}},
         kPlaced | kTabOrder | kParentShowHint},
        {"TXKTProgress",
         {{"MaxValue", V{500}}, {"Step", V{20}}, {"UseFontColor", V{1}}},
         kPlaced | kShowHint},
        {"TXKTSimpleLabel",
         {{"Caption", std::string("Visit")},
          {"MultiLine", V{1}},
          {"TwinkleColor", V{0xFF}},
          {"AutoSize", V{0}}},
         kPlaced | kShowHint},
        {"TXKTSpeedButton",
         {{"Caption", std::string("Go")},
          {"GroupIndex", V{2}},
          {"DropDownIndent", V{4}},
          {"ButtonLayout.ArrowSize", V{5}}},
         kPlaced | kParentShowHint},
        {"TXKTMemo",
         {{"TabChars", V{4}},
          {"HorizScrollBar.ButtonWidth", V{20}},
          {"HorizScrollBar.BackStyle", V{1}},
          {"VertScrollBar.Ctl3D", V{0}},
          {"VertScrollBar.ParentCtl3D", V{0}},
          {"VertScrollBar.ThumbColor", V{0xFF}},
          {"VertScrollBar.Bevel.WidthOuter", V{2}}},
         kPlaced | kTabOrder | kParentShowHint},
        {"TXKTStatusBar",
         {{"SimpleText", std::string("ready")},
          {"ControlGap", V{5}},
          {"Panels[1].Text", std::string("second")},
          {"Panels[1].Font.Name", std::string("Courier New")},
          {"Align", V{0}},
          {"Color", V{0xFF}}},
         kPlaced | kShowHint},
        // Placed by its bar, which gives it its bounds.
        {"TXKTStatusCustomPanel", {{"Color", V{0xFFFF00}}}},
        {"TXKTCustomLabel",
         {{"Caption", std::string("bevelled")},
          {"Alignment", V{4}},
          {"AutoSize", V{0}},
          {"MultiLine", V{1}},
          {"ShowAccelChar", V{0}},
          {"Transparent", V{0}},
          {"Options", V{2}},
          {"Bevel.WidthOuter", V{2}},
          {"FontFX.PosX", V{3}}},
         kPlaced | kParentShowHint},
        {"TXKTCustomGlyphLabel",
         {{"Caption", std::string("glyph")},
          {"AutoSize", V{0}},
          {"ImageIndex", V{3}},
          {"ListIndex", V{1}},
          {"Transparent", V{0}},
          {"GlyphText.Spacing", V{6}},
          {"Font3D.Style", V{1}},
          {"Bevel.WidthOuter", V{2}}},
         kPlaced | kParentShowHint},
        {"TXKTInformationLabel",
         {{"Info", V{9}},
          {"AutoSize", V{0}},
          {"InsertTabs", V{2}},
          {"DividerValue", V{1024}},
          {"UseStandardCaption", V{0}},
          {"InsertColon", V{0}},
          {"DateTimeFormat", std::string("yyyy")},
          {"NumberFormat", std::string("#,##0")},
          {"Alignment", V{2}},
          {"Font3D.Style", V{1}},
          {"Bevel.WidthInner", V{2}}},
         kPlaced | kParentShowHint},
        {"TXKTCustomMMButton",
         {{"Caption", std::string("mm")},
          {"ButtonFaceStyle", V{3}},
          {"CaptionDown", V{2}},
          {"ForceTransparent", V{0}},
          {"QuickDraw", V{1}},
          {"AllowMouseOver", V{1}},
          {"AllowTransparency", V{0}},
          {"GroupIndex", V{3}},
          {"DropDownRight", V{1}},
          {"Transparent", V{1}},
          {"MultiLine", V{1}}},
         kPlaced | kParentShowHint},
        {"TXKTCustomPanelFill",
         {{"Caption", std::string("fill")},
          {"Alignment", V{0}},
          {"TransparentBorder", V{1}},
          {"FillObject.OffsetX", V{4}},
          {"FontFX.PosY", V{2}},
          {"Bevel.WidthOuter", V{2}}},
         kPlaced | kShowHint},
        {"TXKTScrollBar",
         {{"Max", V{200}},
          {"Min", V{10}},
          {"Position", V{50}},
          {"SmallChange", V{2}},
          {"LargeChange", V{20}},
          {"ThumbLength", V{20}},
          {"BackStyle", V{1}},
          {"ThumbFlat", V{1}},
          {"ThumbColor", V{0xFF}},
          {"ThumbCursor", V{-3}},
          {"Kind", V{0}},
          {"ButtonWidth", V{12}},
          {"AllowMousePos", V{0}},
          {"TabStop", V{0}},
          {"ParentCtl3D", V{0}},
          {"Ctl3D", V{0}},
          {"CtlXP", V{0}},
          {"Flat", V{1}},
          {"ThumbBevel.WidthOuter", V{2}},
          {"Back.OffsetY", V{3}}},
         kBounds | kTabOrder | kParentShowHint},
        {"TXKTCustomButton",
         {{"Caption", std::string("OK")}, {"Cancel", V{1}}, {"ModalResult", V{2}}, {"TabStop", V{0}}},
         kPlaced | kTabOrder | kParentShowHint,
         {{"About", std::string("push")}}},
        {"TXKTCustomScrollBox",
         {{"About", std::string("box")},
          {"Ctl3D", V{0}},
          {"CtlXP", V{0}},
          {"Delta", V{3}},
          {"DeltaRepaint", V{0}},
          {"FullRepaint", V{1}},
          {"Transparent", V{1}},
          {"SaveResources", V{1}},
          {"Bevel.WidthOuter", V{2}}},
         kPlaced | kShowHint},
        // Following its parent's Ctl3D, which the row above clears by setting Ctl3D.
        {"TXKTCustomScrollBox", {{"ParentCtl3D", V{1}}}},
        {"TXKTSpinButton",
         {{"SpinButtons", V{4}}, {"Transparent", V{0}}, {"Hint", std::string("spin")}, {"Color", V{0xFF}}},
         kBounds | kParentShowHint},
        {"TXKTSpinEdit",
         {{"MaxValue", V{30}}, {"Suffix", std::string(" ch")}, {"Interval", V{150}}},
         kPlaced | kShowHint},
        {"TXKTIniCtrl",
         {{"MaxEntries", V{8}}, {"Encoded", V{1}}, {"RegPath", std::string("Software\\Test")}}},
        {"TXKTFormShape",
         {{"ShowFormCaption", V{0}}, {"FormDragable", V{0}}},
         0,
         {{"About", std::string("shape")}}},
        {"TXKTXPThemeManager", {}},
        {"TXKTContainerCtrl", {{"About", std::string("lists")}}},
        {"TXKTTimerPool", {{"MinInterval", V{250}}, {"About", std::string("pool")}}},
        {"TXKTStringList", {{"DefaultCompressed", V{1}}, {"About", std::string("texts")}}},
        {"TXKTStringListItem", {{"Description", std::string("d")}, {"Ident", V{5}}}},
        {"TXKTGenericList", {{"DefaultCompressed", V{1}}}},
        {"TXKTGenericListItem", {}},
        {"TXKTWaveList", {{"DefaultCompressed", V{1}}}},
        {"TXKTWaveListItem", {{"Description", std::string("w")}, {"Ident", V{6}}}},
        {"TXKTImageList", {{"DefaultCompressed", V{1}}, {"DefaultPixelFormat", V{2}}}},
        {"TXKTImageListItem",
         {{"AllocBy", V{8}},
          {"Description", std::string("strip")},
          {"Masked", V{1}},
          {"Height", V{24}},
          {"Width", V{32}}}},
        {"TXKTBitmapList", {{"DefaultCompressed", V{1}}, {"DefaultPixelFormat", V{3}}}},
        {"TXKTBitmapListItem", {{"Description", std::string("logo")}, {"Ident", V{7}}}},
        {"TXKTGraphicList",
         {{"About", std::string("pictures")}, {"Graphics[1].Name", std::string("second")}}},
        {"TXKTImageListConnector", {{"ImageLists[0].Name", std::string("first")}}},
    };
    return rows;
}

TEST_F(PlacedForms, EveryRegisteredClassReadsBackTheValuesOfItsPublishedProperties)
{
    // Sets, so that a class with two rows counts once. Comparing them finds a registered class
    // without a row as well as a row whose class is not registered.
    std::set<std::string> registered, listed;
    for (int i = 0; i < classes.Count(); ++i)
        registered.insert(std::string(classes.ClassAt(i).ClassName()));
    for (const PublishedRow& row : PublishedRows())
        listed.insert(row.className);
    EXPECT_EQ(listed, registered);

    for (const PublishedRow& row : PublishedRows()) {
        SCOPED_TRACE(row.className);
        const TClass* type = classes.Find(row.className);
        ASSERT_NE(type, nullptr);
        // An empty row claims that the class publishes nothing. That is checked against its table,
        // and there is nothing left to write or read.
        if (row.values.empty()) {
            EXPECT_TRUE(GetPropList(*type).Properties().empty());
            continue;
        }
        // A new form for each row lets the object have the same name every time and keeps one
        // row's controls away from the next.
        TForm form{nullptr, "Source", StreamsFormParams()};
        // A windowed control placed first: the first tab place is new to the row's.
        if (row.common & kTabOrder)
            TComponent::Create<TXKTSimplePanel>(form, &form, "Before");
        TComponent& object = classes.Create(row.className, form, &form, "Object");
        const std::vector<PublishedValue> values = WithCommon(row);
        // Taken before any value is set: unstored properties must come back in the copy with what
        // a new object holds, not with what is set below.
        std::vector<TPropValue> fresh;
        for (const PublishedValue& entry : row.unstored)
            fresh.push_back(PathValue(object, entry.path));
        // A missing property, a null part or a failed read throws. Catching it here reports the
        // row and lets the remaining ones run.
        try {
            object.Load([&] {
                for (const std::vector<PublishedValue>* set : {&values, &row.unstored}) {
                    for (const PublishedValue& entry : *set) {
                        // A value the object already holds would prove nothing, as a copy would
                        // show it without its having been stored. The check comes right before the
                        // setting, because an earlier value of the row may have changed this one.
                        EXPECT_FALSE(PathValue(object, entry.path) == entry.value)
                            << entry.path << " is already " << Shown(entry.value);
                        SetPathValue(object, entry);
                        EXPECT_TRUE(PathValue(object, entry.path) == entry.value) << entry.path;
                    }
                }
            });
            const std::string bytes = Written(form);
            TForm copy{nullptr, "Source", StreamsFormParams()};
            Read(bytes, copy);
            TComponent* read = copy.FindComponent("Object");
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->ClassName(), row.className);
            for (const PublishedValue& entry : values) {
                const TPropValue value = PathValue(*read, entry.path);
                EXPECT_TRUE(value == entry.value)
                    << entry.path << ": " << Shown(value) << ", set " << Shown(entry.value);
            }
            // `fresh` was filled in the order of the unstored values, so the same index belongs to
            // the same property.
            for (std::size_t i = 0; i < row.unstored.size(); ++i) {
                const TPropValue value = PathValue(*read, row.unstored[i].path);
                EXPECT_TRUE(value == fresh[i]) << row.unstored[i].path << " was stored: " << Shown(value);
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

TEST_F(PlacedForms, ClassesOfTheSetAreRegisteredAndOthersAreRefused)
{
    for (const char* name :
         {"TXKTSimplePanel", "TXKTProgress", "TXKTSimpleLabel", "TXKTSpeedButton", "TXKTSpinEdit", "TXKTMemo",
          "TXKTStatusBar", "TXKTStatusCustomPanel", "TXKTIniCtrl", "TXKTStringList", "TXKTStringListItem",
          "TXKTWaveList", "TXKTWaveListItem", "TXKTImageList", "TXKTImageListItem", "TXKTBitmapList",
          "TXKTBitmapListItem", "TXKTGenericListItem"})
        EXPECT_NE(classes.Find(name), nullptr) << name;
    const std::string kEnd(1, '\0');
    TForm form{nullptr, "Other", StreamsFormParams()};
    EXPECT_THROW(Read("SVF1" + kEnd + N("#TXKTUnknown") + N("A") + N("@") + kEnd + kEnd + kEnd, form),
                 EClassNotFound);
    // The failed read must not leave a component on the form.
    EXPECT_EQ(form.ComponentCount(), 0);
}

} // namespace
