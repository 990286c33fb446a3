/*
 * Turns a raw thread context into eight registers and prints them with sixteen stack words and a
 * 256-byte memory dump in fixed-width columns. The two context readers pick the registers out by
 * byte offset; BuildCPUText accepts such a record, or null when there is none. The stack and
 * exception addresses come in separately, so the dump does not depend on the record. When the
 * memory cannot be read, the text ends after the headings.
 */
#include "QzcpuText.h"

#include <cstdio>
#include <vector>

namespace crashreport {

namespace {

// Little-endian: bytes 78 56 34 12 give 0x12345678. There is no bounds check, so callers check the
// length first; size may be at most 8.
std::uint64_t Word(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t(bytes[offset + i]) << (8 * i);
    return value;
}

// The digit count is a minimum, not a limit: a larger value prints in full and shifts the columns,
// so 32-bit values are masked before they get here.
std::string Hex(std::uint64_t value, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

} // namespace

std::optional<TQzCpuRegisters> RegistersFromContext32(std::span<const std::uint8_t> context)
{
    if (context.size() < kContext32Size)
        return std::nullopt;
    TQzCpuRegisters r;
    // Offsets in the Windows x86 CONTEXT, read by number so the result does not depend on the
    // layout of the build's own CONTEXT type.
    r.di = Word(context, 156, 4);
    r.si = Word(context, 160, 4);
    r.bx = Word(context, 164, 4);
    r.dx = Word(context, 168, 4);
    r.cx = Word(context, 172, 4);
    r.ax = Word(context, 176, 4);
    r.ip = Word(context, 184, 4);
    r.sp = Word(context, 196, 4);
    return r;
}

std::optional<TQzCpuRegisters> RegistersFromContext64(std::span<const std::uint8_t> context)
{
    if (context.size() < kContext64Size)
        return std::nullopt;
    TQzCpuRegisters r;
    r.ax = Word(context, 120, 8);
    r.cx = Word(context, 128, 8);
    r.dx = Word(context, 136, 8);
    r.bx = Word(context, 144, 8);
    r.sp = Word(context, 152, 8);
    r.si = Word(context, 168, 8);
    r.di = Word(context, 176, 8);
    r.ip = Word(context, 248, 8);
    return r;
}

std::string BuildCPUText(const TQzCpuRegisters* registers, std::uint64_t stackPointer,
                         std::uint64_t exceptionAddress, const IQzMemory& memory, QzArch arch,
                         const TQzCpuTitles& titles)
{
    const bool wide = arch == QzArch::x86_64;
    const int digits = wide ? 16 : 8;
    const std::size_t wordSize = wide ? 8 : 4;
    const char prefix = wide ? 'R' : 'E';
    const std::uint64_t mask = wide ? ~0ull : 0xFFFFFFFFull;

    auto value = [&](std::uint64_t TQzCpuRegisters::*field) {
        return registers ? Hex(registers->*field & mask, digits) : "????" + std::string(digits - 4, ' ');
    };
    auto pair = [&](const char* left, std::uint64_t TQzCpuRegisters::*a, const char* right,
                    std::uint64_t TQzCpuRegisters::*b) {
        return prefix + std::string(left) + ": " + value(a) + "   " + prefix + right + ": " + value(b) + "\r\n";
    };

    // Each half is a five-character label such as "EAX: " plus the digits, with three spaces
    // between: 2 * (5 + 8) + 3 = 29 for 32-bit, 45 for 64-bit.
    const std::size_t registerWidth = 2 * (5 + digits) + 3;
    const std::size_t stackWidth = 2 * digits + 2;
    const std::size_t memoryWidth = digits + 2 + 48 + 1 + 16;

    std::string text = titles.registers + ":\r\n" + std::string(registerWidth, '-') + "\r\n";
    text += pair("AX", &TQzCpuRegisters::ax, "DI", &TQzCpuRegisters::di);
    text += pair("BX", &TQzCpuRegisters::bx, "SI", &TQzCpuRegisters::si);
    text += pair("CX", &TQzCpuRegisters::cx, "SP", &TQzCpuRegisters::sp);
    text += pair("DX", &TQzCpuRegisters::dx, "IP", &TQzCpuRegisters::ip);
    text += "\r\n";
    std::string stackHeading = titles.stack + ":";
    // Only pads: resizing a title longer than its column would cut it.
    if (stackHeading.size() < stackWidth + 3)
        stackHeading.resize(stackWidth + 3, ' ');
    text += stackHeading + titles.memoryDump + ":\r\n";
    text += std::string(stackWidth, '-') + "   " + std::string(memoryWidth, '-') + "\r\n";

    constexpr std::size_t kLines = 16, kBytesPerLine = 16;
    const std::size_t stackBytes = kLines * wordSize;
    // Both ranges must be readable, or neither is shown: 64 or 128 bytes of stack and 256 at the
    // exception address.
    if (stackPointer == 0 || !memory.IsReadable(stackPointer, stackBytes) ||
        !memory.IsReadable(exceptionAddress, kLines * kBytesPerLine))
        return text;
    std::vector<std::uint8_t> stack(stackBytes), dump(kLines * kBytesPerLine);
    if (!memory.Read(stackPointer, stack.data(), stack.size()) ||
        !memory.Read(exceptionAddress, dump.data(), dump.size()))
        return text;
    for (std::size_t k = 0; k < kLines; ++k) {
        // The mask wraps 32-bit addresses: 0xFFFFFFFC + 4 prints as 00000000.
        text += Hex((stackPointer + k * wordSize) & mask, digits) + ": " + Hex(Word(stack, k * wordSize, wordSize), digits) +
                "   " + Hex((exceptionAddress + k * kBytesPerLine) & mask, digits) + ": ";
        std::string chars;
        for (std::size_t i = 0; i < kBytesPerLine; ++i) {
            const std::uint8_t byte = dump[k * kBytesPerLine + i];
            text += Hex(byte, 2) + " ";
            chars += byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '.';
        }
        text += " " + chars + "\r\n";
    }
    return text;
}

} // namespace crashreport
