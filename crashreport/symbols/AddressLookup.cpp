/*
 * Turns export names, C++ symbols and the answers of secondary sources into the unit, class,
 * procedure and detail level of a TQuenzelDebugInfo record. FindExport picks an export by address,
 * ParseExportName tells the forms of a name apart and passes it to the helper for that form, and
 * ApplySourceLocation fills the same fields from a TQzSourceLocation. ReduceReporterUnit and
 * QualifiedName work on a record that is already filled. Apart from the constant list of the
 * reporter's units no state is kept: the results lie in the record or the return value.
 */
#include "symbols/AddressLookup.h"

#include "support/AsciiCase.h"
#include "base/Demangling.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>

namespace crashreport {

namespace {

// The reporter's own source files by their paths from the source root, generated at configure
// time.
const char* const kReporterUnits[] = {
#include "QzReporterUnits.inc"
};

// The result is a view into path and must not outlive it. A path that ends with a separator gives
// an empty name.
std::string_view FileNameOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Cut64(std::string s)
{
    if (s.size() > 64)
        s.resize(64);
    return s;
}

void AtToUnderscore(std::string& procedure)
{
    if (!procedure.empty() && procedure[0] == '@')
        procedure[0] = '_';
}

// A string with n points gives n + 1 parts, empty ones included, so the result has at least one
// element: "a..b" gives "a", "" and "b".
std::vector<std::string> SplitDots(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = s.find('.', from)) != std::string::npos; from = at + 1)
        parts.push_back(s.substr(from, at - from));
    parts.push_back(s.substr(from));
    return parts;
}

// Two parts are unit and procedure, three are unit, class and procedure. With another number of
// parts the record stays as it was, detail included.
void FromDottedName(const std::string& name, TQuenzelDebugInfo& record)
{
    std::vector<std::string> parts = SplitDots(name);
    if (parts.size() == 2) {
        record.unitName = Cut64(parts[0] + ".pas");
        record.className.clear();
        record.procedureName = Cut64(parts[1]);
    } else if (parts.size() == 3) {
        record.unitName = Cut64(parts[0] + ".pas");
        record.className = Cut64(parts[1]);
        record.procedureName = Cut64(parts[2]);
    } else {
        return;
    }
    AtToUnderscore(record.procedureName);
    record.detail = ddUnitAndProcedure;
}

// "ns::Class::Method(args)" → class "Class", procedure "Method".
bool FromItaniumName(const std::string& name, TQuenzelDebugInfo& record)
{
    // A second leading underscore is accepted because some platforms put one before each symbol;
    // CppNameScopes takes it off again.
    if (name.rfind("_Z", 0) != 0 && name.rfind("__Z", 0) != 0)
        return false;
    std::vector<std::string> parts = CppNameScopes(name);
    // CppNameScopes gives no parts when the name does not demangle. Returning false here lets
    // ParseExportName go on and keep the raw name as a plain procedure.
    if (parts.empty())
        return false;
    record.unitName.clear();
    record.procedureName = Cut64(parts.back());
    record.className = parts.size() >= 2 ? Cut64(parts[parts.size() - 2]) : std::string();
    record.detail = ddProcedure;
    return true;
}

bool CodeBegins(const IQzMemory& memory, std::uint64_t address, std::initializer_list<std::uint8_t> bytes)
{
    // The buffer limits the pattern to four bytes; a longer list needs a larger buffer.
    std::uint8_t buffer[4];
    if (!memory.IsReadable(address, bytes.size()) || !memory.Read(address, buffer, bytes.size()))
        return false;
    return std::equal(bytes.begin(), bytes.end(), buffer);
}

} // namespace

