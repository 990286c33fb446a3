#include "symbols/Qzdisasm.h"

#include "capture/InstructionLengths.h"
#include "symbols/Qzdisasm_tables.h"
#include "text/NumberText.h"
#include "symbols/AddressLookup.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace crashreport {

namespace {

// The instruction cannot be decoded: a byte of it could not be read, or it would be longer
// than the processor accepts.
struct TCodeReadFault {};

constexpr std::uint64_t kMaxInstructionLength = 15;

const char* const kRegs32[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
const char* const kRegs16[8] = {"ax", "cx", "dx", "bx", "sp", "bp", "si", "di"};
const char* const kRegs8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};
const char* const kSegments[6] = {"es", "cs", "ss", "ds", "fs", "gs"};
const char* const kBase16[8] = {"[bx+si", "[bx+di", "[bp+si", "[bp+di", "[si", "[di", "[bp", "[bx"};

std::string RegisterName(int number, int size)
{
    if (size == 1)
        return kRegs8[number & 7];
    return size == 4 ? kRegs32[number & 7] : kRegs16[number & 7];
}

// Text that the expansion passes copy as it is: "^", its length, the text (in pieces of 255).
std::string Protect(const std::string& text)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); at += 255) {
        const std::string piece = text.substr(at, 255);
        out += '^';
        out += static_cast<char>(piece.size());
        out += piece;
    }
    return out;
}

std::string SignedHex(std::int64_t value, int bytes)
{
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : value;
    return (value < 0 ? "-$" : "+$") + UpperHex(magnitude, 2 * bytes);
}

std::int64_t SignExtend(std::uint64_t value, int bytes)
{
    if (bytes >= 8)
        return static_cast<std::int64_t>(value);
    const std::uint64_t sign = 1ull << (8 * bytes - 1);
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

struct TDisAsm::State {
    std::uint64_t start = 0;
    std::uint64_t pos = 0;
    int operandSize = 4;
    int addressSize = 4;
    std::string segment;
    bool sizePrefix = true;
    int modrm = -1;
    int sib = -1;
    TdaRef ref;
    const IQzMemory* memory = nullptr;

    std::uint8_t Byte()
    {
        if (pos - start >= kMaxInstructionLength)
            throw TCodeReadFault{};
        std::uint8_t b = 0;
        if (!memory->Read(pos, &b, 1))
            throw TCodeReadFault{};
        ++pos;
        return b;
    }
    std::uint64_t Value(int bytes)
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t(Byte()) << (8 * i);
        return v;
    }
    int ModRM()
    {
        if (modrm < 0)
            modrm = Byte();
        return modrm;
    }
    int Sib()
    {
        if (sib < 0)
            sib = Byte();
        return sib;
    }
    int Size(char letter) const
    {
        switch (letter) {
        case 'b':
            return 1;
        case 'w':
            return 2;
        case 'd':
            return 4;
        case 'q':
            return 8;
        case 's':
            return 6;
        case 't':
            return 10;
        case 'v':
            return operandSize;
        case 'a':
            return operandSize == 2 ? 4 : 8;
        case 'c':
            return operandSize == 4 ? 2 : 1;
        case 'p':
            return addressSize + 2;
        default:
            return 0;
        }
    }
};

std::string TDisAsm::Reference32(std::uint64_t at, std::uint32_t value)
{
    std::string text = "$" + UpperHex(value, 8);
    if (OnRef)
        OnRef(at, value, text);
    return Protect(text);
}

std::string TDisAsm::Displacement32(State& s)
{
    const std::uint64_t at = s.pos;
    const auto value = static_cast<std::uint32_t>(s.Value(4));
    s.ref.Immidiate += value;
    return Reference32(at, value);
}

std::string TDisAsm::MemoryPrefix(State& s, int size)
{
    if (size != 4 && size != 0)
        s.sizePrefix = true;
    std::string text = "%s";
    text += static_cast<char>(size);
    if (!s.segment.empty())
        text += s.segment + ":";
    return text;
}

