// Octree colour quantiser of the screenshot: at most 256 leaves after each pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace crashreport {

struct TRgbEntry {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TRgbEntry&) const = default;
};

class TOctreeQuantizer {
public:
    static constexpr std::size_t kMaxColors = 256;

    TOctreeQuantizer();
    ~TOctreeQuantizer();
    TOctreeQuantizer(const TOctreeQuantizer&) = delete;
    TOctreeQuantizer& operator=(const TOctreeQuantizer&) = delete;

    void AddPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    // Rows of 24-bit pixels in the order blue, green, red, as a device-independent bitmap holds them.
    void AddBgrRow(const std::uint8_t* row, std::size_t pixels);
    std::size_t LeafCount() const { return Leaves; }
    // One entry per leaf (mean colour, depth first, children 0 to 7), then black up to 256.
    std::array<TRgbEntry, kMaxColors> Palette() const;

private:
    struct Node;
    void Reduce();

    std::unique_ptr<Node> Root;
    std::array<Node*, 8> Reducible{}; // per level, the most recent inner node first
    std::size_t Leaves = 0;
};

} // namespace crashreport