void ParseExportName(const std::string& e, TQuenzelDebugInfo& record)
{
    // "@Unit1@TForm1@Click$qqrv" is cut at the first "$", loses its first "@" and becomes
    // "Unit1.TForm1.Click", that is unit "Unit1.pas", class "TForm1", procedure "Click". Without a
    // "$" the record is left untouched. Names beginning with "@$" skip this branch and end as
    // plain names.
    if (e.size() > 1 && e[0] == '@' && e[1] != '$') {
        std::size_t dollar = e.find('$');
        if (dollar == std::string::npos)
            return;
        std::string s = e.substr(0, dollar);
        // When the "$" follows an at sign directly, as in "@Unit1@TForm1@$bctr$qqrv", that at sign
        // would turn into a last empty part; without it two parts remain, "Unit1" and "TForm1".
        if (!s.empty() && s.back() == '@')
            s.pop_back();
        s.erase(0, 1);
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // The second of two at signs belongs to the name and becomes an underscore:
            // "Unit1@@Foo" gives "Unit1._Foo".
            if (s[i] == '@' && i + 1 < s.size() && s[i + 1] == '@') {
                out += "._";
                i += 1; // the character after a replaced at sign is not examined
            } else if (s[i] == '@') {
                out += '.';
                if (i + 1 < s.size())
                    out += s[++i];
            } else {
                out += s[i];
            }
        }
        FromDottedName(out, record);
        return;
    }
    if (FromItaniumName(e, record))
        return;
    if (e.find('.') != std::string::npos && (e.empty() || e[0] != '@')) {
        // What follows an at sign is dropped before the split, so "Unit1.Foo@8" gives unit
        // "Unit1.pas" and procedure "Foo".
        FromDottedName(e.substr(0, e.find('@')), record);
        return;
    }
    if (!e.empty() && e[0] != '?') {
        record.unitName.clear();
        record.className.clear();
        record.procedureName = Cut64(e);
        AtToUnderscore(record.procedureName);
        record.detail = ddProcedure;
    }
}

// A hit does not end the search: it goes on to the left for a lower index. With exports at 0x1000
// and 0x1010, both of size 0x10, address 0x1010 lies in both ranges, as the end counts as inside,
// and index 0 is returned. The list must be sorted, or the halving drops the wrong side.
int FindExport(const TQuenzelFunctionsList& list, std::uint64_t x)
{
    // The first export whose end reaches the address, then back over equal starts.
    int lo = 0, hi = static_cast<int>(list.size()) - 1, found = -1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        const TQuenzelFunctionInfo& f = list[mid];
        if (x < f.Address) {
            hi = mid - 1;
        } else if (x > f.Address + f.Size) {
            lo = mid + 1;
        } else {
            found = mid;
            hi = mid - 1;
        }
    }
    return found;
}

bool IsReporterUnit(const std::string& unitName)
{
    for (const char* unit : kReporterUnits)
        if (unitName == FileNameOf(unit))
            return true;
    return false;
}

bool IsReporterUnitPath(const std::string& path)
{
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    const std::string_view file(slashed);
    for (const std::string_view unit : kReporterUnits) {
        // The equality test comes first, so in the second test the file is longer than the unit
        // and the index before the match cannot wrap. The "/" keeps "myreport/A.cpp" from matching
        // a listed "report/A.cpp".
        if (file == unit || (file.ends_with(unit) && file[file.size() - unit.size() - 1] == '/'))
            return true;
    }
    return false;
}

void ReduceReporterUnit(TQuenzelDebugInfo& record, bool showReporterUnits)
{
    if (showReporterUnits || !IsReporterUnit(record.unitName))
        return;
    record.detail = ddModule;
    record.unitName.clear();
    record.className.clear();
    record.procedureName.clear();
    record.line = 0;
    record.procedureLine = 0;
}

std::string QualifiedName(const TQuenzelDebugInfo& record)
{
    std::string unit = record.unitName;
    // Only the last extension goes: "Main.cpp", "TForm1" and "Click" give "Main.TForm1.Click".
    if (std::size_t dot = unit.rfind('.'); dot != std::string::npos)
        unit.resize(dot);
    std::string result;
    const std::string* parts[] = {&unit, &record.className, &record.procedureName};
    for (const std::string* part : parts) {
        if (part->empty())
            continue;
        if (!result.empty())
            result += '.';
        result += *part;
    }
    return result;
}

bool StartsWithFrame(const IQzMemory& memory, std::uint64_t address)
{
    // On x86 these bytes are push ebp and mov ebp, esp.
    return CodeBegins(memory, address, {0x55, 0x8B, 0xEC});
}

bool StartsWithPush(const IQzMemory& memory, std::uint64_t address)
{
    return CodeBegins(memory, address, {0x53});
}

