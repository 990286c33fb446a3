#include "ListeningRules.h"

#include <string_view>

namespace {

struct CodecRow {
    std::string_view encodings;
    const char* codec;
    std::int32_t chunkSize;
};

// Encodings the player takes through a codec template: one chunk is one buffer.
const CodecRow kCodecs[] = {
    {"3S", "GSM", 1560},
    {"4LT", "G723", 792},
    {"5MU", "G723L", 1280},
    {"6NV", "G711A", 7600},
    {"7OW", "G711U", 7600},
};

// The recorders' own format: 36 frames of 28 bytes decode to 36 x 208 samples.
constexpr std::string_view kOwnFormat = "1AIQ";
constexpr std::int32_t kOwnChunkSize = 36 * 28;
constexpr std::int32_t kOwnBufferSize = 36 * 208 * 2;
constexpr std::int32_t kTemplateBufferCount = 3;

} // namespace

std::optional<ListeningMode> ListeningModeFor(char encoding)
{
    if (encoding == 0)
        return std::nullopt;
    if (kOwnFormat.find(encoding) != std::string_view::npos)
        return ListeningMode{kPlayTalvoricBuffers, kOwnChunkSize, kOwnBufferSize, 0, {}};
    for (const CodecRow& row : kCodecs)
        if (row.encodings.find(encoding) != std::string_view::npos)
            return ListeningMode{kPlayWaveBuffers, row.chunkSize, row.chunkSize, kTemplateBufferCount, row.codec};
    return std::nullopt;
}

std::string TemplateFileName(const std::string& codec)
{
    return "dummy" + codec + ".wav";
}

bool WholeChunkOnDisk(std::int64_t size, std::int64_t position, std::int32_t chunkSize)
{
    return chunkSize > 0 && position >= 0 && size - position >= chunkSize;
}
