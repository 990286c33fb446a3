/*
 * Builds wave images byte by byte in memory, runs them through loading and saving in plain,
 * length-prefixed and compressed form, and compares the result with the original bytes. A
 * recording player stands in for the sound device, so playback is checked through the calls it
 * receives. The bitmap tests check the written header field by field, then read pictures back and
 * compare their pixels. Streams carry one position for reading and writing, so a test has to
 * rewind between the two. Failing input is also checked for what it leaves behind: the old image,
 * the old bitmap or an untouched stream.
 */
#include "Bitmap.h"
#include "Exceptions.h"
#include "Stream.h"
#include "StringList.h"
#include "Xktstreamutils.h"
#include "Xktwave.h"
#include "XktstreamutilsBitmap.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A RIFF WAVE image of PCM samples, with an optional chunk before "fmt ".
Bytes WaveImage(std::uint16_t channels, std::uint16_t bits, std::uint32_t rate, std::size_t dataBytes,
                const char* chunkBefore = nullptr)
{
    Bytes b;
    // Takes exactly four characters and no terminator, the length of a RIFF tag.
    const auto text = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // Writes the lowest byte first, as RIFF demands, on any machine: 436 in four bytes becomes B4
    // 01 00 00.
    const auto number = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    // Bytes for one sample of all channels together: 2 * 16 / 8 gives 4.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    text("RIFF");
    // Counts everything after these first eight bytes: 4 for "WAVE", 24 for the format chunk, 8
    // for the head of the data chunk, then the samples. The optional chunk adds 12, a head of 8
    // and a content of 4.
    number(static_cast<std::uint32_t>(36 + dataBytes + (chunkBefore ? 12 : 0)), 4);
    text("WAVE");
    if (chunkBefore) {
        text(chunkBefore);
        number(4, 4);
        text("INFO");
    }
    text("fmt ");
    number(16, 4);
    number(1, 2);
    number(channels, 2);
    number(rate, 4);
    number(rate * align, 4);
    number(align, 2);
    number(bits, 2);
    text("data");
    number(static_cast<std::uint32_t>(dataBytes), 4);
    // A fixed pattern that repeats every 256 bytes, so a shifted or shortened image is noticed and
    // a long one still compresses well. RIFF pads chunks of odd length and no padding is written
    // here, so callers pass even lengths.
    for (std::size_t i = 0; i < dataBytes; ++i)
        b.push_back(static_cast<std::uint8_t>(i * 7));
    return b;
}

// Leaves the position at the start, so the stream can be read at once.
void Fill(TMemoryStream& stream, const Bytes& bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), bytes.size());
    stream.SetPosition(0);
}

// Copies the whole stream from its first byte, wherever the position is, and does not move it.
Bytes Contents(const TMemoryStream& stream)
{
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

Bytes Saved(const TXKTWave& wave)
{
    TMemoryStream stream;
    wave.SaveToStream(stream);
    return Contents(stream);
}

// Records what the wave asks of its player.
struct FakePlayer : TXKTSoundPlayer {
    // Tests clear this to act as a machine without a sound device.
    bool device = true;
    // Keeps the address of the image and not a copy, so an entry may be followed only while the
    // wave still holds that image.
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

struct WaveFixture : ::testing::Test {
    // Shared with each wave a test creates, so plays and stops of all of them add up in one place.
    // It comes before the wave, which is constructed with it.
    std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
    TXKTWave wave{player};
    int changes = 0;
    void SetUp() override
    {
        // Attached after construction, so the count starts with the first change a test makes.
        wave.OnChange = [this](TObject&) { ++changes; };
    }
    // The stream ends with this function, so the wave must have taken its own copy of the data for
    // the later comparisons to hold.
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
    // The value expected here is the 4 of the align field, 2 * 16 / 8, and not the 16 bits of a
    // sample.
    EXPECT_EQ(wave.GetBits(), 4);
    EXPECT_EQ(wave.GetChannelMode(), 2);
    EXPECT_EQ(wave.GetFormat(), 1);
    EXPECT_EQ(wave.GetSampleRate(), 44100);
    // 36 + 400, as WaveImage writes it into the header.
    EXPECT_EQ(wave.GetInfo().RiffLength, 436);
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsWave, RefusesOtherDataAndKeepsItsImage)
{
    const Bytes image = WaveImage(1, 8, 8000, 100);
    Load(image);
    // The first image is well formed but has another chunk where "fmt " is expected; the second
    // starts with a different tag.
    for (const Bytes& bad : {WaveImage(1, 8, 8000, 100, "LIST"), Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0}}) {
        // Caught by hand because the text of the error is compared too, not only its type.
        try {
            Load(bad);
            ADD_FAILURE() << "no error";
        } catch (const EInvalidWave& e) {
            EXPECT_STREQ(e.what(), "TXKTWave: Cannot open file %s");
        }
        EXPECT_EQ(Saved(wave), image);
    }
    // A header cut short.
    EXPECT_THROW(Load({image.begin(), image.begin() + 20}), EErrorCheckingWave);
    EXPECT_EQ(Saved(wave), image);
    // Only the first load counts as a change; a refused one must not notify.
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsWave, LengthPrefixedForm)
{
    TMemoryStream stream;
    // An empty wave is written as a length of zero in four bytes, with nothing behind it.
    wave.SaveToStreamEx(stream);
    EXPECT_EQ(Contents(stream), (Bytes{0, 0, 0, 0}));

    const Bytes image = WaveImage(1, 16, 8000, 50);
    Load(image);
    stream.Clear();
    // A byte in front shows that prefix and image are written and read at the current position and
    // not at the start of the stream.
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
    // The first four bytes, lowest first, announce 0x0FFFFFFF bytes, but only four follow. The
    // wave from before must survive the error.
    Fill(huge, {0xFF, 0xFF, 0xFF, 0x0F, 'R', 'I', 'F', 'F'});
    EXPECT_THROW(copy.LoadFromStreamEx(huge), EReadError);
    EXPECT_FALSE(copy.GetEmpty());
    TMemoryStream nothing;
    copy.LoadFromStreamEx(nothing);
    EXPECT_TRUE(copy.GetEmpty());
}

TEST_F(ControlsWave, CompressedAndTypedForms)
{
    const Bytes image = WaveImage(2, 16, 22050, 70000);
    Load(image);
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "length-prefixed");
        TMemoryStream stream;
        stWriteWave(stream, wave, compressed);
        // A number behind the wave shows that reading stops exactly at its end. A reader that took
        // too much or too little would return another value than 1234.
        stWriteInteger(stream, 1234);
        stream.SetPosition(0);
        TXKTWave copy{player};
        stReadWave(stream, copy, compressed);
        EXPECT_EQ(stReadInteger(stream), 1234);
        EXPECT_EQ(Saved(copy), image);
    }
    TMemoryStream stream;
    wave.SaveCompressedToStream(stream);
    EXPECT_LT(stream.Size(), static_cast<std::int64_t>(image.size()));
}

