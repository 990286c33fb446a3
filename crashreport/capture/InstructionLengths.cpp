#include "capture/InstructionLengths.h"

#include <algorithm>

namespace crashreport {

namespace {

// Class of each opcode: high nibble for 0F-prefixed opcodes, low nibble for
// one-byte ones. 0..6: that many bytes follow; 7..13: an operand of class - 7
// bytes follows (2 less under 66); 14: a ModRM byte follows; 15: unknown.
constexpr std::uint8_t kClasses[256] = {
    0xee, 0xee, 0xee, 0xee, 0xf1, 0x0b, 0x00, 0x00, 0x0e, 0x0e, 0xfe, 0xfe, 0xf1, 0xeb, 0x00, 0xff, // 0_
    0xee, 0xee, 0xee, 0xee, 0xe1, 0xeb, 0xe0, 0xe0, 0xee, 0xfe, 0xfe, 0xfe, 0xf1, 0xfb, 0xf0, 0xf0, // 1_
    0xee, 0xee, 0xee, 0xee, 0xf1, 0xfb, 0xff, 0xf0, 0xee, 0xee, 0xee, 0xee, 0xe1, 0xeb, 0xef, 0xe0, // 2_
    0x0e, 0x0e, 0x0e, 0x0e, 0x01, 0x0b, 0xff, 0xf0, 0xfe, 0xfe, 0xfe, 0xfe, 0xf1, 0xfb, 0xff, 0xf0, // 3_
    0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, // 4_
    0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, // 5_
    0xe0, 0xe0, 0xee, 0xee, 0xef, 0xef, 0xef, 0xef, 0xeb, 0xee, 0xe1, 0xee, 0xf0, 0xf0, 0xe0, 0xe0, // 6_
    0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0x01, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xf1, 0xe1, 0xe1, // 7_
    0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, 0xbe, // 8_
    0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xed, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, // 9_
    0x04, 0x04, 0x04, 0xe4, 0xe0, 0xe0, 0xe0, 0xe0, 0x01, 0x0b, 0x00, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, // A_
    0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xfb, 0xfb, 0xeb, 0xeb, 0xeb, 0xeb, 0xeb, 0xeb, // B_
    0xee, 0xee, 0xe2, 0xe0, 0xee, 0xee, 0xee, 0xee, 0x03, 0x00, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, // C_
    0xfe, 0xee, 0xee, 0xee, 0xe1, 0xe1, 0xf0, 0xe0, 0xee, 0xee, 0xee, 0xee, 0xee, 0xee, 0xee, 0xee, // D_
    0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xe1, 0xf1, 0xe1, 0xeb, 0xeb, 0xed, 0xe1, 0xe0, 0xe0, 0xe0, 0xe0, // E_
    0xff, 0xe0, 0xef, 0xef, 0xe0, 0xe0, 0xee, 0xee, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xe0, 0xee, 0xfe, // F_
};

bool IsPrefix(std::uint8_t byte)
{
    switch (byte) {
    case 0x26:
    case 0x2E:
    case 0x36:
    case 0x3E:
    case 0x64:
    case 0x65:
    case 0x66:
    case 0x67:
    case 0xF0:
    case 0xF2:
    case 0xF3:
        return true;
    default:
        return false;
    }
}

std::uint8_t At(std::span<const std::uint8_t> code, std::size_t index)
{
    if (index >= code.size())
        throw TCodeRangeError();
    return code[index];
}

std::size_t ModRmExtra(std::uint8_t modRm, std::span<const std::uint8_t> code, std::size_t sibIndex,
                       bool address16)
{
    const unsigned mod = modRm >> 6;
    const unsigned rm = modRm & 7;
    if (address16) {
        switch (mod) {
        case 0:
            return rm == 6 ? 2 : 0;
        case 1:
            return 1;
        case 2:
            return 2;
        default:
            return 0;
        }
    }
    switch (mod) {
    case 0:
        if (rm == 4)
            return (At(code, sibIndex) & 7) == 5 ? 5 : 1;
        return rm == 5 ? 4 : 0;
    case 1:
        return rm == 4 ? 2 : 1;
    case 2:
        return rm == 4 ? 5 : 4;
    default:
        return 0;
    }
}

std::size_t ImmediateAfterModRm(std::uint8_t opcode, bool twoByte, std::uint8_t modRm, bool operand16)
{
    const unsigned reg = (modRm >> 3) & 7;
    if (twoByte) {
        switch (opcode) {
        case 0x70:
        case 0x71:
        case 0x72:
        case 0x73:
        case 0xA4:
        case 0xAC:
        case 0xBA:
        case 0xC2:
        case 0xC4:
        case 0xC5:
        case 0xC6:
            return 1;
        default:
            return 0;
        }
    }
    switch (opcode) {
    case 0x6B:
    case 0x80:
    case 0x82:
    case 0x83:
    case 0xC0:
    case 0xC1:
    case 0xC6:
        return 1;
    case 0x69:
    case 0x81:
    case 0xC7:
        return operand16 ? 2 : 4;
    case 0xF6:
        return reg == 0 ? 1 : 0;
    case 0xF7:
        return reg == 0 ? (operand16 ? 2 : 4) : 0;
    default:
        return 0;
    }
}

} // namespace

std::uint8_t OpcodeAfterPrefixes(std::span<const std::uint8_t> code, std::size_t& offset)
{
    offset = 0;
    while (IsPrefix(At(code, offset)))
        ++offset;
    return code[offset];
}

bool GetAsmSize(std::span<const std::uint8_t> code, std::size_t& size)
{
    bool operand16 = false;
    bool address16 = false;
    std::size_t prefixes = 0;
    for (std::uint8_t byte = At(code, 0); IsPrefix(byte); byte = At(code, ++prefixes)) {
        operand16 = operand16 || byte == 0x66;
        address16 = address16 || byte == 0x67;
    }
    std::uint8_t opcode = code[prefixes];
    const bool twoByte = opcode == 0x0F;
    std::size_t opcodeLength = 1;
    unsigned opcodeClass = kClasses[opcode] & 0x0F;
    if (twoByte) {
        opcode = At(code, prefixes + 1);
        opcodeLength = 2;
        opcodeClass = kClasses[opcode] >> 4;
    }

    std::size_t length = 0;
    if (opcodeClass == 15) {
        size = 1;
        return false;
    }
    if (opcodeClass <= 6) {
        length = opcodeLength + opcodeClass;
    } else if (opcodeClass <= 13) {
        length = opcodeLength + opcodeClass - 7 - (operand16 ? 2 : 0);
    } else {
        const std::size_t modRmIndex = prefixes + opcodeLength;
        const std::uint8_t modRm = At(code, modRmIndex);
        length = opcodeLength + 1 + ModRmExtra(modRm, code, modRmIndex + 1, address16) +
                 ImmediateAfterModRm(opcode, twoByte, modRm, operand16);
    }
    size = prefixes + length;
    return true;
}

std::size_t GetFunctionSize(std::span<const std::uint8_t> code, std::size_t maxLength)
{
    if (maxLength == 0)
        return 0;
    try {
        std::size_t offset = 0;
        while (offset < maxLength) {
            const auto rest = code.subspan(std::min(offset, code.size()));
            std::size_t length = 0;
            GetAsmSize(rest, length);
            std::size_t opcodeOffset = 0;
            const std::uint8_t opcode = OpcodeAfterPrefixes(rest, opcodeOffset);
            if (opcode >= 0xC2 && opcode <= 0xCB)
                return offset + length;
            offset += length;
        }
    } catch (const TCodeRangeError&) {
        return 0;
    }
    return 1;
}

} // namespace crashreport
