// The disassembler over any code bytes: every instruction from the start to the end of the
// mapped bytes, with the callbacks set, and once from every byte offset of a short input.
#include "unit/crashreport/FakeQzMemory.h"
#include "fuzz/FuzzDriver.h"
#include "symbols/Qzdisasm.h"

using namespace crashreport;

namespace {

constexpr std::uint64_t kCode = 0x401000;

} // namespace

std::vector<std::string> FuzzSeeds()
{
    // The explicit lengths keep the zero bytes inside the literals, where a plain C string would
    // end.
    return {
        std::string("\x55\x8B\xEC\x83\xC4\xF0\x8B\x45\xF8\xC7\x45\xF8\x01\x00\x00\x00\x0F\xA2\x66\x8B\xC8",
                    21),
        std::string("\x8A\x03\xE8\x10\x00\x00\x00\xEB\xFE\xFF\x15\x00\x20\x40\x00\xC3", 16),
        std::string("\xF3\xA5\x0F\x1F\x44\x00\x00\xD9\x45\x08\xDD\x1C\x24\x66\x0F\x6F\xC1\xCD\x03", 19),
        std::string(20, '\x66') + "\x90",
        std::string("\x48\x8B\x05\x78\x56\x34\x12\x0F\x84\x00\x01\x00\x00\xD6", 14),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    // The mapping holds exactly the input's bytes, so an instruction cut off by the end of the
    // input meets unmapped memory.
    FakeQzMemory memory;
    memory.Map(kCode, std::vector<std::uint8_t>(data, data + size));
    TDisAsm disasm(memory);
    // Each callback appends to the text it is given, so the paths that let a caller extend an
    // instruction's text run as well.
    disasm.OnJumpInstr = [](std::uint64_t, std::uint64_t, std::string& text) { text += " ; jump"; };
    disasm.OnCallInstr = [](std::uint64_t, std::uint64_t, std::string& text) { text += " ; call"; };
    disasm.OnRef = [](std::uint64_t, std::uint32_t, std::string& text) { text += " ; ref"; };
    disasm.OnAddressRef = [](const TdaRef&, int, std::string& text) { text += " ; address"; };
    disasm.OnImmidiateData = [](std::uint64_t, int, std::string& text, bool) { text += " ; data"; };
    for (std::size_t at = 0; at < size;) {
        std::size_t length = 0;
        disasm.GetInstruction(kCode + at, length);
        // Checked before the step: a length of 0 would keep the loop at the same place forever,
        // and 15 bytes is the longest x86 instruction.
        if (length == 0 || length > 15)
            FuzzFail("an instruction of no bytes or more than 15");
        at += length;
    }
    TDisAsm plain(memory);
    // Starts at each of the first 64 offsets, so decoding also begins in the middle of
    // instructions, this time with no callbacks set. The lengths are not checked here.
    for (std::size_t at = 0; at < size && at < 64; ++at) {
        std::size_t length = 0;
        plain.GetInstruction(kCode + at, length);
    }
}
