/*
 * Turns the text dumps of objdump into units of code rows and digs a named resource out of the
 * bytes of a PE file. ParseDecodedLines yields the line rows, ParseSubprograms and
 * ParseCoffFunctions yield procedure starts, MergeProcedures joins those two lists, and BuildUnits
 * lays the procedures over the rows. Addresses stay absolute until BuildUnits turns them into
 * offsets from codeBase. The functions share no state, and the text parsers pass over lines they
 * don't recognise.
 */
#include "tool/ReporterDataBuild.h"

#include "base/LittleEndian.h"
#include "base/Demangling.h"
#include "symbols/AddressLookup.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace crashreport {

namespace {

std::vector<std::string> Tokens(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

// Digits may follow a "0x" or stand alone: "0x1F" and "1f" both give 1 * 16 + 15 = 31. Text
// without digits, or with a foreign character, gives false, and `value` may then hold what was
// read before that character.
bool ParseHex(const std::string& text, std::uint64_t& value)
{
    std::size_t at = text.rfind("0x", 0) == 0 ? 2 : 0;
    if (at >= text.size())
        return false;
    value = 0;
    for (; at < text.size(); ++at) {
        char c = text[at];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (d < 0)
            return false;
        value = value * 16 + d;
    }
    return true;
}

std::string BaseName(const std::string& path)
{
    std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The value of an attribute line: after "): " for indirect strings, else after ": ".
std::string AttributeValue(const std::string& line)
{
    // The first ": " ends the attribute's label, so a value that has ": " inside it stays whole.
    // "DW_AT_name : (indirect string, offset: 0x1f): Run" is cut here and once more at "): ",
    // which leaves "Run".
    std::size_t colon = line.find(": ");
    if (colon == std::string::npos)
        return {};
    std::string value = line.substr(colon + 2);
    if (value.rfind("(indirect", 0) == 0) {
        std::size_t end = value.find("): ");
        value = end == std::string::npos ? std::string() : value.substr(end + 3);
    }
    // Trailing blanks have to go because ParseReference expects '>' as the last character.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.pop_back();
    return value;
}

bool ParseReference(const std::string& value, std::uint64_t& offset)
{
    // "<0x58b0>"
    if (value.size() < 4 || value.front() != '<' || value.back() != '>')
        return false;
    return ParseHex(value.substr(1, value.size() - 2), offset);
}

bool IsClassTag(const std::string& tag)
{
    return tag == "DW_TAG_class_type" || tag == "DW_TAG_structure_type" || tag == "DW_TAG_union_type";
}

} // namespace

// Reads a row from its address backwards: the token before the address is the line number, and
// what stands before that is the file name, which may hold blanks. "My File.cpp 12 0x401000" finds
// the address at token 3, the line at token 2 and joins tokens 0 and 1 to "My File.cpp".
std::vector<TQzLineRecord> ParseDecodedLines(std::istream& dump)
{
    std::vector<TQzLineRecord> rows;
    std::string path; // of the file whose rows follow: "CU: ../../player/Player.cpp:", "/usr/include/x.h:"
    for (std::string line; std::getline(dump, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // The mark follows the colon of a heading, so it is cut before the next test looks for
        // that colon.
        if (line.size() > 4 && line.ends_with("[++]"))
            line.resize(line.size() - 4);
        // A heading ends in a colon and holds no address. Its path stays in force until the next
        // heading.
        if (line.size() > 1 && line.back() == ':' && line.find(" 0x") == std::string::npos) {
            path = line.substr(line.rfind("CU: ", 0) == 0 ? 4 : 0);
            path.pop_back();
            continue;
        }
        std::vector<std::string> t = Tokens(line);
        // file line address [view] [x]: the address is the first "0x" token after the second.
        std::size_t at = 2;
        while (at < t.size() && t[at].rfind("0x", 0) != 0)
            ++at;
        if (at >= t.size() || at < 2)
            continue;
        TQzLineRecord row;
        if (!ParseHex(t[at], row.address))
            continue;
        const std::string& number = t[at - 1];
        // "-" in place of a number closes a sequence; BuildUnits waits for this -1 before it uses
        // the rows collected so far.
        if (number == "-")
            row.line = -1;
        else if (!number.empty() && std::all_of(number.begin(), number.end(), ::isdigit))
            row.line = std::stoi(number);
        else
            continue;
        std::string file = t[0];
        for (std::size_t k = 1; k + 1 < at; ++k)
            file += " " + t[k];
        row.file = BaseName(file);
        // A row that brings its own folder supplies the path itself. Otherwise the heading's path
        // is taken if its base name matches the row's file; when it doesn't, the path stays empty
        // instead of crediting the row to another file.
        if (row.file != file)
            row.path = file;
        else if (BaseName(path) == row.file)
            row.path = path;
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> ReporterUnitNamesakes(const std::vector<TQzLineRecord>& rows)
{
    std::vector<std::string> namesakes;
    for (const TQzLineRecord& row : rows) {
        // Rows with an empty path are passed over, as there is no folder to judge them by.
        if (!row.path.empty() && IsReporterUnit(row.file) && !IsReporterUnitPath(row.path) &&
            std::find(namesakes.begin(), namesakes.end(), row.path) == namesakes.end())
            namesakes.push_back(row.path);
    }
    return namesakes;
}

// Reads pairs of addresses up to a pair of zeros. With base 0x401000 the pair (0x10, 0x30) gives
// the range from 0x401010 up to 0x401030.
std::vector<std::pair<std::uint64_t, std::uint64_t>> ParseRangeList(const std::vector<std::uint8_t>& section,
                                                                    std::uint64_t offset, int addressSize,
                                                                    std::uint64_t base)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    if (addressSize != 4 && addressSize != 8)
        return {};
    const std::uint64_t largest = addressSize == 4 ? 0xFFFFFFFFu : ~std::uint64_t{0};
    auto value = [&](std::uint64_t at) {
        std::uint64_t v = 0;
        // Little-endian, taken from the highest byte down: the bytes 00 10 40 00 give 0x00401000.
        for (int i = addressSize; i-- > 0;)
            v = v << 8 | section[at + i];
        return v;
    };
    // The subtraction is done after the test that `at` lies within the section; for an offset
    // beyond the end it would wrap to a huge remainder and let the read run outside.
    for (std::uint64_t at = offset; at <= section.size() && section.size() - at >= 2u * addressSize;
         at += 2u * addressSize) {
        std::uint64_t begin = value(at), end = value(at + addressSize);
        if (begin == 0 && end == 0)
            return ranges;
        // A pair that begins with the largest address holds no code: it sets the base for the
        // pairs after it. A pair whose end isn't above its begin adds nothing.
        if (begin == largest)
            base = end; // base address selection
        else if (begin < end)
            ranges.emplace_back(base + begin, base + end);
    }
    return {}; // no end of list
}

// Works in two passes. The first stores the entries of the dump by their offset, the second names
// those that have code. A single pass would not do, because an entry may refer to one that stands
// later in the dump.
std::vector<TQzProcedure> ParseSubprograms(std::istream& dump, const std::vector<std::uint8_t>& ranges)
{
    struct Die {
        std::string tag, name;
        std::uint64_t parent = 0, declaration = 0, origin = 0, lowPc = 0, ranges = 0, unit = 0;
        bool hasLowPc = false, hasRanges = false;
    };
    // Entries of a std::map stay where they are when others are inserted, which keeps `current`
    // valid. A vector or a hash table with open addressing would break it.
    std::map<std::uint64_t, Die> dies;
    // parents[d] is the offset of the last entry seen at depth d, so an entry at depth 3 finds its
    // parent in parents[2].
    std::vector<std::uint64_t> parents; // by depth
    Die* current = nullptr;
    // The value of the last header read serves for the range lists of the whole dump in the second
    // pass.
    int addressSize = 4;
    // DWARF 5 units keep their range lists in .debug_rnglists, in another form: not read.
    bool rangesReadable = true;
    for (std::string line; std::getline(dump, line);) {
        // "   Version:       4" and "   Pointer Size:  4" of each unit's header
        if (line.rfind("   Version:", 0) == 0) {
            // In units of a version above 4 a procedure needs a low_pc to be listed; one that has
            // ranges alone gets no start here.
            rangesReadable = std::atoi(line.c_str() + 11) <= 4;
            continue;
        }
        if (std::size_t at = line.find("Pointer Size:"); at != std::string::npos) {
            addressSize = std::atoi(line.c_str() + at + 13);
            continue;
        }
        // " <1><2d>: Abbrev Number: 5 (DW_TAG_subprogram)"
        if (line.size() > 2 && line[0] == ' ' && line[1] == '<') {
            // The searches are chained without a test in between: a search that starts at npos
            // gives npos again, so the one condition below covers the three.
            std::size_t close = line.find('>');
            std::size_t open2 = line.find('<', close);
            std::size_t close2 = line.find('>', open2);
            if (close == std::string::npos || open2 == std::string::npos || close2 == std::string::npos) {
                current = nullptr;
                continue;
            }
            std::string depthText = line.substr(2, close - 2);
            std::uint64_t offset = 0;
            // At most four digits of depth keep `parents` within 10000 entries and std::stoul
            // within its range.
            if (depthText.empty() || depthText.size() > 4 ||
                !std::all_of(depthText.begin(), depthText.end(), ::isdigit) ||
                !ParseHex(line.substr(open2 + 1, close2 - open2 - 1), offset)) {
                current = nullptr;
                continue;
            }
            std::size_t tagAt = line.find("(DW_TAG_");
            // Clearing `current` here and in the other skipped cases keeps the attribute lines
            // that follow from being stored on the entry before.
            if (tagAt == std::string::npos) { // end of children
                current = nullptr;
                continue;
            }
            std::size_t d = std::stoul(depthText);
            if (parents.size() <= d)
                parents.resize(d + 1);
            parents[d] = offset;
            std::string tag = line.substr(tagAt + 1, line.find(')', tagAt) - tagAt - 1);
            // Only what names a procedure is kept: the units, the procedures and the types
            // that declare methods (most of a dump is other types, members and variables).
            if (d > 0 && tag != "DW_TAG_subprogram" && !IsClassTag(tag)) {
                current = nullptr;
                continue;
            }
            Die die;
            die.tag = std::move(tag);
            die.parent = d > 0 ? parents[d - 1] : 0;
            die.unit = parents[0];
            current = &(dies[offset] = std::move(die));
            continue;
        }
        if (!current)
            continue;
        // "DW_AT_linkage_name" doesn't contain "DW_AT_name", so a mangled name can't replace the
        // plain one.
        if (line.find("DW_AT_name") != std::string::npos)
            current->name = AttributeValue(line);
        else if (line.find("DW_AT_specification") != std::string::npos)
            ParseReference(AttributeValue(line), current->declaration);
        else if (line.find("DW_AT_abstract_origin") != std::string::npos)
            ParseReference(AttributeValue(line), current->origin);
        else if (line.find("DW_AT_low_pc") != std::string::npos)
            current->hasLowPc = ParseHex(AttributeValue(line), current->lowPc);
        else if (line.find("DW_AT_ranges") != std::string::npos)
            current->hasRanges = rangesReadable && ParseHex(AttributeValue(line), current->ranges);
    }
    std::vector<TQzProcedure> procedures;
    for (const auto& [offset, die] : dies) {
        if (die.tag != "DW_TAG_subprogram")
            continue;
        // Where its code starts: one place, or each part of a procedure split by the optimiser
        // (its cold part lies apart from the rest).
        std::vector<std::uint64_t> starts;
        // An address of 0 counts as no code, here and for the ranges below.
        if (die.hasLowPc && die.lowPc != 0) {
            starts.push_back(die.lowPc);
        } else if (die.hasRanges) {
            auto unit = dies.find(die.unit);
            // Range lists count from the unit's low_pc. A unit without one starts from 0, and its
            // list then gives absolute addresses or sets a base itself.
            std::uint64_t base = unit != dies.end() && unit->second.hasLowPc ? unit->second.lowPc : 0;
            for (const auto& [begin, end] : ParseRangeList(ranges, die.ranges, addressSize, base))
                if (begin != 0)
                    starts.push_back(begin);
        }
        if (starts.empty())
            continue;
        // The declaration: through the abstract origin and the out-of-line definition's link.
        const Die* decl = &die;
        std::string name = die.name;
        // Four hops are enough for a copy that leads to a definition and on to a declaration, and
        // the limit ends a circle of references. The first name found holds, while `decl` moves on
        // to the last entry reached, since its parent tells the class.
        for (int hop = 0; hop < 4; ++hop) {
            std::uint64_t next = decl->declaration ? decl->declaration : decl->origin;
            auto it = next ? dies.find(next) : dies.end();
            if (it == dies.end())
                break;
            decl = &it->second;
            if (name.empty())
                name = decl->name;
        }
        if (name.empty())
            continue;
        std::string cls;
        // A parent that isn't a class, or a class without a name, leaves the procedure's name
        // bare. "Run" declared in TTest becomes "TTest.Run".
        if (auto parent = dies.find(decl->parent); parent != dies.end() && IsClassTag(parent->second.tag))
            cls = parent->second.name;
        for (std::uint64_t start : starts)
            procedures.push_back({start, cls.empty() ? name : cls + "." + name});
    }
    std::sort(procedures.begin(), procedures.end(),
              [](const TQzProcedure& a, const TQzProcedure& b) { return a.address < b.address; });
    return procedures;
}

// Works in three steps: rows become address ranges, ranges become units, and procedure names are
// then put on the units' rows. `procedures` has to come in address order, since the last step
// searches it by halves. A file whose code is interrupted by another file's gets several units.
std::vector<TQzUnit> BuildUnits(const std::vector<TQzLineRecord>& lines,
                                const std::vector<TQzProcedure>& procedures, std::uint64_t codeBase)
{
    // Rows with the end of their range: the next row of the sequence, or its end.
    struct Range {
        std::string file;
        std::int32_t line;
        std::uint64_t first, end;
    };
    std::vector<Range> ranges;
    std::vector<TQzLineRecord> sequence;
    for (const TQzLineRecord& row : lines) {
        if (row.line >= 0) {
            if (!sequence.empty() && sequence.back().address == row.address)
                sequence.back() = row; // the last row at an address holds
            else
                sequence.push_back(row);
            continue;
        }
        // A sequence is used when its end row arrives, because the last row has no end before
        // that. Rows at 0x401000 and 0x401008 with the end at 0x401010 give two ranges of 8 bytes;
        // rows after the last end row are dropped.
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            std::uint64_t end = i + 1 < sequence.size() ? sequence[i + 1].address : row.address;
            // Ranges below codeBase are left out, as their offsets would wrap when codeBase is
            // subtracted.
            if (end > sequence[i].address && sequence[i].address >= codeBase)
                ranges.push_back({sequence[i].file, sequence[i].line, sequence[i].address, end});
        }
        sequence.clear();
    }
    // Sequences follow the order of the dump, while the joining of neighbours below needs rising
    // addresses.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.first < b.first; });

    std::vector<TQzUnit> units;
    std::uint64_t unitStart = 0, unitEnd = 0;
    for (const Range& r : ranges) {
        // Another file or a gap in the addresses starts a new unit. The size of the unit before is
        // settled at this point, or after the loop for the last one.
        if (units.empty() || units.back().name != r.file || r.first != unitEnd) {
            if (!units.empty())
                units.back().codeSize = static_cast<std::uint32_t>(unitEnd - unitStart);
            units.push_back({r.file, 0, {}});
            unitStart = r.first;
        }
        if (r.first < unitEnd)
            continue; // overlapping sequences: the first holds
        TQzUnit& unit = units.back();
        if (unit.rows.empty() || unit.rows.back().line != r.line)
            unit.rows.push_back({static_cast<std::uint32_t>(r.first - codeBase), r.line, ""});
        unitEnd = r.end;
    }
    if (!units.empty())
        units.back().codeSize = static_cast<std::uint32_t>(unitEnd - unitStart);

    // Procedure starts: the row at that address, or a new one with the line in force there.
    for (const TQzProcedure& p : procedures) {
        if (p.address < codeBase)
            continue;
        std::uint32_t offset = static_cast<std::uint32_t>(p.address - codeBase);
        // The second test relies on the first, since the unsigned difference would wrap for an
        // offset before the unit. A procedure that falls into no unit is dropped.
        auto unit = std::find_if(units.begin(), units.end(), [offset](const TQzUnit& u) {
            return !u.rows.empty() && offset >= u.rows.front().offset &&
                   offset - u.rows.front().offset < u.codeSize;
        });
        if (unit == units.end())
            continue;
        auto& rows = unit->rows;
        // This finds the first row beyond the offset. There is a row before it, because the unit
        // was chosen to begin at or before the offset.
        auto at = std::upper_bound(rows.begin(), rows.end(), offset,
                                   [](std::uint32_t o, const TQzLineRow& row) { return o < row.offset; });
        // at - 1 is the row in force
        if ((at - 1)->offset == offset) {
            (at - 1)->procedure = p.name;
        } else {
            TQzLineRow row{offset, (at - 1)->line, p.name};
            rows.insert(at, row);
        }
    }
    // A unit that begins inside a procedure (after code of another file inlined there) names it.
    for (TQzUnit& unit : units) {
        if (unit.rows.empty() || !unit.rows.front().procedure.empty())
            continue;
        std::uint64_t start = codeBase + unit.rows.front().offset;
        auto after = std::upper_bound(procedures.begin(), procedures.end(), start,
                                      [](std::uint64_t a, const TQzProcedure& p) { return a < p.address; });
        // A unit that begins before the first procedure stays without a name.
        if (after != procedures.begin())
            unit.rows.front().procedure = (after - 1)->name;
    }
    return units;
}

// Symbol values count from the start of the section, so codeBase is added: 0x370 with codeBase
// 0x401000 is 0x401370.
std::vector<TQzProcedure> ParseCoffFunctions(std::istream& dump, std::uint64_t codeBase)
{
    std::vector<TQzProcedure> procedures;
    for (std::string line; std::getline(dump, line);) {
        // "[ 92](sec  1)(fl 0x00)(ty   20)(scl   2) (nx 0) 0x0000000000000370 _ZN6player..."
        if (line.find("(sec  1)") == std::string::npos || line.find("(ty   20)") == std::string::npos)
            continue;
        // Counted from "(nx", the tokens are "(nx", "0)", the value and the name. Starting at the
        // front would be unreliable, as the padding inside the brackets changes the number of
        // tokens.
        std::vector<std::string> t = Tokens(line.substr(line.find("(nx")));
        std::uint64_t value;
        if (t.size() < 4 || !ParseHex(t[2], value))
            continue;
        std::string name = t[3];
        // C names of 32-bit Windows code carry an extra leading underscore, which has to go before
        // demangling.
        std::string mangled = name.rfind("__Z", 0) == 0 ? name.substr(1) : name;
        const std::optional<std::string> demangled =
            mangled.rfind("_Z", 0) == 0 ? Demangled(mangled.c_str()) : std::nullopt;
        if (demangled) {
            // "ns::Class::Method(args)": the last two scopes outside template arguments.
            const std::string& text = *demangled;
            // Text inside angle brackets is skipped, so "::" or "(" in a template argument doesn't
            // split or end the name. "std::vector<int>::push(int)" gives the parts "std", "vector"
            // and "push", and from them "vector.push".
            int depth = 0;
            std::vector<std::string> parts(1);
            for (std::size_t i = 0; i < text.size(); ++i) {
                char c = text[i];
                if (depth == 0 && c == '(')
                    break;
                if (c == '<')
                    ++depth;
                else if (c == '>' && depth > 0)
                    --depth;
                if (depth == 0 && c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
                    parts.emplace_back();
                    ++i;
                    continue;
                }
                if (depth == 0 && c != '>')
                    parts.back() += c;
            }
            name = parts.size() >= 2 ? parts[parts.size() - 2] + "." + parts.back() : parts.back();
        } else if (auto dot = name.find('.'); dot != std::string::npos && dot > 0) {
            name.resize(dot); // a clone of the compiler: "f.part.0", "f.cold"
        }
        procedures.push_back({codeBase + value, name});
    }
    std::sort(procedures.begin(), procedures.end(),
              [](const TQzProcedure& a, const TQzProcedure& b) { return a.address < b.address; });
    return procedures;
}

std::vector<TQzProcedure> MergeProcedures(const std::vector<TQzProcedure>& first,
                                          const std::vector<TQzProcedure>& second)
{
    std::map<std::uint64_t, std::string> byAddress;
    // The second list goes in first so that names of the first list overwrite it where addresses
    // meet. Swapping the loops would reverse which list holds. The map also gives the result its
    // address order with one name for an address.
    for (const TQzProcedure& p : second)
        byAddress[p.address] = p.name;
    for (const TQzProcedure& p : first)
        byAddress[p.address] = p.name;
    std::vector<TQzProcedure> merged;
    for (const auto& [address, name] : byAddress)
        merged.push_back({address, name});
    return merged;
}

std::optional<std::uint64_t> ParseImageBase(std::istream& dump)
{
    for (std::string line; std::getline(dump, line);) {
        std::vector<std::string> t = Tokens(line);
        std::uint64_t value;
        // The number after "ImageBase" is hexadecimal without a prefix, which ParseHex takes:
        // "00400000" gives 0x400000.
        if (t.size() >= 2 && t[0] == "ImageBase" && ParseHex(t[1], value))
            return value;
    }
    return std::nullopt;
}

// Goes from the PE header to the section that holds the resources, then down the resource tree by
// type, name and language to the data. The offsets come from the file itself, and an EReadError
// from the reader counts as no resource.
std::optional<std::vector<std::uint8_t>> FindPeRcData(const std::vector<std::uint8_t>& file,
                                                      const std::string& name)
{
    try {
        QzByteReader in(file.data(), file.size());
        // The DOS header keeps the offset of the PE header at 0x3C.
        in.Seek(0x3C);
        std::uint32_t pe = in.U32();
        in.Seek(pe);
        if (in.U32() != 0x00004550)
            return std::nullopt;
        in.Skip(2);
        std::uint16_t sectionCount = in.U16();
        in.Skip(12);
        std::uint16_t optionalSize = in.U16();
        in.Skip(2);
        std::size_t optionalAt = in.Position();
        std::uint16_t magic = in.U16();
        // The resource directory is data directory 2.
        in.Seek(optionalAt + (magic == 0x20B ? 112 : 96) + 2 * 8);
        std::uint32_t resourceRva = in.U32();
        in.Seek(optionalAt + optionalSize);
        std::uint32_t sectionRva = 0, sectionRaw = 0, sectionSize = 0;
        for (int i = 0; i < sectionCount; ++i) {
            std::size_t header = in.Position();
            in.Skip(8);
            // The four reads must stay in this order, which is that of the section header;
            // declarators in one statement are evaluated from left to right.
            std::uint32_t virtualSize = in.U32(), rva = in.U32(), rawSize = in.U32(), raw = in.U32();
            if (resourceRva >= rva && resourceRva < rva + std::max(virtualSize, rawSize)) {
                sectionRva = rva;
                sectionRaw = raw;
                sectionSize = rawSize;
            }
            in.Seek(header + 40);
        }
        // Zero means that no section covers the resource address, or that the one that does has no
        // bytes in the file.
        if (!sectionSize)
            return std::nullopt;
        // Turns an address in the loaded image into a place in the file: 0x5010 in a section
        // loaded at 0x5000 and stored at 0x2400 is 0x2410.
        auto fileOffset = [&](std::uint32_t rva) { return std::size_t(rva - sectionRva) + sectionRaw; };
        const std::size_t root = fileOffset(resourceRva);
        // Entry of a directory by id, or by name (upper-case UTF-16 in the directory).
        auto findEntry = [&](std::size_t directory, std::uint32_t id,
                             const std::string* byName) -> std::optional<std::uint32_t> {
            QzByteReader d(file.data(), file.size());
            d.Seek(directory + 12);
            // The two counts end the 16-byte directory header, and entries of 8 bytes follow. The
            // high bit of a key marks an offset to a name, counted from the root and not from this
            // directory.
            std::uint16_t named = d.U16(), ids = d.U16();
            for (int i = 0; i < named + ids; ++i) {
                std::uint32_t key = d.U32(), target = d.U32();
                bool isName = key & 0x80000000u;
                if (byName && isName) {
                    QzByteReader s(file.data(), file.size());
                    s.Seek(root + (key & 0x7FFFFFFF));
                    std::uint16_t length = s.U16();
                    std::string text;
                    for (int k = 0; k < length; ++k)
                        text += static_cast<char>(s.U16());
                    if (text == *byName)
                        return target;
                } else if (!byName && !isName && key == id) {
                    return target;
                }
            }
            return std::nullopt;
        };
        auto type = findEntry(root, 10, nullptr); // RT_RCDATA
        // The high bit of a target marks a further directory. Type and name must both lead to one,
        // as the data hangs below the language level.
        if (!type || !(*type & 0x80000000u))
            return std::nullopt;
        auto named = findEntry(root + (*type & 0x7FFFFFFF), 0, &name);
        if (!named || !(*named & 0x80000000u))
            return std::nullopt;
        QzByteReader languages(file.data(), file.size());
        // Steps over the directory header and the language id, so the first language listed is
        // taken.
        languages.Seek(root + (*named & 0x7FFFFFFF) + 16);
        languages.Skip(4);
        std::uint32_t dataEntry = languages.U32();
        QzByteReader entry(file.data(), file.size());
        entry.Seek(root + (dataEntry & 0x7FFFFFFF));
        std::uint32_t dataRva = entry.U32(), dataSize = entry.U32();
        QzByteReader data(file.data(), file.size());
        // The data entry holds an image address, unlike the tree's offsets from the root, and
        // needs the conversion.
        data.Seek(fileOffset(dataRva));
        std::string bytes = data.Bytes(dataSize);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    } catch (const EReadError&) {
        return std::nullopt;
    }
}

} // namespace crashreport
