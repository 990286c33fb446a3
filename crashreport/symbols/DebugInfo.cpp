/*
 * Encodes and searches the packed line tables that map code offsets to units, procedures and
 * lines. FindDebugLocation passes over units that do not cover the address by their table length,
 * then replays the steps of the one that does, carrying line, offset and procedure from row to row
 * until a range holds the address. DecodeLineStep and EncodeLineStep are two sides of one bit
 * layout, as are ReadNameField and EncodeNameField, so a change to one needs the matching change
 * to the other. EncodeDebugInfo writes a whole block in the order in which the search reads it.
 */
#include "symbols/DebugInfo.h"

#include "base/Qzbase64.h"
#include "base/LittleEndian.h"
#include "base/ModuleOptions.h"

#include <limits>

namespace crashreport {

namespace {

// The upper 28 bits of a four-byte step that mark the eight-byte form. Read as an ordinary step
// they would mean -1 line and 0xFFF bytes, so EncodeLineStep must not write that pair in four
// bytes.
constexpr std::uint32_t kExtendedMark = 0x0FFEFFFE;
constexpr std::size_t kMaxShortName = 64;

std::string Cut(std::string s, std::size_t n)
{
    if (s.size() > n)
        s.resize(n);
    return s;
}

// Below version 500 the bytes are XORed with a fixed byte and need no cipher. From 500 on a
// missing cipher gives "?" and the Base64 of the stored bytes, so the name still differs from
// others and can be deciphered later.
std::string DecodeNamePart(std::string bytes, const TQzNameCoding& coding)
{
    if (coding.dataVersion < 500) {
        for (char& ch : bytes)
            ch = static_cast<char>(ch ^ ScrambleByte);
        return bytes;
    }
    if (!coding.cipher)
        return Cut("?" + Base64EncodeString(bytes), 255);
    coding.cipher->Decrypt(bytes.data(), bytes.data(), bytes.size());
    return bytes;
}

// A name field; from version 502 on, bit 7 of the length joins the next field with ".".
std::string ReadNameField(QzByteReader& in, const TQzNameCoding& coding)
{
    std::string name;
    for (;;) {
        std::uint8_t n = in.U8();
        bool joined = coding.dataVersion >= 502 && (n & 0x80);
        if (joined)
            n &= 0x7F;
        // Parts are deciphered one at a time because each was enciphered by itself. With version
        // 502 or later, length 0x86 with "TForm1" and then length 0x05 with "Click" read as
        // "TForm1.Click".
        name += DecodeNamePart(in.Bytes(n), coding);
        if (!joined)
            return name;
        name += '.';
    }
}

bool StartsWith(const CodeReader& readCode, std::uint64_t address, std::initializer_list<std::uint8_t> bytes)
{
    // The buffer holds four bytes, the longest pattern that may be passed. An empty readCode
    // counts as no match.
    std::uint8_t buffer[4];
    if (!readCode || !readCode(address, buffer, bytes.size()))
        return false;
    std::size_t i = 0;
    for (std::uint8_t b : bytes)
        if (buffer[i++] != b)
            return false;
    return true;
}

// The last procedure start passed in the unit; known stays false until the first one, and
// ProcedureLine then gives 0.
struct ProcedureStart {
    bool known = false;
    std::int32_t line = 0;
    std::uint64_t address = 0;
    std::string name;
};

std::uint32_t ProcedureLine(std::int32_t line, const ProcedureStart& start, const CodeReader& readCode)
{
    if (!start.known)
        return 0;
    std::int64_t base = start.line;
    if (start.name == "Finalization" ||
        (start.name != "Initialization" && !StartsWith(readCode, start.address, {0x55, 0x8B, 0xEC}) &&
         !StartsWith(readCode, start.address, {0x53})))
        --base;
    std::int64_t result = line - base;
    return result < 0 ? 0 : static_cast<std::uint32_t>(result);
}

} // namespace

bool DecodeLineStep(const std::uint8_t* data, std::size_t size, int dataVersion, TQzLineStep& step)
{
    if (size < 1)
        return false;
    // The low bits choose the form, and deltas are stored less one. Bit 0 clear: one byte, 1 to 4
    // lines and 1 to 32 bytes of code; 0x44 means 2 lines and 3 bytes. Low bits 01: one byte that
    // starts a procedure, 1 to 8 of both; 0x25 means 2 and 2. Low bits 11: two bytes when bit 3 is
    // clear, otherwise four or eight, with bit 2 as the procedure flag.
    std::uint8_t b = data[0];
    if (!(b & 1)) {
        step = {(b >> 6) + 1, static_cast<std::uint32_t>(((b >> 1) & 31) + 1), false, 1};
    } else if ((b & 3) == 1) {
        step = {(b >> 5) + 1, static_cast<std::uint32_t>(((b >> 2) & 7) + 1), true, 1};
    } else if (!(b & 8)) {
        if (size < 2)
            return false;
        std::uint32_t w = data[0] | (data[1] << 8);
        step = {static_cast<std::int32_t>(w >> 11) + 1, ((w >> 4) & 127) + 1, (b & 4) != 0, 2};
    } else {
        if (size < 4)
            return false;
        std::uint32_t d = data[0] | (data[1] << 8) | (data[2] << 16) | (std::uint32_t(data[3]) << 24);
        std::uint32_t e = d >> 4;
        step.startsProcedure = (b & 4) != 0;
        // Before version 423 the mark has no special meaning and is read as an ordinary four-byte
        // step.
        if (e == kExtendedMark && dataVersion >= 423) {
            if (size < 8)
                return false;
            std::uint16_t p = static_cast<std::uint16_t>(data[4] | (data[5] << 8));
            std::uint16_t q = static_cast<std::uint16_t>(data[6] | (data[7] << 8));
            step.lineDelta = static_cast<std::int16_t>(static_cast<std::uint16_t>(p + 1));
            step.addressDelta = std::uint32_t(q) + 1;
            step.length = 8;
        } else {
            // The sum wraps in 16 bits before it is taken as signed: stored 0xFFFF gives 0, 0xFFFE
            // gives -1 and 0x7FFF gives -32768.
            step.lineDelta = static_cast<std::int16_t>(static_cast<std::uint16_t>((e & 0xFFFF) + 1));
            // 0xFFF stands for no address change, so this form reaches 0xFFF bytes at most, stored
            // as 0xFFE.
            step.addressDelta = (e >> 16) == 0xFFF ? 0 : (e >> 16) + 1;
            step.length = 4;
        }
    }
    return true;
}

bool FindDebugLocation(const std::uint8_t* data, std::size_t size, const TQzNameCoding& coding,
                       std::uint64_t codeBase, std::uint64_t x, const CodeReader& readCode,
                       TQzDebugLocation& location)
{
    if (!data || size == 0)
        return false;
    const bool valid = coding.dataVersion < 500 || coding.cipher;
    try {
        QzByteReader in(data, size);
        // Data of versions 405 to 499 begins with a block preceded by its length, which the search
        // does not use.
        if (coding.dataVersion >= 405 && coding.dataVersion < 500)
            in.Skip(in.U32());
        std::uint32_t unitCount = in.U32();
        for (std::uint32_t u = 0; u < unitCount; ++u) {
            std::string unit = ReadNameField(in, coding);
            // Without a cipher the name begins with "?", so position 1 exists; the "c" goes behind
            // that mark.
            if (!valid)
                unit.insert(1, "c");
            else if (unit.find('.') == std::string::npos)
                unit += ".cpp";
            std::int32_t firstLine = in.I32();
            std::uint32_t start = in.U32();
            std::uint32_t codeSize = in.U32();
            std::uint32_t tableLength = in.U32();
            in.Need(tableLength);
            std::size_t tableEnd = in.Position() + tableLength;
            std::uint64_t unitFirst = codeBase + start;
            // The range is inclusive: with codeBase 0x401000, start 0x20 and size 0x10 it is
            // 0x401020 to 0x40102F. Size 0 is tested first because its last address would lie
            // before the first.
            if (codeSize == 0 || x < unitFirst || x > unitFirst + codeSize - 1) {
                in.Seek(tableEnd);
                continue;
            }
            std::int32_t line = firstLine;
            std::uint64_t offset = start;
            std::string procedure, className, rememberedClass;
            ProcedureStart inForce;
            // Tests one range against the row in force. It reads line, className and procedure by
            // reference, so it must be called before they move on to the next row.
            auto hit = [&](std::uint64_t first, std::uint64_t last) {
                if (x < first || x > last)
                    return false;
                location.unitName = Cut(unit, kMaxShortName);
                location.className = Cut(className, kMaxShortName);
                location.procedureName = Cut(procedure, kMaxShortName);
                location.line = line;
                location.procedureLine = ProcedureLine(line, inForce, readCode);
                return true;
            };
            while (in.Position() < tableEnd) {
                TQzLineStep step;
                if (!DecodeLineStep(in.Current(), tableEnd - in.Position(), coding.dataVersion, step))
                    return false;
                in.Skip(step.length);
                // Lines beyond 32 bits come only from damaged data.
                const std::int64_t stepped = std::int64_t{line} + step.lineDelta;
                if (stepped < std::numeric_limits<std::int32_t>::min() ||
                    stepped > std::numeric_limits<std::int32_t>::max())
                    return false;
                const auto nextLine = static_cast<std::int32_t>(stepped);
                std::uint64_t nextOffset = offset + step.addressDelta;
                // The step's row begins at nextOffset, so the code before it still belongs to the
                // old procedure. The new values wait here until that range has been tested.
                ProcedureStart started;
                std::string nextProcedure = procedure, nextClass = className;
                if (step.startsProcedure) {
                    std::string name = ReadNameField(in, coding);
                    std::string cls;
                    // A leading point repeats the class last named in this unit: after
                    // "TForm1.Click", ".Paint" means class "TForm1", procedure "Paint". A name
                    // without a point has no class and leaves the remembered one in place.
                    if (!name.empty() && name[0] == '.') {
                        cls = rememberedClass;
                        name.erase(0, 1);
                    } else if (auto dot = name.find('.'); dot != std::string::npos) {
                        cls = name.substr(0, dot);
                        name.erase(0, dot + 1);
                        rememberedClass = cls;
                    }
                    if (!name.empty() && name[0] == '@')
                        name[0] = '_';
                    if (procedure.empty())
                        procedure = name;
                    started = {true, nextLine, codeBase + nextOffset, name};
                    nextProcedure = name;
                    nextClass = cls;
                }
                // A step of no address change covers no code, and nextOffset - 1 would lie before
                // offset.
                if (step.addressDelta && hit(codeBase + offset, codeBase + nextOffset - 1))
                    return true;
                procedure = nextProcedure;
                className = nextClass;
                if (started.known)
                    inForce = started;
                line = nextLine;
                offset = nextOffset;
            }
            // A step cannot cross the table's end, but the name field after it can; then the table
            // length and its content disagree.
            if (in.Position() != tableEnd)
                return false;
            // The last row has no following step and runs to the end of the unit.
            return hit(codeBase + offset, unitFirst + codeSize - 1);
        }
    } catch (const EReadError&) {
    }
    // Reached when no unit covers the address, or after an EReadError from the reader.
    return false;
}

// Splits deltas that are too large, then writes the last step in the shortest form that holds it.
// The split steps do not carry the procedure flag, since the name field must follow the last step.
// For 70000 bytes an extended step of 65536 comes first and 4464 remain, which again need the
// extended form.
void EncodeLineStep(std::vector<std::uint8_t>& out, std::int64_t dl, std::uint32_t da, bool proc)
{
    auto put4 = [&out](std::uint32_t d) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(d >> (8 * i)));
    };
    auto putExtended = [&](std::int32_t lineDelta, std::uint32_t addressDelta, bool startsProcedure) {
        // 0xB sets bits 0, 1 and 3, which DecodeLineStep takes as the long form.
        put4((kExtendedMark << 4) | (startsProcedure ? 4u : 0u) | 0xB);
        std::uint16_t p = static_cast<std::uint16_t>(lineDelta - 1);
        std::uint16_t q = static_cast<std::uint16_t>(addressDelta - 1);
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(q));
        out.push_back(static_cast<std::uint8_t>(q >> 8));
    };
    auto putFour = [&](std::int32_t lineDelta, std::uint32_t addressDelta, bool startsProcedure) {
        std::uint32_t code = addressDelta == 0 ? 0xFFF : addressDelta - 1;
        std::uint32_t e = (code << 16) | static_cast<std::uint16_t>(lineDelta - 1);
        put4((e << 4) | (startsProcedure ? 4u : 0u) | 0xB);
    };
    // Address beyond one step: steps of no line change first.
    while (da > 65536) {
        putExtended(0, 65536, false);
        da -= 65536;
    }
    // Lines beyond a signed 16-bit delta: steps of no address change.
    while (dl > 32767) {
        putFour(32767, 0, false);
        dl -= 32767;
    }
    while (dl < -32768) {
        putFour(-32768, 0, false);
        dl += 32768;
    }
    auto lineDelta = static_cast<std::int32_t>(dl);
    // The short forms cannot express a line delta of zero or less, nor an address delta of zero;
    // such steps take four bytes or more.
    if (!proc && lineDelta >= 1 && lineDelta <= 4 && da >= 1 && da <= 32) {
        out.push_back(static_cast<std::uint8_t>(((lineDelta - 1) << 6) | ((da - 1) << 1)));
    } else if (proc && lineDelta >= 1 && lineDelta <= 8 && da >= 1 && da <= 8) {
        out.push_back(static_cast<std::uint8_t>(((lineDelta - 1) << 5) | ((da - 1) << 2) | 1));
    } else if (lineDelta >= 1 && lineDelta <= 32 && da >= 1 && da <= 128) {
        std::uint32_t w = ((lineDelta - 1) << 11) | ((da - 1) << 4) | (proc ? 4u : 0u) | 3;
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
    } else if (da <= 0xFFF && !(lineDelta == -1 && da == 0xFFF)) {
        putFour(lineDelta, da, proc);
    } else if (da >= 1) {
        putExtended(lineDelta, da, proc);
    } else {
        putFour(lineDelta, 0, proc);
    }
}