TEST_F(ControlsWave, FilesAndTheirHeaders)
{
    // Works in a folder of its own below the temporary one, so that removing it at the end takes
    // nothing else along.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "xkt-wave-test";
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "tone.wav").string();
    const Bytes image = WaveImage(1, 16, 11025, 300);
    Load(image);
    wave.SaveToFile(name);

    TXKTWave loaded(name, player);
    EXPECT_EQ(Saved(loaded), image);
    TXKTWaveInfo info;
    EXPECT_TRUE(XKTGetWaveFileInfo(name, info));
    EXPECT_EQ(info.SampleRate, 11025);
    // A missing file is an ordinary answer here, while loading from the same path throws.
    EXPECT_FALSE(XKTGetWaveFileInfo((folder / "missing.wav").string(), info));
    EXPECT_THROW(loaded.LoadFromFile((folder / "missing.wav").string()), EFOpenError);
    std::filesystem::remove_all(folder);
}

TEST_F(ControlsWave, AssignCopiesEmptiesOrRefuses)
{
    const Bytes image = WaveImage(1, 8, 8000, 10);
    TXKTWave source{player};
    TMemoryStream stream;
    Fill(stream, image);
    source.LoadFromStream(stream);

    wave.Assign(&source);
    EXPECT_EQ(Saved(wave), image);
    EXPECT_EQ(changes, 1);
    // Null is a valid source and means empty; it counts as a change like a copy does.
    wave.Assign(nullptr);
    EXPECT_TRUE(wave.GetEmpty());
    EXPECT_EQ(changes, 2);
    // An object of an unrelated class has no wave to give, so it is refused as a failed
    // conversion.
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
    EXPECT_TRUE(wave.Play());
    EXPECT_TRUE(wave.PlaySoundExt(TXKTSndPlayMode::sdSync));
    EXPECT_TRUE(wave.PlaySoundExt(TXKTSndPlayMode::sdLoop));
    ASSERT_EQ(player->plays.size(), 3u);
    // Play without an argument is the asynchronous mode.
    EXPECT_EQ(player->plays[0].second, TXKTSndPlayMode::sdAsync);
    EXPECT_EQ(player->plays[1].second, TXKTSndPlayMode::sdSync);
    EXPECT_EQ(player->plays[2].second, TXKTSndPlayMode::sdLoop);
    // The player gets the complete image with its header, not just the samples.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(player->plays[0].first), 4), "RIFF");

    // Replacing the image stops the player first; so does the end of the wave.
    const int stops = player->stops;
    Load(WaveImage(1, 8, 8000, 10));
    // Compared with a count taken just before, because earlier loads may have stopped the player
    // as well.
    EXPECT_EQ(player->stops, stops + 1);
    {
        // Assigning to the empty wave and destroying it add one stop together, so filling an empty
        // wave causes none.
        TXKTWave other{player};
        other.Assign(&wave);
    }
    EXPECT_EQ(player->stops, stops + 2);
}

