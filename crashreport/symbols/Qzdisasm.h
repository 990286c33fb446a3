// A table-driven disassembler of 32-bit x86 code (Intel operand order, "$" before hexadecimal
// numbers) reading through a memory reader, and the report's assembler section built on it.
#pragma once

#include "symbols/StackScan.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace crashreport {

enum class TRegister : std::uint8_t { rEax, rEcx, rEdx, rEbx, rEsp, rEbp, rEsi, rEdi };

// The registers and displacement of one memory operand. multiplyReg1 0: no first register.
struct TdaRef {
    std::uint32_t multiplyReg1 = 0;
    TRegister ARegister1 = TRegister::rEax;
    std::uint32_t multiplyReg2 = 0;
    TRegister ARegister2 = TRegister::rEax;
    std::uint32_t Immidiate = 0; // sum of the operand's displacements
};

class TDisAsm {
public:
    // codeAddress: where the number stands in the code; text: its printed form, to change at will.
    using TJumpInstrProc =
        std::function<void(std::uint64_t codeAddress, std::uint64_t target, std::string& text)>;
    using TCallInstrProc = TJumpInstrProc;
    using TRefProc = std::function<void(std::uint64_t codeAddress, std::uint32_t value, std::string& text)>;
    using TAddressRefProc = std::function<void(const TdaRef& ref, int size, std::string& text)>;
    using TImmidiateDataProc =
        std::function<void(std::uint64_t codeAddress, int size, std::string& text, bool isSigned)>;

    explicit TDisAsm(const IQzMemory& memory) : memory_(memory) {}

    TJumpInstrProc OnJumpInstr;
    TCallInstrProc OnCallInstr;
    TRefProc OnRef;
    TAddressRefProc OnAddressRef;
    TImmidiateDataProc OnImmidiateData;

    // The instruction at the address as text; size receives the bytes decoded, prefixes
    // included. Bytes that cannot be read end the instruction: what was read is shown as data.
    // An instruction longer than 15 bytes (a run of prefixes) is refused as the processor
    // refuses it: its first byte is shown as data.
    std::string GetInstruction(std::uint64_t address, std::size_t& size);

private:
    struct State;
    std::string Expand(State& s);
    std::string Operand(State& s, char letter, char sizeLetter, char param);
    std::string At(State& s, char kind, char param);
    std::string ModRMOperand(State& s, int size);
    // The size marker of a memory operand (a size other than 4 or none asks for the size
    // word) and its segment override.
    static std::string MemoryPrefix(State& s, int size);
    // A 32-bit displacement read from the code, added to the reference record.
    std::string Displacement32(State& s);
    std::string Reference32(std::uint64_t at, std::uint32_t value);

    const IQzMemory& memory_;
};

struct TQzAsmSectionParams {
    // x86-64: 16-digit addresses and 8-byte import pointers; the code is still read with the
    // i386 tables (REX prefixes show as inc and dec).
    QzArch arch = QzArch::i686;
    std::string title = "Assembler Information";
    // The record of an address with the module's debug data read on demand.
    std::function<TQuenzelDebugInfo(std::uint64_t address)> lookup;
    // The class name when the address is that of a live object.
    std::function<std::optional<std::string>(std::uint64_t address)> objectClassName;
};

struct TQzAsmSection {
    std::string heading; // title, ":", CR LF and a rule as long as the longest line
    std::string text;    // the lines, each ending with CR LF; empty when nothing can be read
};

// The code around the exception address: up to 10 instructions before it, the marked one, up
// to 10 after it (a return ends the listing early), procedure and source line as comments.
TQzAsmSection AssemblerSection(std::uint64_t exceptionAddress, const IQzMemory& memory,
                               const TQzAsmSectionParams& params);

} // namespace crashreport
