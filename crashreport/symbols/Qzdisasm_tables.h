// The disassembler's templates: the mnemonic padded to 8 characters, then operand codes
// ("#" letter size parameter, "@" kind parameter) and literal text; "%c " marks no instruction.
#pragma once

#include <array>
#include <string>

namespace crashreport {

struct TQzDisasmTables {
    std::array<std::string, 256> oneByte;
    std::array<std::string, 256> twoByte; // after 0F
    std::array<std::string, 80> groups;   // groups a..j, by the ModRM reg field
    std::array<std::string, 32> tails;    // tails 1..4, by the ModRM reg field
    std::array<std::string, 576> fpu;     // per escape D8..DF: 8 memory forms, 64 register forms
};

const TQzDisasmTables& DisasmTables();

} // namespace crashreport
