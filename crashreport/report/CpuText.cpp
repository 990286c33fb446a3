#include "report/CpuText.h"

#include "text/NumberText.h"

#include <vector>

namespace crashreport {

namespace {

std::uint64_t Word(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint64_t(bytes[offset + i]) << (8 * i);
    return value;
}

// Offsets of the registers in a context record.
struct TContextLayout {
    std::size_t size, word, ax, di, bx, si, cx, sp, dx, ip;
};
constexpr TContextLayout kLayout32{kContext32Size, 4, 176, 156, 164, 160, 172, 196, 168, 184};
constexpr TContextLayout kLayout64{kContext64Size, 8, 120, 176, 144, 168, 128, 152, 136, 248};

std::optional<TQzCpuRegisters> Registers(std::span<const std::uint8_t> context, const TContextLayout& layout)
{
    if (context.size() < layout.size)
        return std::nullopt;
    TQzCpuRegisters r;
    r.ax = Word(context, layout.ax, layout.word);
    r.di = Word(context, layout.di, layout.word);
    r.bx = Word(context, layout.bx, layout.word);
    r.si = Word(context, layout.si, layout.word);
    r.cx = Word(context, layout.cx, layout.word);
    r.sp = Word(context, layout.sp, layout.word);
    r.dx = Word(context, layout.dx, layout.word);
    r.ip = Word(context, layout.ip, layout.word);
    return r;
}

} // namespace

std::optional<TQzCpuRegisters> RegistersFromContext32(std::span<const std::uint8_t> context)
{
    return Registers(context, kLayout32);
}

std::optional<TQzCpuRegisters> RegistersFromContext64(std::span<const std::uint8_t> context)
{
    return Registers(context, kLayout64);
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
        return registers ? UpperHex(registers->*field & mask, digits) : "????" + std::string(digits - 4, ' ');
    };
    auto pair = [&](const char* left, std::uint64_t TQzCpuRegisters::*a, const char* right,
                    std::uint64_t TQzCpuRegisters::*b) {
        return prefix + std::string(left) + ": " + value(a) + "   " + prefix + right + ": " + value(b) +
               "\r\n";
    };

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
    if (stackHeading.size() < stackWidth + 3)
        stackHeading.resize(stackWidth + 3, ' ');
    text += stackHeading + titles.memoryDump + ":\r\n";
    text += std::string(stackWidth, '-') + "   " + std::string(memoryWidth, '-') + "\r\n";

    constexpr std::size_t kLines = 16, kBytesPerLine = 16;
    const std::size_t stackBytes = kLines * wordSize;
    if (stackPointer == 0 || !memory.IsReadable(stackPointer, stackBytes) ||
        !memory.IsReadable(exceptionAddress, kLines * kBytesPerLine))
        return text;
    std::vector<std::uint8_t> stack(stackBytes), dump(kLines * kBytesPerLine);
    if (!memory.Read(stackPointer, stack.data(), stack.size()) ||
        !memory.Read(exceptionAddress, dump.data(), dump.size()))
        return text;
    for (std::size_t k = 0; k < kLines; ++k) {
        text += UpperHex((stackPointer + k * wordSize) & mask, digits) + ": " +
                UpperHex(Word(stack, k * wordSize, wordSize), digits) + "   " +
                UpperHex((exceptionAddress + k * kBytesPerLine) & mask, digits) + ": ";
        std::string chars;
        for (std::size_t i = 0; i < kBytesPerLine; ++i) {
            const std::uint8_t byte = dump[k * kBytesPerLine + i];
            text += UpperHex(byte, 2) + " ";
            chars += byte >= 32 && byte <= 126 ? static_cast<char>(byte) : '.';
        }
        text += " " + chars + "\r\n";
    }
    return text;
}

} // namespace crashreport
