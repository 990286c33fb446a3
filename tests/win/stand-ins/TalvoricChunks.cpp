// What the player control plays for a Talvoric stream fed as live chunks:
//   TalvoricChunks.exe <frames file> <PCM file> [<chunk index> ...]
// Decodes the whole chunks of 1008 bytes (36 frames) of the frames file, one
// after the other, into 14976 bytes of 16-bit PCM each, as the control does
// with a buffer size of 14976; a tail shorter than a chunk is left out. The
// decoder starts afresh before chunk 0 and before each chunk index given
// (where the control was opened again); its filter memories run on, as they
// do in the control's process. Exit status 0, or 1 with a line on stderr.
#include "decoders/ChunkDecoding.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

constexpr std::size_t kChunkBytes = 36 * svDecode::kFrameBytes;
constexpr std::size_t kBufferSize = 14976;

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: TalvoricChunks <frames file> <PCM file> [<chunk index> ...]\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string frames{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::set<std::size_t> reopened;
    for (int n = 3; n < argc; ++n)
        reopened.insert(std::strtoul(argv[n], nullptr, 10));

    svDecode decoder;
    std::string pcm;
    for (std::size_t chunk = 0; (chunk + 1) * kChunkBytes <= frames.size(); ++chunk) {
        if (chunk == 0 || reopened.count(chunk))
            decoder.ResetState();
        const auto* input = reinterpret_cast<const std::uint8_t*>(frames.data() + chunk * kChunkBytes);
        const auto decoded = DecodeTalvoricChunk(decoder, input, kBufferSize);
        pcm.append(reinterpret_cast<const char*>(decoded.data()), kBufferSize);
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(pcm.data(), static_cast<std::streamsize>(pcm.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
