#pragma once

// The index pair of a button face.

#include <cstdint>

struct TXKTFaceIndex {
    std::int32_t A = 0;
    std::int32_t B = 0;

    friend bool operator==(const TXKTFaceIndex&, const TXKTFaceIndex&) = default;
};

constexpr TXKTFaceIndex XKTFaceIndex(std::int32_t a, std::int32_t b)
{
    return {a, b};
}