void EncodeNameField(std::vector<std::uint8_t>& out, const std::string& name, const TQzCipher& cipher,
                     bool joinNext)
{
    // A length up to 127 leaves bit 7 free for joinNext. The length byte itself is not enciphered.
    std::string bytes = Cut(name, 127);
    cipher.Encrypt(bytes.data(), bytes.data(), bytes.size());
    out.push_back(static_cast<std::uint8_t>(bytes.size() | (joinNext ? 0x80 : 0)));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void EncodeProcedureName(std::vector<std::uint8_t>& out, const std::string& name, const TQzCipher& cipher)
{
    // The split is at the first point: "A.B.C" gives "A" and "B.C". A name with its first point at
    // the start or the end stays one field, so neither half is empty.
    std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size()) {
        EncodeNameField(out, name, cipher);
        return;
    }
    EncodeNameField(out, name.substr(0, dot), cipher, true);
    EncodeNameField(out, name.substr(dot + 1), cipher);
}

std::vector<std::uint8_t> EncodeDebugInfo(const std::vector<TQzUnit>& units, const TQzCipher& cipher)
{
    QzByteWriter out;
    out.U32(static_cast<std::uint32_t>(units.size()));
    for (const TQzUnit& unit : units) {
        EncodeNameField(out.Data(), unit.name, cipher);
        const TQzLineRow* first = unit.rows.empty() ? nullptr : &unit.rows.front();
        out.I32(first ? first->line : 0);
        out.U32(first ? first->offset : 0);
        out.U32(unit.codeSize);
        std::vector<std::uint8_t> table;
        std::int64_t line = first ? first->line : 0;
        std::uint32_t offset = first ? first->offset : 0;
        for (std::size_t i = 0; i < unit.rows.size(); ++i) {
            const TQzLineRow& row = unit.rows[i];
            bool proc = !row.procedure.empty();
            // A first row that starts a procedure still needs a step to carry the name: a
            // four-byte one with both deltas zero.
            if (i == 0 && !proc)
                continue; // the unit's start is the first row
            // The address delta is unsigned, so rows out of address order would wrap to a huge
            // step. The line delta is taken in 64 bits.
            EncodeLineStep(table, row.line - line, row.offset - offset, proc);
            if (proc)
                EncodeProcedureName(table, row.procedure, cipher);
            line = row.line;
            offset = row.offset;
        }
        // The table is built apart because its length must stand before it.
        out.U32(static_cast<std::uint32_t>(table.size()));
        out.Bytes(table.data(), table.size());
    }
    return std::move(out.Data());
}

} // namespace crashreport
