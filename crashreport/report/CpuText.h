// The CPU section of a report: registers at the exception, the words at the stack pointer and
// the bytes at the exception address.
#pragma once

#include "symbols/StackScan.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace crashreport {

// The registers the section shows, each as wide as the build's registers.
struct TQzCpuRegisters {
    std::uint64_t ax = 0, di = 0, bx = 0, si = 0, cx = 0, sp = 0, dx = 0, ip = 0;
};

// Size of the i386 processor context record (without its extended registers).
inline constexpr std::size_t kContext32Size = 204;
// Bytes of the x86-64 context record up to and including its instruction pointer.
inline constexpr std::size_t kContext64Size = 256;

// The registers of a captured context record, read by the record's offsets; none when the
// bytes are fewer than the record.
std::optional<TQzCpuRegisters> RegistersFromContext32(std::span<const std::uint8_t> context);
std::optional<TQzCpuRegisters> RegistersFromContext64(std::span<const std::uint8_t> context);

struct TQzCpuTitles {
    std::string registers = "Registers";
    std::string stack = "Stack";
    std::string memoryDump = "Memory Dump";
};

// The section text. i686: 32-bit registers and stack words, 8-digit addresses; x86-64: 64-bit
// registers and stack words, 16-digit addresses. Without registers each value reads "????"
// padded with spaces. Dump lines only when 16 stack words and 256 bytes at the exception
// address are readable.
std::string BuildCPUText(const TQzCpuRegisters* registers, std::uint64_t stackPointer,
                         std::uint64_t exceptionAddress, const IQzMemory& memory, QzArch arch,
                         const TQzCpuTitles& titles = {});

} // namespace crashreport
