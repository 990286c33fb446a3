/*
 * Reads the text map of the GNU linker and answers which object file and procedure hold an offset
 * from the image base. Parse goes through the lines once, collecting code sections and names in
 * local lists, and moves them sorted into units_ and procedures_ after the whole text has been
 * accepted. LoadFile is the way in from a file and ends in Parse. Locate searches the two sorted
 * lists and changes nothing, so it finds nothing until a parse has succeeded. A failed parse
 * leaves both lists empty and the reason in error_.
 */
#include "symbols/LinkerMap.h"

#include "streams/WholeFile.h"

#include <algorithm>

namespace crashreport {

namespace {

// The part of the map this reader uses:
//
//   Linker script and memory map
//
//                   0x0000000180000000                __image_base__ = 0x180000000
//   ...
//   .text           0x0000000180001000    0x1c800
//    *(.text)
//    .text          0x0000000180001370       0xd0 CMakeFiles/x.dir/Foo.cpp.obj
//                   0x0000000180001380                ns::Foo::bar(int)
//    .text$_ZN2ns3Foo3bazEv
//                   0x0000000180001410       0x10 libx.a(Foo.cpp.obj)
//
// Output sections start in the first column, input sections in the second (a long name puts
// address, size and object on the next line), symbols and assignments further in.
constexpr std::string_view kMapStart = "Linker script and memory map";

// A carriage return is removed at the end only. The result is a view into the caller's text.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The next blank-separated token, taken off the front of s.
std::string_view NextToken(std::string_view& s)
{
    s = Trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t')
        ++end;
    std::string_view token = s.substr(0, end);
    s.remove_prefix(end);
    // Trimming the remainder lets callers test rest.empty() for "no more tokens" and rest.front()
    // for the next one.
    s = Trim(s);
    return token;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // substr shortens the count to what is there, so a text shorter than the prefix compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool IsHexNumber(std::string_view s)
{
    // Looks at the prefix alone: Parse uses it to tell address lines from script statements, and
    // leaves it to ParseHex to reject bad digits.
    return StartsWith(s, "0x");
}

// "0x" and 1 to 16 hexadecimal digits.
bool ParseHex(std::string_view s, std::uint64_t& value)
{
    // Sixteen digits fill 64 bits, so the shift below loses none. After a failure value may hold
    // part of the number and must not be used.
    if (!IsHexNumber(s) || s.size() < 3 || s.size() > 18)
        return false;
    value = 0;
    for (char c : s.substr(2)) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        value = value << 4 | static_cast<unsigned>(digit);
    }
    return true;
}

// "Class.Method" or "Function" of a C++ name (mangled or as the map prints it).
std::string ProcedureName(const std::string& name)
{
    // Only the innermost scope is kept: "ns::Foo::bar(int)" gives "Foo.bar". A mangled name that
    // does not demangle gives an empty string, which Parse later drops.
    std::vector<std::string> scopes = CppNameScopes(name);
    if (scopes.empty() || scopes.back().empty())
        return {};
    if (scopes.size() >= 2 && !scopes[scopes.size() - 2].empty())
        return scopes[scopes.size() - 2] + "." + scopes.back();
    return scopes.back();
}

// The function a section of its own holds: ".text$NAME", ".text.NAME", ".text.unlikely.NAME".
std::string SectionFunction(std::string_view section)
{
    // ".text$_ZN2ns3Foo3bazEv" gives "_ZN2ns3Foo3bazEv", which ProcedureName turns into "Foo.baz".
    // Plain ".text" holds no name and gives an empty string.
    if (StartsWith(section, ".text$"))
        section.remove_prefix(6);
    else if (StartsWith(section, ".text."))
        section.remove_prefix(6);
    else
        return {};
    // With such a word left in front, the name would not begin with "_Z" and would not be
    // demangled.
    for (std::string_view kind : {"unlikely.", "hot.", "startup.", "exit."})
        if (StartsWith(section, kind))
            section.remove_prefix(kind.size());
    return std::string(section);
}

// A name found during the pass, before sorting and the removal of duplicates. The address is
// already relative to the image base.
struct TRawProcedure {
    std::uint64_t address;
    std::string name;
    bool fromSection; // named after its section: a listed symbol wins
};

} // namespace

// Gives the source file name an object was built from: "CMakeFiles/x.dir/Foo.cpp.obj" and
// "libx.a(Foo.cpp.obj)" both give "Foo.cpp".
std::string MapUnitName(std::string_view object)
{
    object = Trim(object);
    if (!object.empty() && object.back() == ')') {
        std::size_t open = object.rfind('(');
        if (open != std::string_view::npos)
            object = object.substr(open + 1, object.size() - open - 2);
    }
    std::size_t slash = object.find_last_of("/\\");
    if (slash != std::string_view::npos)
        object.remove_prefix(slash + 1);
    for (std::string_view suffix : {".obj", ".o"}) {
        if (object.size() > suffix.size() && object.substr(object.size() - suffix.size()) == suffix) {
            std::string_view stem = object.substr(0, object.size() - suffix.size());
            // The suffix goes only when another extension remains: "crt2.o" stays whole, as "crt2"
            // would no longer look like a file name.
            if (stem.find('.') != std::string_view::npos)
                object = stem;
            break;
        }
    }
    return std::string(object);
}

std::string MapFileOf(const std::string& moduleFileName)
{
    std::size_t slash = moduleFileName.find_last_of("/\\");
    std::size_t dot = moduleFileName.rfind('.');
    // A point before the last separator belongs to a folder: "bin.v2/app" becomes
    // "bin.v2/app.map", while "bin/app.exe" becomes "bin/app.map".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return moduleFileName + ".map";
    return moduleFileName.substr(0, dot) + ".map";
}

// Always returns false, so that a caller can drop the results, set the message and leave in one
// statement.
bool TQzMapReader::Fail(std::size_t lineNumber, const std::string& what)
{
    units_.clear();
    procedures_.clear();
    error_ = "linker map, line " + std::to_string(lineNumber) + ": " + what;
    return false;
}

bool TQzMapReader::Parse(std::string_view text)
{
    units_.clear();
    procedures_.clear();
    error_.clear();
    std::vector<TUnit> units;
    std::vector<TRawProcedure> raw;
    bool inMap = false, inCode = false, haveBase = false;
    std::uint64_t base = 0;
    std::string pendingSection; // an input section whose address and size come on the next line
    std::size_t lineNumber = 0;
    constexpr std::size_t kNone = ~std::size_t(0);
    // An index rather than a pointer, because units grows and may move its elements. The largest
    // value stands for no section.
    std::size_t current = kNone; // the code input section the symbols belong to

    auto addSection = [&](const std::string& name, std::string_view rest) {
        std::uint64_t address, size;
        // The two initialisers run from left to right, so the address is taken off rest before the
        // size; what remains is the object name.
        std::string_view addressText = NextToken(rest), sizeText = NextToken(rest);
        if (!ParseHex(addressText, address) || !ParseHex(sizeText, size))
            return Fail(lineNumber, "input section " + name + " without address and size");
        // Reset before the size test: symbols listed after an empty section must not fall to the
        // section before it.
        current = kNone;
        if (!inCode || size == 0)
            return true;
        // The base must have been read before the first code section, since offsets are built from
        // it. The last comparison catches a size that would wrap past 64 bits. Address 0x180001370
        // with base 0x180000000 gives offset 0x1370.
        if (!haveBase || address < base || address - base + size < address - base)
            return Fail(lineNumber, "code outside the image");
        units.push_back({address - base, size, MapUnitName(rest)});
        current = units.size() - 1;
        if (std::string function = SectionFunction(name); !function.empty())
            raw.push_back({address - base, ProcedureName(function), true});
        return true;
    };

    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        // On a last line without a line feed this passes the end of the text and the loop stops.
        from = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!inMap) {
            // Everything up to the heading is skipped, and the heading must match the whole line.
            inMap = line == kMapStart;
            continue;
        }
        if (Trim(line).empty())
            continue;
        std::size_t indent = line.find_first_not_of(' ');
        std::string_view rest = line.substr(indent);
        if (!pendingSection.empty()) {
            std::string name = std::move(pendingSection);
            // A moved-from string has no specified content, and the next line relies on an empty
            // one.
            pendingSection.clear();
            // The address line is indented further than a section name; a line starting in the
            // first two columns is a new section, so the pending one is incomplete.
            if (indent < 2)
                return Fail(lineNumber, "input section " + name + " without address and size");
            if (!addSection(name, rest))
                return false;
            continue;
        }
        if (indent == 0) { // an output section, or a statement of the script
            std::string_view name = NextToken(rest);
            // Only the output section named exactly ".text" counts as code; the next line in the
            // first column ends it.
            inCode = name == ".text";
            current = kNone;
            continue;
        }
        if (indent == 1) {
            // Only code is read; a pattern of the script ("*(.text)", "KEEP (*(.init))",
            // "SORT_BY_NAME(*)(.idata$2)") or fill is no input section.
            if (!inCode || rest.front() == '*')
                continue;
            std::string name(NextToken(rest));
            if (name.find('(') != std::string::npos || (!rest.empty() && rest.front() == '('))
                continue;
            // A name alone on its line is too long for its column, and addSection has to wait for
            // the next line that is not blank.
            if (rest.empty())
                pendingSection = name;
            else if (!addSection(name, rest))
                return false;
            continue;
        }
        // A symbol or an assignment: an address, then a name.
        std::string_view addressText = NextToken(rest);
        std::uint64_t address;
        if (!IsHexNumber(addressText))
            continue; // PROVIDE, LONG and the like
        if (!ParseHex(addressText, address))
            return Fail(lineNumber, "bad address " + std::string(addressText));
        if (rest.empty())
            continue;
        if (std::size_t equals = rest.find(" = "); equals != std::string_view::npos) {
            std::string_view symbol = Trim(rest.substr(0, equals));
            // The base is taken from the address column, not from the expression after the equals
            // sign. Other assignments name no code and are passed over.
            if (symbol == "__image_base__" || symbol == "___image_base__") {
                base = address;
                haveBase = true;
            }
            continue;
        }
        // A symbol counts only if it lies inside the current section. An address below the base
        // wraps to a large number and fails the size test.
        if (inCode && current != kNone && address - base >= units[current].start &&
            address - base - units[current].start < units[current].size)
            raw.push_back({address - base, ProcedureName(std::string(rest)), false});
    }
    if (!inMap)
        return Fail(lineNumber, "no memory map");
    if (!pendingSection.empty())
        return Fail(lineNumber, "input section " + pendingSection + " without address and size");
    if (!haveBase)
        return Fail(lineNumber, "no image base");

    // Locate uses a binary search and depends on this order.
    std::sort(units.begin(), units.end(), [](const TUnit& a, const TUnit& b) { return a.start < b.start; });
    units_ = std::move(units);
    // At equal addresses listed symbols come before names taken from sections, and the stable sort
    // keeps symbols in map order. The loop below keeps the first name that is not empty at each
    // address.
    std::stable_sort(raw.begin(), raw.end(), [](const TRawProcedure& a, const TRawProcedure& b) {
        return a.address != b.address ? a.address < b.address : a.fromSection < b.fromSection;
    });
    for (TRawProcedure& p : raw) {
        if (p.name.empty() || (!procedures_.empty() && procedures_.back().start == p.address))
            continue;
        procedures_.push_back({p.address, std::move(p.name)});
    }
    return true;
}