std::string TDisAsm::ModRMOperand(State& s, int size)
{
    const int modrm = s.ModRM();
    const int mod = modrm >> 6, rm = modrm & 7;
    if (mod == 3)
        return RegisterName(rm, size);
    std::string text = MemoryPrefix(s, size);
    if (s.addressSize == 4) {
        if (mod == 0 && rm == 5) {
            text += "[" + Displacement32(s) + "]";
        } else {
            if (rm == 4) {
                const int sib = s.Sib();
                const int scale = 1 << (sib >> 6), index = (sib >> 3) & 7, base = sib & 7;
                if (base == 5 && mod == 0) {
                    text += "[" + Displacement32(s);
                } else {
                    text += std::string("[") + kRegs32[base];
                    s.ref.multiplyReg2 = 1;
                    s.ref.ARegister2 = static_cast<TRegister>(base);
                }
                if (index != 4) {
                    text += std::string("+") + kRegs32[index];
                    if (scale > 1)
                        text += "*" + std::to_string(scale);
                    s.ref.multiplyReg1 = static_cast<std::uint32_t>(scale);
                    s.ref.ARegister1 = static_cast<TRegister>(index);
                }
            } else {
                text += std::string("[") + kRegs32[rm];
                s.ref.multiplyReg1 = 1;
                s.ref.ARegister1 = static_cast<TRegister>(rm);
            }
            if (mod == 1) {
                const std::int64_t d = SignExtend(s.Value(1), 1);
                s.ref.Immidiate += static_cast<std::uint32_t>(d);
                text += SignedHex(d, 1);
            } else if (mod == 2) {
                text += "+" + Displacement32(s);
            }
            text += "]";
        }
    } else {
        if (mod == 0 && rm == 6) {
            const auto value = static_cast<std::uint32_t>(s.Value(2));
            s.ref.Immidiate += value;
            text += "[$" + UpperHex(value, 4) + "]";
        } else {
            text += kBase16[rm];
            if (mod == 1) {
                const std::int64_t d = SignExtend(s.Value(1), 1);
                s.ref.Immidiate += static_cast<std::uint32_t>(d);
                text += SignedHex(d, 1);
            } else if (mod == 2) {
                const auto value = static_cast<std::uint32_t>(s.Value(2));
                s.ref.Immidiate += value;
                text += "+$" + UpperHex(value, 4);
            }
            text += "]";
        }
    }
    if (OnAddressRef)
        OnAddressRef(s.ref, size, text);
    return text;
}

