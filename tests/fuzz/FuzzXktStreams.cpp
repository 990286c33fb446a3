// The control set's typed streams: any bytes read as a wave header, a string, a block and a
// string list (plain and in a compressed container) and as a compressed container. The
// documented refusals: EErrorCheckingWave for a cut header, EReadError, EStreamError for a
// damaged container.
#include "support/Exceptions.h"
#include "fuzz/FuzzDriver.h"
#include "streams/Stream.h"
#include "persistence/StringList.h"
#include "lists/Xktwave_format.h"
#include "storage/Xktstreamutils.h"

namespace {

std::string Content(const TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<std::size_t>(stream.Size()));
}

std::string WaveHeader(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t blockAlign)
{
    TMemoryStream stream;
    stream.WriteBuffer(std::string_view("RIFF"));
    stWriteInteger(stream, 36);
    stream.WriteBuffer(std::string_view("WAVEfmt "));
    stWriteInteger(stream, 16);
    stWriteWord(stream, tag);
    stWriteWord(stream, channels);
    stWriteInteger(stream, static_cast<std::int32_t>(rate));
    stWriteInteger(stream, static_cast<std::int32_t>(rate * blockAlign));
    stWriteWord(stream, blockAlign);
    stWriteWord(stream, static_cast<std::uint16_t>(blockAlign / channels * 8));
    stream.WriteBuffer(std::string_view("data\0\0\0\0", 8));
    return Content(stream);
}

template <class Read>
void Reading(TMemoryStream& stream, Read read)
{
    stream.SetPosition(0);
    try {
        read();
    } catch (const EReadError&) {
    }
}

template <class Read>
void ReadingContainer(TMemoryStream& stream, Read read)
{
    stream.SetPosition(0);
    try {
        read();
    } catch (const EStreamError&) {
    }
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    TStringList lines;
    lines.SetText("first line\r\nsecond line\r\nfirst line\r\n");
    std::vector<std::string> seeds = {WaveHeader(1, 2, 44100, 4), WaveHeader(0x42, 1, 8000, 24)};
    for (bool compressed : {false, true}) {
        TMemoryStream stream;
        stWriteStringList(stream, lines, compressed);
        seeds.push_back(Content(stream));
        stream.Clear();
        stWriteBlock(stream, std::string(100, 'b') + "tail", compressed);
        seeds.push_back(Content(stream));
    }
    TMemoryStream stream;
    stWriteString(stream, "a string");
    stWriteInteger(stream, -1);
    seeds.push_back(Content(stream));
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream;
    stream.WriteBuffer(data, size);
    stream.SetPosition(0);

    TXKTWaveInfo info;
    try {
        XKTGetWaveStreamInfo(&stream, info);
    } catch (const EErrorCheckingWave&) {
    }
    if (stream.Position() != 0)
        FuzzFail("the wave header test moved the stream");

    Reading(stream, [&] { stReadString(stream); });
    Reading(stream, [&] { stReadCheckedSize(stream); });
    Reading(stream, [&] {
        if (stReadBlock(stream, false).size() > size)
            FuzzFail("a block larger than the stream");
    });
    ReadingContainer(stream, [&] { stReadBlock(stream, true); });
    TStringList list;
    Reading(stream, [&] { stReadStringList(stream, list, false); });
    ReadingContainer(stream, [&] { stReadStringList(stream, list, true); });
    ReadingContainer(stream, [&] {
        TMemoryStream out;
        LoadCompressedStream(stream, out);
    });
}