bool TQzMapReader::LoadFile(const std::string& fileName, std::size_t maxSize)
{
    // Cleared before reading, so that a file that cannot be read does not leave the previous map's
    // answers behind.
    units_.clear();
    procedures_.clear();
    WholeFileFault fault;
    const std::optional<std::string> text = ReadWholeFile(fileName, maxSize, &fault);
    if (!text) {
        error_ = fault == WholeFileFault::CannotOpen ? "no linker map " + fileName
                 : fault == WholeFileFault::TooLarge ? "linker map " + fileName + " too large"
                                                     : "linker map " + fileName + " unreadable";
        return false;
    }
    return Parse(*text);
}

bool TQzMapReader::Locate(std::uint64_t offset, TQzSourceLocation& location) const
{
    // Finds the first unit that starts after the offset; the one before it is the candidate. With
    // units at 0x1000 of size 0x50 and at 0x1100, offset 0x1060 leads back to 0x1000 but lies 0x60
    // into it, so it falls in the gap and is not found.
    auto unit = std::upper_bound(units_.begin(), units_.end(), offset,
                                 [](std::uint64_t at, const TUnit& u) { return at < u.start; });
    if (unit == units_.begin())
        return false;
    --unit;
    if (offset - unit->start >= unit->size)
        return false;
    auto procedure = std::upper_bound(procedures_.begin(), procedures_.end(), offset,
                                      [](std::uint64_t at, const TProcedure& p) { return at < p.start; });
    if (procedure == procedures_.begin())
        return false;
    --procedure;
    // The nearest earlier procedure may belong to another unit; then no answer is given rather
    // than a neighbour's name.
    if (procedure->start < unit->start)
        return false;
    // The fresh value leaves both line fields 0, as this reader collects no line numbers. On
    // failure the caller's location is not touched.
    location = TQzSourceLocation{};
    location.address = offset;
    location.unitName = unit->name;
    location.sourceName = unit->name;
    location.procedureName = procedure->name;
    return true;
}

} // namespace crashreport