std::string TDisAsm::Operand(State& s, char letter, char sizeLetter, char param)
{
    const int size = s.Size(sizeLetter);
    if (sizeLetter == ' ')
        s.sizePrefix = false;
    switch (letter) {
    case 'A': {
        const std::string segment = s.segment.empty() ? "" : s.segment + ":";
        if (size == 6) {
            const std::uint64_t at = s.pos;
            const auto value = static_cast<std::uint32_t>(s.Value(4));
            s.Value(2);
            return segment + Reference32(at, value);
        }
        if (size == 4) {
            const auto value = s.Value(2);
            s.Value(2);
            return segment + "$" + UpperHex(value, 2);
        }
        return "???";
    }
    case 'C':
    case 'D':
    case 'T':
        s.sizePrefix = false;
        if (size != 4)
            return "???";
        return std::string(1, letter) + std::to_string((s.ModRM() >> 3) & 7);
    case 'E':
    case 'M':
    case 'R':
        return ModRMOperand(s, size);
    case 'G':
        s.sizePrefix = false;
        return RegisterName((s.ModRM() >> 3) & 7, size);
    case 'H':
    case 'I': {
        const std::uint64_t at = s.pos;
        const std::uint64_t value = s.Value(size);
        const bool isSigned = letter == 'H';
        std::string text =
            isSigned ? SignedHex(SignExtend(value, size), size) : "$" + UpperHex(value, 2 * size);
        if (OnImmidiateData)
            OnImmidiateData(at, size, text, isSigned);
        return Protect(text);
    }
    case 'J': {
        const std::uint64_t at = s.pos;
        const std::int64_t displacement = SignExtend(s.Value(size), size);
        std::uint64_t target = s.pos + static_cast<std::uint64_t>(displacement);
        if (s.start <= 0xFFFFFFFFull)
            target &= 0xFFFFFFFFull;
        std::string text = SignedHex(displacement, size);
        const auto& callback = param == 'c' ? OnCallInstr : OnJumpInstr;
        if (callback)
            callback(at, target, text);
        return Protect(text);
    }
    case 'O': {
        std::string text = MemoryPrefix(s, size);
        if (s.addressSize == 2)
            return text + "[$" + UpperHex(s.Value(2), 4) + "]";
        text += "[" + Displacement32(s) + "]";
        if (OnAddressRef)
            OnAddressRef(s.ref, size, text);
        return text;
    }
    case 'P':
        s.sizePrefix = false;
        return "MM" + std::to_string((s.ModRM() >> 3) & 7);
    case 'Q':
        if ((s.ModRM() >> 6) == 3) {
            s.sizePrefix = false;
            return "MM" + std::to_string(s.ModRM() & 7);
        }
        return ModRMOperand(s, size);
    case 'S': {
        const int reg = (s.ModRM() >> 3) & 7;
        return reg < 6 ? kSegments[reg] : "";
    }
    default:
        return "";
    }
}

std::string TDisAsm::At(State& s, char kind, char param)
{
    const auto& tables = DisasmTables();
    switch (kind) {
    case 'c':
        if (param == '2')
            return tables.twoByte[s.Byte()];
        if (param >= 'a' && param <= 'h') {
            const int modrm = s.ModRM();
            return tables.fpu[(param - 'a') * 72 + (modrm >= 0xC0 ? 8 + modrm - 0xC0 : (modrm >> 3) & 7)];
        }
        return "";
    case 'e':
        return (s.operandSize == 4 ? "e" : "") + std::string(1, param);
    case 'g':
        if (param >= 'a' && param <= 'j')
            return tables.groups[(param - 'a') * 8 + ((s.ModRM() >> 3) & 7)];
        return "";
    case 'h':
        if (param >= '1' && param <= '4')
            return tables.tails[(param - '1') * 8 + ((s.ModRM() >> 3) & 7)];
        return "";
    case 'm':
        s.sizePrefix = true;
        return "";
    case 'o': {
        const bool four = s.operandSize == 4;
        if (param == '2')
            return four ? "w" : "b";
        if (param == '4')
            return four ? "d" : "w";
        if (param == '8')
            return four ? "q" : "d";
        return "";
    }
    case 'p': {
        static const std::string segments = "ecsdfg";
        const auto n = segments.find(param);
        if (n == std::string::npos)
            return "";
        const char* const names[6] = {"es", "cs", "ss", "ds", "fs", "gs"};
        s.segment = names[n];
        return tables.oneByte[s.Byte()];
    }
    case 's':
        if (param == 'o')
            s.operandSize = 2;
        else if (param == 'a')
            s.addressSize = 2;
        return tables.oneByte[s.Byte()];
    default:
        return "";
    }
}

