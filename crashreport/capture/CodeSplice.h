#pragma once

// Code splices: the first whole instructions of a routine (at least 5 bytes)
// move into a trampoline that runs them and jumps back, and the routine
// starts with a 5-byte relative jump to its replacement. Memory access goes
// through ICodeMemory, so the relocation and bookkeeping run on any buffer.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

// Base of the hooking errors.
class EHookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// The routine to divert has no address.
class EProcNull : public EHookError {
public:
    explicit EProcNull(std::string_view name);
};
// The diversion could not be made.
class EHookingError : public EHookError {
public:
    explicit EHookingError(std::string_view name);
};

class ICodeMemory {
public:
    // Copies bytes at `address`; false when the range is not readable.
    virtual bool Read(std::uintptr_t address, std::span<std::uint8_t> out) = 0;
    // Writes code bytes (protection made writable and put back); false on failure.
    virtual bool Write(std::uintptr_t address, std::span<const std::uint8_t> bytes) = 0;
    // Executable memory for a trampoline; 0 on failure.
    virtual std::uintptr_t Allocate(std::size_t size) = 0;
    virtual void Free(std::uintptr_t address) = 0;

protected:
    ~ICodeMemory() = default;
};

// The 5 bytes E9 rel32 of a jump from `at` to `target`; throws EHookingError
// (`name`) when the distance does not fit 32 bits (64-bit code only: with
// 4-byte pointers the displacement wraps).
std::vector<std::uint8_t> RelativeJump(std::uintptr_t at, std::uintptr_t target, std::size_t pointerSize,
                                       std::string_view name);

// The address itself, or, when it holds FF 25 (a jump through a pointer, as in
// an import stub), the address stored in that pointer. The pointer is absolute
// with 4-byte pointers and relative to the next instruction with 8-byte ones.
std::uintptr_t ConvertAddress(ICodeMemory& memory, std::uintptr_t address,
                              std::size_t pointerSize = sizeof(void*));

struct TTrampolinePlan {
    std::size_t copiedLength = 0;       // whole instructions, at least 5 bytes
    std::vector<std::uint8_t> original; // the routine's first copiedLength bytes
    std::vector<std::uint8_t> code;     // the trampoline placed at its address
};

// Number of bytes of whole instructions at the start of `code` that cover at least 5.
std::size_t CopiedLength(std::span<const std::uint8_t> code);

// The trampoline for the routine whose first bytes are `head` (at least the
// copied length plus 15 bytes of look-ahead are enough), placed at
// `trampoline`: the copied instructions with relative jumps and calls that
// leave the copied range relocated, a jump back to routine + copied length,
// then a 5-byte jump for each short jump that leaves the range.
TTrampolinePlan PlanTrampoline(std::span<const std::uint8_t> head, std::uintptr_t routine,
                               std::uintptr_t trampoline, std::size_t pointerSize, std::string_view name);

// Size of the trampoline PlanTrampoline builds for `head`.
std::size_t TrampolineSize(std::span<const std::uint8_t> head, std::uintptr_t routine);

// The process's splices, in the order made. Not thread-safe: splices are made
// and undone by the module's start-up and shutdown.
class TSpliceTable {
public:
    explicit TSpliceTable(ICodeMemory& memory, std::size_t pointerSize = sizeof(void*))
        : memory_(memory), pointerSize_(pointerSize)
    {
    }
    ~TSpliceTable() { UnhookAll(); }
    TSpliceTable(const TSpliceTable&) = delete;
    TSpliceTable& operator=(const TSpliceTable&) = delete;

    // Diverts `routine` to `replacement`; returns the trampoline through which
    // the replacement calls the routine. A routine is spliced once: a second
    // call returns the first trampoline and writes nothing.
    std::uintptr_t Hook(std::uintptr_t routine, std::uintptr_t replacement, std::string_view name);
    // Writes the routine's first bytes back and frees its trampoline; false
    // when it was not spliced.
    bool Unhook(std::uintptr_t routine);
    // Undoes every splice, the last made first.
    void UnhookAll();
    std::size_t Count() const { return splices_.size(); }

private:
    struct TSplice {
        std::uintptr_t routine;
        std::uintptr_t trampoline;
        std::vector<std::uint8_t> original;
    };

    ICodeMemory& memory_;
    std::size_t pointerSize_;
    std::vector<TSplice> splices_;
};

} // namespace crashreport
