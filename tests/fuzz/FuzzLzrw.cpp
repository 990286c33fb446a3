// LZRW1 blocks: any bytes expanded into a small and a full output buffer; a block that expands
// is compressed again and must come back the same. EStreamError is the refusal.
#include "support/Exceptions.h"
#include "fuzz/FuzzDriver.h"
#include "storage/Lzrw1.h"

#include <algorithm>

namespace {

// Expands raw input as a compressed block and, where that succeeds, demands a lossless round trip.
// Compressed packs plain text into real blocks for FuzzSeeds, so inputs start from well-formed
// data. Fuzz then tries each input at both capacities, recompresses what came out, expands it
// again and compares length and bytes.
std::string Compressed(const std::string& text)
{
    std::vector<std::uint8_t> out(text.size() + kXKTLzrwCompressSlack);
    const std::size_t length =
        XKTLZRWCompress(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), out);
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    std::string mixed;
    for (int i = 0; i < 300; ++i)
        mixed += static_cast<char>(i * 7 % 13);
    return {
        Compressed("abcabcabcabcabcabc hello hello hello"),
        Compressed(std::string(200, 'x') + "yz" + std::string(40, '\0')),
        Compressed(mixed),
        Compressed("\x01\x02"),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> block(data, size);
    for (std::size_t capacity : {std::size_t{64}, kXKTLzrwMaxBlock}) {
        std::vector<std::uint8_t> out(capacity);
        std::size_t length = 0;
        try {
            length = XKTLZRWDecompress(block, out);
        } catch (const EStreamError&) {
            // Refusal at 64 bytes does not settle the larger capacity, so the loop goes on with
            // the same block.
            continue;
        }
        // This check has to precede the span over out, which would otherwise reach past the
        // vector.
        if (length > capacity)
            FuzzFail("a count beyond the output buffer");
        std::vector<std::uint8_t> again(length + kXKTLzrwCompressSlack);
        const std::size_t packed = XKTLZRWCompress(std::span(out.data(), length), again);
        // Full block size whatever the capacity under test, so a shortage of room cannot make this
        // second expansion fail.
        std::vector<std::uint8_t> back(kXKTLzrwMaxBlock);
        const std::size_t unpacked = XKTLZRWDecompress(std::span(again.data(), packed), back);
        if (unpacked != length ||
            !std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length), back.begin()))
            FuzzFail("an expanded block does not survive compression");
    }
}