std::string TDisAsm::Expand(State& s)
{
    std::string t = DisasmTables().oneByte[s.Byte()];
    // First pass: operand and kind codes; protected pieces are passed over.
    for (std::size_t i = 0; i + 2 < t.size();) {
        const char c = t[i];
        if (c == '#') {
            if (t.size() < i + 4)
                t.resize(i + 4, ' ');
            t.replace(i, 4, Operand(s, t[i + 1], t[i + 2], t[i + 3]));
        } else if (c == '@') {
            t.replace(i, 3, At(s, t[i + 1], t[i + 2]));
        } else if (c == '^') {
            i += 2 + static_cast<unsigned char>(t[i + 1]);
        } else {
            ++i;
        }
    }
    // Second pass: data bytes, size words, protection markers.
    std::string out;
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c == '^' && i + 1 < t.size()) {
            const std::size_t n = static_cast<unsigned char>(t[i + 1]);
            out += t.substr(i + 2, n);
            i += 2 + n;
        } else if (c == '%' && i + 2 < t.size()) {
            if (t[i + 1] == 'c') {
                std::string data = "DB      ";
                for (std::uint64_t at = s.start; at < s.pos; ++at) {
                    std::uint8_t b = 0;
                    memory_.Read(at, &b, 1);
                    data += (at == s.start ? "$" : ", $") + UpperHex(b, 2);
                }
                out += data + "  //";
            } else if (t[i + 1] == 's' && s.sizePrefix) {
                switch (t[i + 2]) {
                case 2:
                    out += "word ptr ";
                    break;
                case 4:
                    out += "dword ptr ";
                    break;
                case 6:
                    break;
                case 8:
                    out += "qword ptr ";
                    break;
                case 10:
                    out += "tbyte ptr ";
                    break;
                default:
                    out += "byte ptr ";
                    break;
                }
            }
            i += 3;
        } else {
            out += c;
            ++i;
        }
    }
    return TrimRight(out);
}

std::string TDisAsm::GetInstruction(std::uint64_t address, std::size_t& size)
{
    State s;
    s.start = s.pos = address;
    s.memory = &memory_;
    try {
        std::string text = Expand(s);
        size = static_cast<std::size_t>(s.pos - s.start);
        return text;
    } catch (const TCodeReadFault&) {
        std::uint8_t first = 0;
        size = 1;
        if (!memory_.Read(address, &first, 1))
            return "???";
        return "DB      $" + UpperHex(first, 2);
    }
}

namespace {

bool ShowsProcedure(TQuenzelDebugDetail detail)
{
    return detail == ddProcedure || detail == ddUnitAndProcedure || detail == ddSourceCode;
}

bool Readable(const IQzMemory& memory, std::uint64_t address)
{
    return memory.IsReadable(address, 1);
}

// The start from which whole instructions land on the exception address, with at most 10 of
// them before it.
std::uint64_t ListingStart(std::uint64_t exception, std::uint64_t first,
                           const std::vector<std::uint8_t>& code)
{
    for (std::uint64_t s = first; s < exception; ++s) {
        std::vector<std::uint64_t> starts;
        std::uint64_t p = s;
        while (p < exception) {
            std::size_t size = 1;
            bool decoded = false;
            try {
                decoded = GetAsmSize(std::span(code).subspan(static_cast<std::size_t>(p - first)), size);
            } catch (const TCodeRangeError&) {
                break;
            }
            if (decoded)
                starts.push_back(p);
            p += decoded ? size : 1;
        }
        if (p == exception)
            return starts.size() > 10 ? starts[starts.size() - 10] : s;
    }
    return exception;
}

std::string CodePart(const std::string& line)
{
    return TrimRight(line.substr(0, line.find(';')));
}

} // namespace

