#pragma once

// Lengths of 32-bit x86 instructions, as the code splice and the call-stack
// scan need them: a table-driven decoder over bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace crashreport {

// Thrown when the decoder must read beyond the given bytes.
class TCodeRangeError : public std::out_of_range {
public:
    TCodeRangeError() : std::out_of_range("code range ends inside an instruction") {}
};

// Length of the instruction at the start of `code` into `size`; false (size 1)
// when its opcode is not in the decoder's tables. Throws TCodeRangeError when
// `code` ends before the bytes that decide the length.
bool GetAsmSize(std::span<const std::uint8_t> code, std::size_t& size);

// The opcode byte of the instruction at the start of `code`, after its
// prefixes; its offset into `offset`. Throws TCodeRangeError like GetAsmSize.
std::uint8_t OpcodeAfterPrefixes(std::span<const std::uint8_t> code, std::size_t& offset);

// Length of the routine at the start of `code`: instruction by instruction
// (an undecodable byte counts 1) up to the end of the first one whose opcode
// lies in C2..CB (returns). 0 when maxLength is 0 or `code` ends first; 1 when
// no such instruction starts within maxLength bytes.
std::size_t GetFunctionSize(std::span<const std::uint8_t> code, std::size_t maxLength);

} // namespace crashreport
