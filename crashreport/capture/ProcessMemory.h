#pragma once

// The process's own memory: readability tests and code patches.

#include "base/ClassNames.h"
#include "capture/CodeSplice.h"

#include <cstddef>
#include <cstdint>

namespace crashreport {

// Every byte of the range lies in committed memory that is readable (no
// guard or no-access page), region by region.
bool IsValidBlockAddr(const void* address, std::size_t length) noexcept;

// IsValidBlockAddr as the class-name tests take it.
const TReadableTest& ReadableTest();

// Code of this process: writes through a short-lived writable protection
// that is put back at once (and flush the instruction cache); trampolines are
// executable and read-only except while written.
class TProcessCodeMemory final : public ICodeMemory {
public:
    bool Read(std::uintptr_t address, std::span<std::uint8_t> out) override;
    bool Write(std::uintptr_t address, std::span<const std::uint8_t> bytes) override;
    std::uintptr_t Allocate(std::size_t size) override;
    void Free(std::uintptr_t address) override;
};

// Writes `size` bytes over code or a table slot as described above.
bool PatchCode(void* address, const void* source, std::size_t size) noexcept;

} // namespace crashreport
