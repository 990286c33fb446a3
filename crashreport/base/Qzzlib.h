// Whole-buffer zlib compression of the crash reporter's data blocks.
#pragma once

#include "support/Exceptions.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crashreport {

// zlib's own text for the failing result code.
class EZLibError : public Exception {
    CLASSLIB_CLASS(EZLibError, Exception)
public:
    using Exception::Exception;
};

// A zlib stream at level 9; raises EZLibError on a zlib failure.
std::vector<std::uint8_t> ZCompress(const void* input, std::size_t size);

// Inflates as far as the stream goes: the end of the stream, a data error or a truncated input
// leave the output as far as it was produced. Output beyond maxOutput is not produced.
std::vector<std::uint8_t> ZDecompress(const void* input, std::size_t size,
                                      std::size_t maxOutput = std::size_t(64) << 20);

} // namespace crashreport
