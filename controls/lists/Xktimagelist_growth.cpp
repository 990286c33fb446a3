#include "lists/Xktimagelist_growth.h"

#include "support/Exceptions.h"

#include <algorithm>
#include <cstdint>

namespace {

[[noreturn]] void TooManyImages()
{
    throw EInvalidGraphicOperation(RtlText::TooManyImages);
}

} // namespace

TXKTStripCell XKTStripReserve(int capacity, int used, int width, int allocBy)
{
    // 64-bit sums: a wild AllocBy must not wrap into a small width.
    std::int64_t newCapacity = capacity;
    const std::int64_t needed = std::int64_t{used} + width;
    if (newCapacity < needed)
        newCapacity = std::max(newCapacity + std::int64_t{allocBy} * width, needed);
    if (newCapacity > kXKTMaxStripWidth)
        TooManyImages();
    return {used, static_cast<int>(newCapacity)};
}

int XKTStripAppendWidth(int used, int added)
{
    const std::int64_t width = std::int64_t{used} + added;
    if (width > kXKTMaxStripWidth)
        TooManyImages();
    return static_cast<int>(width);
}
