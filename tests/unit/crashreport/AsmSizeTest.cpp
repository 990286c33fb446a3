#include "capture/InstructionLengths.h"

#include <gtest/gtest.h>

#include <vector>

using namespace crashreport;

namespace {

struct TAsmCase {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool decoded;
    std::size_t size;
};

TEST(AsmSize, LengthsOfInstructions)
{
    const TAsmCase cases[] = {
        {"add ax, imm16 (operand-size prefix)", {0x66, 0x05, 0x34, 0x12}, true, 4},
        {"mov eax, [esp+8] (SIB, disp8)", {0x8B, 0x44, 0x24, 0x08}, true, 4},
        {"je rel32", {0x0F, 0x84, 1, 2, 3, 4}, true, 6},
        {"mov dword [disp32], imm32", {0xC7, 0x05, 1, 2, 3, 4, 5, 6, 7, 8}, true, 10},
        {"add eax, imm32", {0x05, 1, 2, 3, 4}, true, 5},
        {"call rel32", {0xE8, 1, 2, 3, 4}, true, 5},
        {"jmp short", {0xEB, 0x10}, true, 2},
        {"push ebp", {0x55}, true, 1},
        {"ret imm16", {0xC2, 0x08, 0x00}, true, 3},
        {"mov eax, [abs32] under 66 keeps a 4-byte address", {0x66, 0xA1, 1, 2, 3, 4}, true, 6},
        {"lock and fs prefixes counted", {0xF0, 0x64, 0x83, 0x00, 0x01}, true, 5},
        {"SIB with base 5 and mod 0: disp32", {0x8B, 0x04, 0x25, 1, 2, 3, 4}, true, 7},
        {"SIB with other base and mod 0", {0x8B, 0x04, 0x24}, true, 3},
        {"mod 2 with SIB: disp32", {0x8B, 0x84, 0x24, 1, 2, 3, 4}, true, 7},
        {"16-bit addressing, mod 0, rm 6: disp16", {0x67, 0x8B, 0x06, 1, 2}, true, 5},
        {"16-bit addressing, mod 2: disp16", {0x67, 0x8B, 0x80, 1, 2}, true, 5},
        {"test r/m32, imm32 (F7 /0)", {0xF7, 0xC0, 1, 2, 3, 4}, true, 6},
        {"not r/m32 (F7 /2) has no immediate", {0xF7, 0xD0}, true, 2},
        {"imul r32, r/m32, imm16 under 66", {0x66, 0x69, 0xC0, 1, 2}, true, 5},
        {"two-byte with immediate (bt r/m32, imm8)", {0x0F, 0xBA, 0xE0, 0x03}, true, 4},
        {"far call under 66: 4-byte pointer", {0x66, 0x9A, 1, 2, 3, 4}, true, 6},
        {"undecodable: 0F 0F", {0x0F, 0x0F}, false, 1},
        {"undecodable: 0F 04", {0x0F, 0x04}, false, 1},
        {"undecodable: 0F FF", {0x0F, 0xFF}, false, 1},
        {"salc is one byte", {0xD6}, true, 1},
    };
    for (const TAsmCase& test : cases) {
        std::size_t size = 0;
        EXPECT_EQ(GetAsmSize(test.bytes, size), test.decoded) << test.what;
        EXPECT_EQ(size, test.size) << test.what;
    }
}

TEST(AsmSize, TruncatedCodeIsARangeErrorNotALength)
{
    const std::vector<std::vector<std::uint8_t>> truncated = {{}, {0x66}, {0x0F}, {0x8B}, {0x8B, 0x04}};
    for (const auto& bytes : truncated) {
        std::size_t size = 0;
        EXPECT_THROW(GetAsmSize(bytes, size), TCodeRangeError) << bytes.size();
    }
}

TEST(FunctionSize, EndsAtTheFirstReturnOrReportsWhyNot)
{
    // push ebp; mov ebp, esp; mov eax, [ebp+8]; pop ebp; ret 4; then more code
    const std::vector<std::uint8_t> routine = {0x55, 0x89, 0xE5, 0x8B, 0x45, 0x08,
                                               0x5D, 0xC2, 0x04, 0x00, 0x90, 0xC3};
    EXPECT_EQ(GetFunctionSize(routine, 100), 10u);
    EXPECT_EQ(GetFunctionSize(routine, 0), 0u);
    // No return within the first 7 bytes.
    EXPECT_EQ(GetFunctionSize(routine, 7), 1u);
    // The code ends before any return: an unreadable byte, not a size.
    const std::vector<std::uint8_t> noReturn = {0x55, 0x89, 0xE5, 0x90};
    EXPECT_EQ(GetFunctionSize(noReturn, 100), 0u);
    // An undecodable instruction counts one byte (0F; then 04 90 is add al, imm8).
    const std::vector<std::uint8_t> withUnknown = {0x0F, 0x04, 0x90, 0xC3};
    EXPECT_EQ(GetFunctionSize(withUnknown, 100), 4u);
    // A prefixed return (rep ret) ends it too.
    const std::vector<std::uint8_t> repRet = {0x90, 0xF3, 0xC3};
    EXPECT_EQ(GetFunctionSize(repRet, 100), 3u);
}

} // namespace