// Copied with memcpy because a field may lie at an address that is not aligned for it. The value
// is read in the byte order of the machine, which on Windows matches the file.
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
    // Red follows the column and green the row, while blue alternates, so swapped axes or colour
    // channels change the result. In a picture eight wide the last red value is 290, which RGB
    // cuts to 34.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap->Canvas().SetPixel(x, y, RGB(40 * x + 10, 60 * y + 20, (x + y) % 2 ? 200 : 30));
    return bitmap;
}

void ExpectSamePixels(TBitmap& a, TBitmap& b)
{
    // The sizes are settled first; if they differ the function returns, so no pixel outside a
    // bitmap is read.
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            EXPECT_EQ(a.PixelColor(x, y), b.PixelColor(x, y)) << x << ", " << y;
}

TEST(ControlsBitmapStreams, DibWriterLayout)
{
    // The offset is 54 for the two headers plus four bytes for each palette entry: 256 entries
    // give 1024, 16 give 64 and 2 give 8. Rows are padded to a multiple of four, so three pixels
    // take 9 bytes, stored as 12, at 24 bits, and 4 bytes at 8 bits or fewer. Two rows follow. A
    // monochrome bitmap stays at 1 bit even when 256 colours are asked for.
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
        // Two bytes in front show that the image is added at the current position. All offsets
        // inside it still count from its own "B".
        stream.WriteBuffer("xx", 2);
        stream.SetPosition(2);
        XKTBmpSaveDIBStream(stream, *bitmap, c.colors);
        // The writer rewinds to the start of the stream, not to the start of the image.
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
        // A positive height means that the rows are stored from the bottom up, which the pixel
        // check below depends on.
        EXPECT_EQ(IntegerAt(image, 22), 2u);
        EXPECT_EQ(image[26] | image[27] << 8, 1);
        EXPECT_EQ(image[28] | image[29] << 8, c.bits);
        EXPECT_EQ(IntegerAt(image, 30), 0u);
        EXPECT_EQ(IntegerAt(image, 34), c.size - c.offset);
        EXPECT_EQ(IntegerAt(image, 46), 0u);
        // The first stored pixel is x 0, y 1: red is 10, green 60 + 20 = 80, and blue is 200
        // because the sum of x and y is odd.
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
        for (const int colors : {-1, 0}) {
            SCOPED_TRACE(::testing::Message() << (compressed ? "compressed" : "plain") << ", colours " << colors);
            TMemoryStream stream;
            stWriteBitmap(stream, *bitmap, compressed, colors);
            // As with the waves, a number behind the picture shows that the reader takes exactly
            // what was written.
            stWriteInteger(stream, 77);
            const Bytes bytes = Contents(stream);
            // In this form the length comes first. Five pixels of three bytes make 15, padded to
            // 16, for three rows: 54 + 48 = 102.
            if (!compressed && colors == 0) {
                EXPECT_EQ(IntegerAt(bytes, 0), 54u + 3 * 16);
            }
            stream.SetPosition(0);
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
    // Skips the four bytes of the length; 28 is where the bit count sits in the image. The
    // monochrome picture is written with 8 bits here.
    EXPECT_EQ(Contents(plain)[4 + 28], 8);
    TMemoryStream packed;
    stWriteBitmap(packed, *mono, true, 256);
    packed.SetPosition(0);
    TMemoryStream expanded;
    LoadCompressedStream(packed, expanded);
    // The expanded data has no length in front, so the bit count is at 28 directly, and the same
    // picture keeps its 1 bit.
    EXPECT_EQ(Contents(expanded)[28], 1);
}

TEST(ControlsBitmapStreams, RefusesWhatItCannotWriteOrRead)
{
    TBitmap empty;
    TMemoryStream stream;
    EXPECT_THROW(XKTBmpSaveDIBStream(stream, empty, 0), EInvalidGraphicOperation);
    EXPECT_THROW(stWriteBitmap(stream, empty, false, 0), EInvalidGraphicOperation);
    auto bitmap = Picture(2, 2, TPixelFormat::pf24bit);
    // The bitmap is valid and only the number of colours is refused.
    EXPECT_THROW(XKTBmpSaveDIBStream(stream, *bitmap, 64), EInvalidGraphicOperation);
    // All three refusals come before the first byte is written, so the stream is left as it was.
    EXPECT_EQ(stream.Size(), 0);

    // Announces 0x40000000 bytes with two behind it. The error must come from the missing data,
    // and the target bitmap keeps its old size.
    Fill(stream, {0x00, 0x00, 0x00, 0x40, 'B', 'M'});
    EXPECT_THROW(stReadBitmap(stream, *bitmap, false), EReadError);
    EXPECT_EQ(bitmap->Width(), 2);
}

} // namespace
