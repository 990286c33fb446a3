#include "decoders/ChunkDecoding.h"

#include "decoders/G7231Decoder.h"

namespace {

constexpr std::size_t kTalvoricPcmBytes = svDecode::kFrameSamples * 2;
constexpr std::size_t kG7231PcmBytes = kG7231FrameSamples * 2;

ChunkLayout Layout(std::size_t bufferSize, std::size_t frameBytes, std::size_t pcmBytes)
{
    ChunkLayout layout;
    layout.frames = (bufferSize + pcmBytes - 1) / pcmBytes;
    layout.inputBytes = layout.frames * frameBytes;
    layout.workBytes = layout.frames * pcmBytes;
    return layout;
}

} // namespace

ChunkLayout TalvoricChunkLayout(std::size_t bufferSize)
{
    return Layout(bufferSize, svDecode::kFrameBytes, kTalvoricPcmBytes);
}

ChunkLayout G7231ChunkLayout(std::size_t bufferSize)
{
    return Layout(bufferSize, kG7231SlotBytes, kG7231PcmBytes);
}

std::vector<std::uint8_t> DecodeTalvoricChunk(svDecode& decoder, const std::uint8_t* input,
                                              std::size_t bufferSize)
{
    const ChunkLayout layout = TalvoricChunkLayout(bufferSize);
    std::vector<int16_t> pcm(layout.workBytes / 2);
    decoder.DecodeChunk(input, layout.frames, pcm.data(), 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
    return {bytes, bytes + layout.workBytes};
}

std::vector<std::uint8_t> DecodeG7231Chunk(const std::uint8_t* input, std::size_t bufferSize)
{
    const ChunkLayout layout = G7231ChunkLayout(bufferSize);
    std::vector<int16_t> pcm(layout.workBytes / 2);
    G7231DecodeChunk(input, layout.frames, pcm.data());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pcm.data());
    return {bytes, bytes + layout.workBytes};
}