TQzAsmSection AssemblerSection(std::uint64_t exceptionAddress, const IQzMemory& memory,
                               const TQzAsmSectionParams& params)
{
    TQzAsmSection section;
    std::vector<std::string> lines;
    const std::uint64_t e = exceptionAddress;
    if (memory.IsReadable(e, 4)) {
        std::uint64_t first = e;
        while (first > 0 && e - (first - 1) <= 70 && Readable(memory, first - 1))
            --first;
        std::uint64_t last = e + 3;
        while (last < e + 70 && Readable(memory, last + 1))
            ++last;
        std::vector<std::uint8_t> code(static_cast<std::size_t>(last - first + 1));
        memory.Read(first, code.data(), code.size());
        const std::uint64_t start = ListingStart(e, first, code);

        auto lookup = [&](std::uint64_t address) {
            return params.lookup ? params.lookup(address) : TQuenzelDebugInfo{};
        };
        TDisAsm disasm(memory);
        auto annotate = [&](std::uint64_t, std::uint64_t address, std::string& text) {
            const std::uint64_t target = ConvertAddress(memory, address, params.arch);
            const TQuenzelDebugInfo info = lookup(target);
            if (info.detail >= ddProcedure) {
                text = QualifiedName(info);
                if (info.procedureLine > 1)
                    text += " (Line=" + std::to_string(info.line) + ")";
            } else if (params.objectClassName) {
                if (auto name = params.objectClassName(target))
                    text = *name;
            }
        };
        disasm.OnJumpInstr = annotate;
        disasm.OnCallInstr = annotate;
        disasm.OnRef = [&](std::uint64_t at, std::uint32_t value, std::string& text) {
            annotate(at, value, text);
        };
        disasm.OnImmidiateData = [&](std::uint64_t, int size, std::string& text, bool isSigned) {
            if (size != 4 || isSigned || text.size() < 2 || text[0] != '$')
                return;
            const std::uint64_t address = std::strtoull(text.c_str() + 1, nullptr, 16);
            std::string chars;
            bool ended = false;
            for (std::uint64_t at = address; at < address + 32; ++at) {
                std::uint8_t b = 0;
                if (!memory.Read(at, &b, 1))
                    break;
                if (b == 0) {
                    ended = true;
                    break;
                }
                chars += b < 32 ? '.' : static_cast<char>(b);
            }
            if (chars.empty() && !ended)
                return;
            text += "  ; '" + chars + "'" + (ended ? "" : "...");
        };

        const int digits = params.arch == QzArch::x86_64 ? 16 : 8;
        std::size_t codeWidth = 0, leading = 0;
        int after = 0;
        std::string previousName, previousLine;
        for (std::uint64_t address = start; address <= last;) {
            std::size_t size = 1;
            std::string line = UpperHex(address, digits) + "  " + disasm.GetInstruction(address, size);
            codeWidth = std::max(codeWidth, CodePart(line).size());
            if (address == e)
                line += "  ; <-- EXCEPTION";
            const TQuenzelDebugInfo info = lookup(address);
            if (ShowsProcedure(info.detail)) {
                const std::string name = QualifiedName(info) + " ";
                const std::string lineText =
                    "Line=" + std::to_string(info.line) + " - Offset=" + std::to_string(info.procedureLine);
                std::string comment;
                if (name != previousName) {
                    comment = name;
                    previousName = name;
                    if (address <= e)
                        leading = lines.size();
                }
                if (lineText != previousLine) {
                    comment += comment.empty() ? lineText : "(" + lineText + ")";
                    previousLine = lineText;
                }
                if (!comment.empty()) {
                    if (!lines.empty())
                        lines.push_back(";");
                    lines.push_back("; " + comment);
                    lines.push_back("; " + std::string(comment.size(), '-'));
                }
            }
            lines.push_back(line);
            if (address > e) {
                std::uint8_t opcode = 0;
                memory.Read(address, &opcode, 1);
                if (++after >= 10 || (opcode >= 0xC2 && opcode <= 0xCB))
                    break;
            }
            address += size;
        }
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(leading));
        if (!lines.empty() && lines.front() == ";")
            lines.erase(lines.begin());

        const std::size_t width = codeWidth + 2;
        for (auto& line : lines) {
            const auto semicolon = line.find(';');
            if (semicolon != std::string::npos && semicolon > 0 && semicolon < width) {
                std::string code = CodePart(line);
                code.resize(width, ' ');
                line = code + line.substr(semicolon);
            }
        }
    }
    std::size_t longest = params.title.size() + 1;
    for (const auto& line : lines) {
        longest = std::max(longest, line.size());
        section.text += line + "\r\n";
    }
    section.heading = params.title + ":\r\n" + std::string(longest, '-');
    return section;
}

} // namespace crashreport