std::vector<std::string> CppNameScopes(const std::string& name)
{
    std::string text = name;
    std::string mangled = name.rfind("__Z", 0) == 0 ? name.substr(1) : name;
    if (mangled.rfind("_Z", 0) == 0) {
        std::optional<std::string> demangled = Demangled(mangled.c_str());
        if (!demangled)
            return {};
        text = std::move(*demangled);
    }
    // A scope in parentheses would end the name at its "("; ABI tags are no part of a name.
    for (std::size_t at; (at = text.find("(anonymous namespace)")) != std::string::npos;)
        text.replace(at, 21, "{anonymous}");
    for (std::size_t at; (at = text.find("[abi:")) != std::string::npos;) {
        std::size_t end = text.find(']', at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    // Cut the parameter list: the first "(" outside template brackets.
    int depth = 0;
    // Parentheses inside template brackets are passed over: "ns::f<(Kind)1>(int)" is cut to
    // "ns::f<(Kind)1>".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<')
            ++depth;
        else if (text[i] == '>')
            --depth;
        else if (text[i] == '(' && depth == 0) {
            text.resize(i);
            break;
        }
    }
    std::vector<std::string> parts;
    depth = 0;
    std::size_t from = 0;
    // Colons inside template brackets do not split: "ns::C<a::b>::f" gives "ns", "C<a::b>" and
    // "f". The loop stops one character early so that text[i + 1] exists.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<')
            ++depth;
        else if (text[i] == '>')
            --depth;
        else if (depth == 0 && text[i] == ':' && text[i + 1] == ':') {
            parts.push_back(text.substr(from, i - from));
            from = i + 2;
            ++i;
        }
    }
    parts.push_back(text.substr(from));
    return parts;
}

bool ApplySourceLocation(const TQzSourceLocation& location, TQuenzelDebugInfo& record)
{
    if (location.procedureName.empty())
        return false;
    std::string unit(FileNameOf(location.unitName.empty() ? location.sourceName : location.unitName));
    // Without a point rfind gives npos and the stem is the whole name.
    std::string unitStem = unit.substr(0, unit.rfind('.'));
    // At most three parts: the third keeps any further points.
    std::vector<std::string> parts = SplitDots(location.procedureName);
    // Joining from the back keeps the order: "Unit1.TForm1.Button.Click" becomes "Unit1", "TForm1"
    // and "Button.Click". The first of three parts is then dropped, as the unit comes from the
    // location.
    while (parts.size() > 3) {
        parts[parts.size() - 2] += "." + parts.back();
        parts.pop_back();
    }
    std::string className, procedure;
    if (parts.size() == 3) {
        className = parts[1];
        procedure = parts[2];
    } else if (parts.size() == 2) {
        procedure = parts[1];
        // With two parts the first may be a unit or a class. For unit "main.cpp", "Main.Run" has
        // no class, while "TForm1.Run" has class "TForm1".
        if (!EqualsIgnoringAsciiCase(parts[0], unitStem))
            className = parts[0];
    } else {
        procedure = parts[0];
    }
    AtToUnderscore(procedure);
    record.unitName = Cut64(unit);
    record.className = Cut64(className);
    record.procedureName = Cut64(procedure);
    record.line = location.line;
    record.procedureLine = static_cast<std::uint32_t>(location.procedureLine);
    // The level follows from the most precise field filled. ddModule remains for a name such as
    // "X." without a unit, whose procedure part is empty.
    if (location.line != 0)
        record.detail = ddSourceCode;
    else if (!record.unitName.empty())
        record.detail = ddUnitAndProcedure;
    else if (!record.procedureName.empty())
        record.detail = ddProcedure;
    else
        record.detail = ddModule;
    return true;
}

TQuenzelDebugDetails ShownDebugDetails(TCallStackOptions options)
{
    TQuenzelDebugDetails details;
    // Source level is shown under all options. ddProcedure is the level ParseExportName gives
    // Itanium and plain names, ddUnitAndProcedure the one it gives dotted names; ddModule is not
    // among the shown levels.
    details.Include(ddSourceCode);
    if (options.Has(csoShowDLLs))
        details.Include(ddProcedure);
    if (options.Has(csoShowBPLs))
        details.Include(ddUnitAndProcedure);
    return details;
}

} // namespace crashreport
