#include "symbols/Qzdisasm_tables.h"

#include <initializer_list>
#include <tuple>
#include <utility>

namespace crashreport {

namespace {

constexpr const char* kNone = "%c ";

// "mov #Gv , #Ev " -> "mov     #Gv , #Ev ": the first word padded to 8 when operands follow.
std::string Entry(const std::string& source)
{
    if (source.rfind("%c ", 0) == 0 && source.size() > 3)
        return "%c " + Entry(source.substr(3));
    const auto space = source.find(' ');
    if (source.empty() || source[0] == '@' || source[0] == '%' || space == std::string::npos ||
        space + 1 == source.size())
        return source;
    std::string word = source.substr(0, space);
    word.resize(word.size() < 8 ? 8 : word.size() + 1, ' ');
    return word + source.substr(space + 1);
}

// A group entry: the mnemonic always padded, operands come from the template.
std::string GroupEntry(const char* mnemonic)
{
    if (std::string(mnemonic) == kNone)
        return kNone;
    std::string word = mnemonic;
    word.resize(word.size() < 8 ? 8 : word.size() + 1, ' ');
    return word;
}

const char* const kConditions[16] = {"o", "no", "b", "nb", "z", "nz", "be", "nbe",
                                     "s", "ns", "p", "np", "l", "nl", "le", "nle"};
const char* const kRegisters32[8] = {"@eax", "@ecx", "@edx", "@ebx", "@esp", "@ebp", "@esi", "@edi"};
const char* const kRegisters8[8] = {"al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"};

void OneByte(std::array<std::string, 256>& t)
{
    const char* const alu[8] = {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"};
    const char* const aluTail[8][2] = {{"push es", "pop es"}, {"push cs", "@c2"}, {"push ss", "pop ss"},
                                       {"push ds", "pop ds"}, {"@pe", "daa"},     {"@pc", "das"},
                                       {"@ps", "aaa"},        {"@pd", "aas"}};
    for (int op = 0; op < 8; ++op) {
        const std::string m = alu[op];
        const int base = op * 8;
        t[base + 0] = Entry(m + " #Eb , #Gb ");
        t[base + 1] = Entry(m + " #Ev , #Gv ");
        t[base + 2] = Entry(m + " #Gb , #Eb ");
        t[base + 3] = Entry(m + " #Gv , #Ev ");
        t[base + 4] = Entry(m + " al, #Ib ");
        t[base + 5] = Entry(m + " @eax, #Iv ");
        t[base + 6] = Entry(aluTail[op][0]);
        t[base + 7] = Entry(aluTail[op][1]);
    }
    for (int r = 0; r < 8; ++r) {
        t[0x40 + r] = Entry(std::string("inc ") + kRegisters32[r]);
        t[0x48 + r] = Entry(std::string("dec ") + kRegisters32[r]);
        t[0x50 + r] = Entry(std::string("push ") + kRegisters32[r]);
        t[0x58 + r] = Entry(std::string("pop ") + kRegisters32[r]);
        t[0x90 + r] = r == 0 ? "nop" : Entry(std::string("xchg @eax, ") + kRegisters32[r]);
        t[0xB0 + r] = Entry(std::string("mov ") + kRegisters8[r] + ", #Ib ");
        t[0xB8 + r] = Entry(std::string("mov ") + kRegisters32[r] + ", #Iv ");
    }
    for (int c = 0; c < 16; ++c)
        t[0x70 + c] = Entry(std::string("j") + kConditions[c] + " #Jbj");
    const std::initializer_list<std::pair<int, const char*>> rest = {
        {0x60, "pusha"},
        {0x61, "popa"},
        {0x62, "bound #Gv , #Ma "},
        {0x63, "arpl #Ew , #Gw "},
        {0x64, "@pf"},
        {0x65, "@pg"},
        {0x66, "@so"},
        {0x67, "@sa"},
        {0x68, "push #Iv "},
        {0x69, "imul #Gv , #Ev , #Iv "},
        {0x6A, "push #Ib "},
        {0x6B, "imul #Gv , #Ev , #Ib "},
        {0x6C, "insb"},
        {0x6D, "ins@o4"},
        {0x6E, "outsb"},
        {0x6F, "outs@o4"},
        {0x80, "@ga#Eb , #Ib "},
        {0x81, "@ga#Ev , #Iv "},
        {0x82, "@ga#Eb , #Ib "},
        {0x83, "@ga#Ev , #Ib "},
        {0x84, "test #Eb , #Gb "},
        {0x85, "test #Ev , #Gv "},
        {0x86, "xchg #Eb , #Gb "},
        {0x87, "xchg #Ev , #Gv "},
        {0x88, "mov #Eb , #Gb "},
        {0x89, "mov #Ev , #Gv "},
        {0x8A, "mov #Gb , #Eb "},
        {0x8B, "mov #Gv , #Ev "},
        {0x8C, "mov #Ew , #Sw "},
        {0x8D, "lea #Gv , #M  "},
        {0x8E, "mov #Sw , #Ew "},
        {0x8F, "pop #Ev "},
        {0x98, "c@o2@o4@e "},
        {0x99, "c@o4@o8"},
        {0x9A, "call #Ap "},
        {0x9B, "wait"},
        {0x9C, "pushf"},
        {0x9D, "popf"},
        {0x9E, "sahf"},
        {0x9F, "lahf"},
        {0xA0, "mov al, #Ob "},
        {0xA1, "mov @eax, #Ov "},
        {0xA2, "mov #Ob , al"},
        {0xA3, "mov #Ov , @eax"},
        {0xA4, "movsb"},
        {0xA5, "movs@o4"},
        {0xA6, "cmpsb"},
        {0xA7, "cmps@o4"},
        {0xA8, "test al, #Ib "},
        {0xA9, "test @eax, #Iv "},
        {0xAA, "stosb"},
        {0xAB, "stos@o4"},
        {0xAC, "lodsb"},
        {0xAD, "lods@o4"},
        {0xAE, "scasb"},
        {0xAF, "scas@o4"},
        {0xC0, "@gb#Eb , #Ib "},
        {0xC1, "@gb#Ev , #Ib "},
        {0xC2, "ret #Iw "},
        {0xC3, "ret"},
        {0xC4, "%c les #Gv , #Mp "},
        {0xC5, "lds #Gv , #Mp "},
        {0xC6, "mov #Eb , #Ib "},
        {0xC7, "mov #Ev , #Iv "},
        {0xC8, "enter #Iw , #Ib "},
        {0xC9, "leave"},
        {0xCA, "ret #Iw "},
        {0xCB, "ret"},
        {0xCC, "int 3"},
        {0xCD, "int #Ib "},
        {0xCE, "into"},
        {0xCF, "iret"},
        {0xD0, "@gb#Eb , 1"},
        {0xD1, "@gb#Ev , 1"},
        {0xD2, "@gb#Eb , cl"},
        {0xD3, "@gb#Ev , cl"},
        {0xD4, "aam #Ib "},
        {0xD5, "aad #Ib "},
        {0xD6, kNone},
        {0xD7, "xlat"},
        {0xD8, "@ca"},
        {0xD9, "@cb"},
        {0xDA, "@cc"},
        {0xDB, "@cd"},
        {0xDC, "@ce"},
        {0xDD, "@cf"},
        {0xDE, "@cg"},
        {0xDF, "@ch"},
        {0xE0, "loopn #Jbj"},
        {0xE1, "loope #Jbj"},
        {0xE2, "loop #Jbj"},
        {0xE3, "jcxz #Jbj"},
        {0xE4, "in al, #Ib "},
        {0xE5, "in @eax, #Ib "},
        {0xE6, "out #Ib , al"},
        {0xE7, "out #Ib , @eax"},
        {0xE8, "call #Jvc"},
        {0xE9, "jmp #Jvj"},
        {0xEA, "jmp #Ap "},
        {0xEB, "jmp #Jbj"},
        {0xEC, "in al, dx"},
        {0xED, "in @eax, dx"},
        {0xEE, "out dx, al"},
        {0xEF, "out dx, @eax"},
        {0xF0, "lock"},
        {0xF1, kNone},
        {0xF2, "repne"},
        {0xF3, "rep"},
        {0xF4, "hlt"},
        {0xF5, "cmc"},
        {0xF6, "@gc@h1"},
        {0xF7, "@gc@h2"},
        {0xF8, "clc"},
        {0xF9, "stc"},
        {0xFA, "cli"},
        {0xFB, "sti"},
        {0xFC, "cld"},
        {0xFD, "std"},
        {0xFE, "@gd@h3"},
        {0xFF, "@ge@h4"},
    };
    for (const auto& [code, text] : rest)
        t[code] = Entry(text);
}

void TwoByte(std::array<std::string, 256>& t)
{
    t.fill(kNone);
    for (int c = 0; c < 16; ++c) {
        t[0x40 + c] = Entry(std::string("cmov") + kConditions[c] + " #Gv , #Ev ");
        t[0x80 + c] = Entry(std::string("j") + kConditions[c] + " #Jvj");
        t[0x90 + c] = Entry(std::string("set") + kConditions[c] + " #Eb ");
    }
    const char* const bswap[8] = {"eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi"};
    for (int r = 0; r < 8; ++r)
        t[0xC8 + r] = Entry(std::string("bswap ") + bswap[r]);
    const std::initializer_list<std::pair<int, const char*>> mmx = {
        {0x60, "punpcklbw"}, {0x61, "punpcklwd"}, {0x62, "punpckldq"}, {0x63, "packsswb"},
        {0x64, "pcmpgtb"},   {0x65, "pcmpgtw"},   {0x66, "pcmpgtd"},   {0x67, "packuswb"},
        {0x68, "punpckhbw"}, {0x69, "punpckhwd"}, {0x6A, "punpckhdq"}, {0x6B, "packssdw"},
        {0x74, "pcmpeqb"},   {0x75, "pcmpeqw"},   {0x76, "pcmpeqd"},   {0xD1, "psrlw"},
        {0xD2, "psrld"},     {0xD3, "psrlq"},     {0xD5, "pmullw"},    {0xD8, "psubusb"},
        {0xD9, "psubusw"},   {0xDB, "pand"},      {0xDC, "paddusb"},   {0xDD, "paddusw"},
        {0xDF, "pandn"},     {0xE1, "psraw"},     {0xE2, "psrad"},     {0xE5, "pmulhw"},
        {0xE8, "psubsb"},    {0xE9, "psubsw"},    {0xEB, "por"},       {0xEC, "paddsb"},
        {0xED, "paddsw"},    {0xEF, "pxor"},      {0xF1, "psllw"},     {0xF2, "pslld"},
        {0xF3, "psllq"},     {0xF5, "pmaddwd"},   {0xF8, "psubb"},     {0xF9, "psubw"},
        {0xFA, "psubd"},     {0xFC, "paddb"},     {0xFD, "paddw"},     {0xFE, "paddd"},
    };
    for (const auto& [code, mnemonic] : mmx)
        t[code] = Entry(std::string(mnemonic) + " #Pq , #Qq ");
    const std::initializer_list<std::pair<int, const char*>> rest = {
        {0x00, "@gf#Ew "},
        {0x02, "lar #Gv , #Ew "},
        {0x03, "lsl #Gv , #Ew "},
        {0x06, "clts"},
        {0x08, "invd"},
        {0x09, "wbinvd"},
        {0x0B, "ud2"},
        {0x20, "mov #Rd , #Cd "},
        {0x21, "mov #Rd , #Dd "},
        {0x22, "mov #Cd , #Rd "},
        {0x23, "mov #Dd , #Rd "},
        {0x24, "mov #Rd , #Td "},
        {0x26, "mov #Td , #Rd "},
        {0x30, "wrmsr"},
        {0x31, "rdtsc"},
        {0x32, "rdmsr"},
        {0x33, "rdpmc"},
        {0x34, "sysenter"},
        {0x35, "sysexit"},
        {0x6E, "movd #Pd , #Ed "},
        {0x6F, "movq #Pq , #Qq "},
        {0x71, "@gg#Qq , #Ib "},
        {0x72, "@gh#Qq , #Ib "},
        {0x73, "@gi#Qq , #Ib "},
        {0x77, "emms"},
        {0x7E, "movd #Ed , #Pd "},
        {0x7F, "movq #Qq , #Pq "},
        {0xA0, "push fs"},
        {0xA1, "pop fs"},
        {0xA2, "cpuid"},
        {0xA3, "bt #Ev , #Gv "},
        {0xA4, "shld #Ev , #Gv , #Ib "},
        {0xA5, "shld #Ev , #Gv , cl"},
        {0xA8, "push gs"},
        {0xA9, "pop gs"},
        {0xAA, "rsm"},
        {0xAB, "bts #Ev , #Gv "},
        {0xAC, "shrd #Ev , #Gv , #Ib "},
        {0xAD, "shrd #Ev , #Gv , cl"},
        {0xAF, "imul #Gv , #Ev "},
        {0xB0, "cmpxchg #Eb , #Gb "},
        {0xB1, "cmpxchg #Ev , #Gv "},
        {0xB2, "lss #Gv , #Mp "},
        {0xB3, "btr #Ev , #Gv "},
        {0xB4, "lfs #Gv , #Mp "},
        {0xB5, "lgs #Gv , #Mp "},
        {0xB6, "movzx #Gv , #Eb "},
        {0xB7, "movzx #Gv , #Ew "},
        {0xBB, "btc #Ev , #Gv "},
        {0xBC, "bsf #Gv , #Ev "},
        {0xBD, "bsr #Gv , #Ev "},
        {0xBE, "movsx #Gv , #Eb "},
        {0xBF, "movsx #Gv , #Ew "},
        {0xC0, "xadd #Eb , #Gb "},
        {0xC1, "xadd #Ev , #Gv "},
        {0xC7, "@gj#Mq "},
    };
    for (const auto& [code, text] : rest)
        t[code] = Entry(text);
}

void Groups(std::array<std::string, 80>& g)
{
    const char* const n = kNone;
    const char* const groups[10][8] = {
        {"add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"},
        {"rol", "ror", "rcl", "rcr", "shl", "shr", n, "sar"},
        {"test", n, "not", "neg", "mul", "imul", "div", "idiv"},
        {"inc", "dec", n, n, n, n, n, n},
        {"inc", "dec", "call", "call", "jmp", "jmp", "push", n},
        {"sldt", "str", "lldt", "ltr", "verr", "verw", n, n},
        {n, n, "psrlw", n, "psraw", n, "psllw", n},
        {n, n, "psrld", n, "psrad", n, "pslld", n},
        {n, n, "psrlq", n, n, n, "psllq", n},
        {n, "cmpxchg8b", n, n, n, n, n, n},
    };
    for (int i = 0; i < 10; ++i)
        for (int r = 0; r < 8; ++r)
            g[i * 8 + r] = GroupEntry(groups[i][r]);
}

void Tails(std::array<std::string, 32>& t)
{
    const char* const tails[4][8] = {
        {"#Eb , #Ib ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb "},
        {"#Ev , #Iv ", "#Ev ", "#Ev ", "#Ev ", "#Ev ", "#Ev ", "#Ev ", "#Ev "},
        {"#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb ", "#Eb "},
        {"#Ev ", "#Ev ", "#Ev ", "#Mp ", "#Ev ", "#Mp ", "#Ev ", "#Ev "},
    };
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 8; ++r)
            t[i * 8 + r] = tails[i][r];
}

// Register forms: "st(i)" (one operand), "st(0), st(i)" (to), "st(i), st(0)" (from); st(0)
// with itself is written once.
enum Form { kNoOperand, kOne, kTo, kFrom };

std::string Stack(int i)
{
    return "st(" + std::to_string(i) + ")";
}

std::string RegisterForm(const char* mnemonic, Form form, int i)
{
    switch (form) {
    case kNoOperand:
        return mnemonic;
    case kOne:
        return Entry(std::string(mnemonic) + " " + Stack(i));
    case kTo:
        return Entry(std::string(mnemonic) + " " + (i == 0 ? Stack(0) : Stack(0) + ", " + Stack(i)));
    case kFrom:
        return Entry(std::string(mnemonic) + " " + (i == 0 ? Stack(0) : Stack(i) + ", " + Stack(0)));
    }
    return kNone;
}

void Fpu(std::array<std::string, 576>& f)
{
    f.fill(kNone);
    const char* const memory[8][8] = {
        {"fadd #Md ", "fmul #Md ", "fcom #Md ", "fcomp #Md ", "fsub #Md ", "fsubr #Md ", "fdiv #Md ",
         "fdivr #Md "},
        {"fld #Md ", kNone, "fst #Md ", "fstp #Md ", "fldenv #M  ", "fldcw #Mw ", "fstenv #M  ",
         "fstcw #Mw "},
        {"fiadd #Md ", "fimul #Md ", "ficom #Md ", "ficomp #Md ", "fisub #Md ", "fisubr #Md ", "fidiv #Md ",
         "fidivr #Md "},
        {"fild #Md ", kNone, "fist #Md ", "fistp #Md ", kNone, "fld #Mt ", kNone, "fstp #Mt "},
        {"fadd #Mq ", "fmul #Mq ", "fcom #Mq ", "fcomp #Mq ", "fsub #Mq ", "fsubr #Mq ", "fdiv #Mq ",
         "fdivr #Mq "},
        {"fld #Mq ", kNone, "fst #Mq ", "fstp #Mq ", "frstor #M  ", kNone, "fsave #M  ", "fstsw #Mw "},
        {"fiadd #Mw ", "fimul #Mw ", "ficom #Mw ", "ficomp #Mw ", "fisub #Mw ", "fisubr #Mw ", "fidiv #Mw ",
         "fidivr #Mw "},
        {"fild #Mw ", kNone, "fist #Mw ", "fistp #Mw ", "fbld #Mt ", "fild #Mq ", "fbstp #Mt ", "fistp #Mq "},
    };
    for (int e = 0; e < 8; ++e)
        for (int r = 0; r < 8; ++r)
            f[e * 72 + r] = Entry(memory[e][r]);

    // Rows of eight register forms: escape, row (ModRM bits 5-3), mnemonic, form.
    struct Row {
        int escape, row;
        const char* mnemonic;
        Form form;
    };
    const Row rows[] = {
        {0, 0, "fadd", kTo},     {0, 1, "fmul", kTo},     {0, 2, "fcom", kOne},   {0, 3, "fcomp", kOne},
        {0, 4, "fsub", kTo},     {0, 5, "fsubr", kTo},    {0, 6, "fdiv", kTo},    {0, 7, "fdivr", kTo},
        {1, 0, "fld", kOne},     {1, 1, "fxch", kOne},    {2, 0, "fcmovb", kTo},  {2, 1, "fcmove", kTo},
        {2, 2, "fcmovbe", kTo},  {2, 3, "fcmovu", kTo},   {3, 0, "fcmovnb", kTo}, {3, 1, "fcmovne", kTo},
        {3, 2, "fcmovnbe", kTo}, {3, 3, "fcmovnu", kTo},  {3, 5, "fucomi", kTo},  {3, 6, "fcomi", kTo},
        {4, 0, "fadd", kFrom},   {4, 1, "fmul", kFrom},   {4, 4, "fsubr", kFrom}, {4, 5, "fsub", kFrom},
        {4, 6, "fdivr", kFrom},  {4, 7, "fdiv", kFrom},   {5, 0, "ffree", kOne},  {5, 2, "fst", kOne},
        {5, 3, "fstp", kOne},    {5, 4, "fucom", kOne},   {5, 5, "fucomp", kOne}, {6, 0, "faddp", kFrom},
        {6, 1, "fmulp", kFrom},  {6, 4, "fsubrp", kFrom}, {6, 5, "fsubp", kFrom}, {6, 6, "fdivrp", kFrom},
        {6, 7, "fdivp", kFrom},  {7, 5, "fucomip", kTo},  {7, 6, "fcomip", kTo},
    };
    for (const auto& row : rows)
        for (int i = 0; i < 8; ++i)
            f[row.escape * 72 + 8 + row.row * 8 + i] = RegisterForm(row.mnemonic, row.form, i);

    // Single register forms: escape, ModRM - C0, text.
    const std::initializer_list<std::tuple<int, int, const char*>> single = {
        {1, 0x10, "fnop"},     {1, 0x20, "fchs"},    {1, 0x21, "fabs"},    {1, 0x24, "ftst"},
        {1, 0x25, "fxam"},     {1, 0x28, "fld1"},    {1, 0x29, "fldl2t"},  {1, 0x2A, "fldl2e"},
        {1, 0x2B, "fldpi"},    {1, 0x2C, "fldlg2"},  {1, 0x2D, "fldln2"},  {1, 0x2E, "fldz"},
        {1, 0x30, "f2xm1"},    {1, 0x31, "fyl2x"},   {1, 0x32, "fptan"},   {1, 0x33, "fpatan"},
        {1, 0x34, "fxtract"},  {1, 0x35, "fprem1"},  {1, 0x36, "fdecstp"}, {1, 0x37, "fincstp"},
        {1, 0x38, "fprem"},    {1, 0x39, "fyl2xp1"}, {1, 0x3A, "fsqrt"},   {1, 0x3B, "fsincos"},
        {1, 0x3C, "frndint"},  {1, 0x3D, "fscale"},  {1, 0x3E, "fsin"},    {1, 0x3F, "fcos"},
        {2, 0x29, "fucompp"},  {3, 0x22, "fclex"},   {3, 0x23, "finit"},   {6, 0x19, "fcompp"},
        {7, 0x20, "fstsw ax"},
    };
    for (const auto& [escape, index, text] : single)
        f[escape * 72 + 8 + index] = Entry(text);
}

} // namespace

const TQzDisasmTables& DisasmTables()
{
    static const TQzDisasmTables tables = [] {
        TQzDisasmTables t;
        OneByte(t.oneByte);
        TwoByte(t.twoByte);
        Groups(t.groups);
        Tails(t.tails);
        Fpu(t.fpu);
        return t;
    }();
    return tables;
}

} // namespace crashreport
