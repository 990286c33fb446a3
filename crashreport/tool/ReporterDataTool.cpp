// Build-time tool: writes the reporter's data of a module from its unstripped file's DWARF, and
// checks the data embedded in a deliverable against addr2line.
//
//   qzldata-tool build OBJDUMP DLL OUT [--password TEXT]
//   qzldata-tool check OBJDUMP ADDR2LINE DLL UNSTRIPPED [SAMPLES [SOURCE_ROOT [ROWS]]]
// The check compares the rows of files under SOURCE_ROOT (all when none is given) and writes
// those it compared to ROWS: RVA (hex), file, line and procedure, tab-separated.
#include "tool/ReporterDataBuild.h"

#include "base/Qzconsts.h"
#include "base/Demangling.h"
#include "symbols/Qzmoduledata.h"
#include "streams/WholeFile.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <streambuf>

using namespace crashreport;

namespace {

// Makes one shell word of a text. Within single quotes nothing is special but the quote itself, so
// that one closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The standard output of a command, read as it runs (a dump of hundreds of megabytes is never
// held whole); Close() throws when the command failed.
class CommandOutput : public std::streambuf {
public:
    // Members are initialised in the order of their declaration, so command_ has to stay declared
    // before pipe_, whose popen reads it.
    explicit CommandOutput(std::string command)
        : command_(std::move(command)), pipe_(popen(command_.c_str(), "r"))
    {
        if (!pipe_)
            throw std::runtime_error("cannot run: " + command_);
    }
    // A copy would close the same pipe a second time.
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;
    ~CommandOutput() override
    {
        // Reached with an open pipe when an exception cuts the reading short. The status is
        // dropped here, since a destructor must not throw.
        if (pipe_)
            pclose(pipe_);
    }

    void Close()
    {
        int status = pclose(pipe_);
        // Cleared before the throw, so that the destructor doesn't close the pipe again.
        pipe_ = nullptr;
        if (status != 0)
            throw std::runtime_error("failed: " + command_);
    }

protected:
    // The stream calls this once the buffer is used up, and the next chunk replaces the old one.
    // to_int_type keeps a byte of 0xFF apart from the end-of-file value.
    int_type underflow() override
    {
        std::size_t n = std::fread(buffer_, 1, sizeof buffer_, pipe_);
        if (n == 0)
            return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + n);
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::string command_;
    FILE* pipe_;
    char buffer_[65536];
};

// The standard output of a command, whole; throws when it fails.
std::string Run(const std::string& command)
{
    CommandOutput output(command);
    std::string out{std::istreambuf_iterator<char>(&output), std::istreambuf_iterator<char>()};
    // Close comes after the reading has reached the end, when the exit status tells whether the
    // output is complete.
    output.Close();
    return out;
}

std::vector<std::uint8_t> ReadFile(const std::string& name)
{
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFileBytes(name);
    if (!bytes)
        throw std::runtime_error("cannot read " + name);
    // The explicit move is needed: returning *bytes alone would copy the whole file.
    return std::move(*bytes);
}

// Build stores these options and Check compares the embedded ones with them, so a change here
// makes Check fail for modules built before it.
TQuenzelModuleOptions ShippedOptions()
{
    TQuenzelModuleOptions options;
    options.ActivateLog = true;
    return options;
}

// Gives the address offsets count from, for example 0x401000 for an image base of 0x400000. Build
// and Check both take it from here, which keeps stored offsets and looked-up addresses in step.
std::uint64_t CodeBase(const std::string& objdump, const std::string& dll)
{
    std::istringstream headers(Run(Quote(objdump) + " -p " + Quote(dll)));
    auto base = ParseImageBase(headers);
    if (!base)
        throw std::runtime_error("no image base in " + dll);
    return *base + 0x1000;
}

// The bytes of the module's .debug_ranges (none when it has no such section), through the objcopy
// beside OBJDUMP; WORK names a file to write beside.
std::vector<std::uint8_t> DebugRanges(const std::string& objdump, const std::string& dll,
                                      const std::string& work)
{
    if (Run(Quote(objdump) + " -h " + Quote(dll)).find(" .debug_ranges ") == std::string::npos)
        return {};
    std::string objcopy = objdump;
    if (objcopy.size() < 7 || objcopy.compare(objcopy.size() - 7, 7, "objdump") != 0)
        throw std::runtime_error("no objcopy beside " + objdump);
    // Swaps the last seven letters and so keeps folder and prefix: "/opt/bin/i686-objdump" becomes
    // "/opt/bin/i686-objcopy".
    objcopy.replace(objcopy.size() - 7, 7, "objcopy");
    const std::string file = work + ".debug_ranges";
    const std::string scratch = work + ".scratch";
    // objcopy also writes a copy of its input. Without the scratch name as output it would rewrite
    // the module itself.
    Run(Quote(objcopy) + " --dump-section .debug_ranges=" + Quote(file) + " " + Quote(dll) + " " +
        Quote(scratch));
    std::vector<std::uint8_t> bytes = ReadFile(file);
    std::remove(file.c_str());
    std::remove(scratch.c_str());
    return bytes;
}

// Both refusals come before the output file is opened, so they leave an existing one as it was.
// They return 2, while failures are thrown and end as 1 in main.
int Build(const std::string& objdump, const std::string& dll, const std::string& out,
          const std::string& password)
{
    TQuenzelModuleOptions options = ShippedOptions();
    std::vector<std::string> refused = StoredPasswordFields(options);
    // A password from the command line joins the list of stored ones and stops the build in the
    // same way.
    if (!password.empty())
        refused.push_back("name password");
    if (!refused.empty()) {
        std::cerr << "qzldata-tool: refusing to store passwords in a module (";
        for (std::size_t i = 0; i < refused.size(); ++i)
            std::cerr << (i ? ", " : "") << refused[i];
        std::cerr << "): the module's data keeps them readable to anyone\n";
        return 2;
    }
    std::uint64_t codeBase = CodeBase(objdump, dll);
    std::istringstream lines(Run(Quote(objdump) + " --dwarf=decodedline --wide " + Quote(dll)));
    const std::vector<TQzLineRecord> rows = ParseDecodedLines(lines);
    if (const std::vector<std::string> namesakes = ReporterUnitNamesakes(rows); !namesakes.empty()) {
        std::cerr << "qzldata-tool: refusing the data of " << dll
                  << ": reports would show the code of these files at module level, as the crash "
                     "reporter's own source files of their names (rename them):";
        for (const std::string& path : namesakes)
            std::cerr << " " << path;
        std::cerr << "\n";
        return 2;
    }
    std::istringstream symbols(Run(Quote(objdump) + " -t " + Quote(dll)));
    std::vector<std::uint8_t> ranges = DebugRanges(objdump, dll, out);
    CommandOutput infoOutput(Quote(objdump) + " --dwarf=info " + Quote(dll));
    std::istream info(&infoOutput);
    std::vector<TQzProcedure> subprograms = ParseSubprograms(info, ranges);
    // Has to follow the parse, which reads to the end of the dump: closing sooner could make
    // objdump fail on a broken pipe. This is also where a dump that was cut short is noticed, as
    // ParseSubprograms accepts one without complaint.
    infoOutput.Close();
    // The DWARF names go first and so hold over those of the symbol table, which fills in the
    // addresses DWARF gave no start for.
    std::vector<TQzProcedure> procedures =
        MergeProcedures(subprograms, ParseCoffFunctions(symbols, codeBase));
    std::vector<TQzUnit> units = BuildUnits(rows, procedures, codeBase);
    // Stops before the output is written, so a module without usable line rows doesn't get data
    // that is empty of units.
    if (units.empty())
        throw std::runtime_error("no line information in " + dll);
    TQzCipher cipher;
    cipher.InitKey(password);
    std::vector<std::uint8_t> debugInfo = EncodeDebugInfo(units, cipher);
    // Compile date in UTC, as days since 1899-12-30.
    double now = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
    std::vector<std::uint8_t> data = EncodeQzResourceData(options, debugInfo, now, password);
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A failed open shows up here too, because writing to a stream that isn't open sets its error
    // state.
    if (!file)
        throw std::runtime_error("cannot write " + out);
    std::cout << "qzldata-tool: " << units.size() << " units, " << debugInfo.size()
              << " bytes of debug information, " << data.size() << " bytes of data\n";
    return 0;
}

// addr2line of the 32-bit build leaves names mangled, without their leading "_" and with the
// stdcall suffix ("ZN5TTest3RunEv@4").
std::string Demangled(std::string name)
{
    // The suffix is cut if digits alone follow the last '@'. "ZN5TTest3RunEv@4" becomes
    // "ZN5TTest3RunEv", gets its underscore back below and demangles to "TTest::Run()". A name
    // that doesn't look mangled is returned after this cut.
    if (auto at = name.rfind('@'); at != std::string::npos && at + 1 < name.size() &&
                                   name.find_first_not_of("0123456789", at + 1) == std::string::npos)
        name.resize(at);
    std::string mangled = name.rfind("_Z", 0) == 0  ? name
                          : name.rfind('Z', 0) == 0 ? "_" + name
                                                    : std::string();
    if (mangled.empty())
        return name;
    return crashreport::Demangled(mangled.c_str()).value_or(name);
}

// The function's own name: no scope, return type, parameters or template arguments.
std::string PlainName(std::string function)
{
    // Narrows the text step by step: "int ns::Box<int>::Get(char) const" loses its parameters and
    // what follows them, then its return type and scopes, and "Get" remains. The steps depend on
    // their order. Check puts both sides of its comparison through this function, so a change here
    // affects both alike.
    function = Demangled(function);
    for (std::size_t tag; (tag = function.find("[abi:")) != std::string::npos;)
        function.erase(tag, function.find(']', tag) - tag + 1);
    // Handled first, because the search for the parameter list below could take the operator's own
    // brackets for it.
    if (std::size_t call = function.rfind("operator()");
        call != std::string::npos && (call + 10 == function.size() || function[call + 10] == '('))
        return "operator()";
    // Drop the parameter list: the bracket group that ends the text (before qualifiers).
    std::size_t end = function.find_last_of(')');
    if (end != std::string::npos) {
        int depth = 0;
        // Goes back from the last ')' to the '(' that matches it, so brackets inside the
        // parameters go with them: "Run(void (*)(int))" becomes "Run".
        for (std::size_t i = end + 1; i-- > 0;) {
            if (function[i] == ')')
                ++depth;
            else if (function[i] == '(' && --depth == 0) {
                function.resize(i);
                break;
            }
        }
    }
    // The last name at template depth 0.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < function.size(); ++i) {
        char c = function[i];
        // True for the character right after "operator". The '<' of "operator<" then doesn't open
        // a template list, and the blank in "operator bool" doesn't start a new name.
        bool isOperator = i >= 8 && function.compare(i - 8, 8, "operator") == 0;
        if (c == '<' && !isOperator)
            ++depth;
        else if (c == '>' && depth > 0 && !isOperator)
            --depth;
        else if (depth == 0 && (c == ' ' || c == ')') &&
                 !(i >= 8 && function.compare(i - 8, 8, "operator") == 0))
            start = i + 1;
        else if (depth == 0 && c == ':' && i + 1 < function.size() && function[i + 1] == ':')
            start = i + 2;
    }
    // The 32-bit build's addr2line drops one leading "_" of C names: compare without them.
    while (start < function.size() && function[start] == '_')
        ++start;
    std::string name = function.substr(start);
    // Starts the search behind the operator's own brackets: "operator<<<char>" is cut at position
    // 10 to "operator<<", while "Swap<int>" is searched from 0 and becomes "Swap".
    std::size_t from = name.rfind("operator<<", 0) == 0 ? 10 : name.rfind("operator<", 0) == 0 ? 9 : 0;
    if (auto angle = name.find('<', from); angle != std::string::npos)
        name.resize(angle);
    return name;
}

// Looks at the delivered module first, then takes sample addresses from the unstripped copy and
// compares what the embedded data and addr2line say about each. Most failures are counted and the
// check goes on, so one run shows many; without loadable data it stops at once.
int Check(const std::string& objdump, const std::string& addr2line, const std::string& dll,
          const std::string& unstripped, int samples, const std::string& sourceRoot,
          const std::string& rowsFile)
{
    std::ofstream rowsOut;
    if (!rowsFile.empty())
        rowsOut.open(rowsFile);
    int failures = 0;
    auto fail = [&failures](const std::string& what) {
        std::cerr << "qzldata-tool check: " << what << "\n";
        ++failures;
    };
    std::vector<std::uint8_t> file = ReadFile(dll);
    auto resource = FindPeRcData(file, "QZLDATA");
    if (!resource) {
        fail("no QZLDATA resource in " + dll);
        return 1;
    }
    TQzModuleData data;
    TQuenzelModuleOptions options;
    if (!LoadQzResourceData(resource->data(), resource->size(), false, data, options)) {
        fail("QZLDATA of " + dll + " does not load");
        return 1;
    }
    if (data.storedVersion != QuenzelLogCurrentVersion)
        fail("data version " + std::to_string(data.storedVersion));
    if (options.SaveToStream() != ShippedOptions().SaveToStream())
        fail("options differ from the defaults with ActivateLog");
    TQzCipher cipher;
    if (!CheckQzPassword(data, "", cipher))
        fail("names are not readable with the empty password");
    // The delivered module has to be stripped, so a section name with ".debug_" in it counts as a
    // failure.
    if (Run(Quote(objdump) + " -h " + Quote(dll)).find(".debug_") != std::string::npos)
        fail(dll + " still carries debug sections");

    // Sampled rows of the unstripped copy, looked up through the embedded data and by addr2line.
    std::uint64_t codeBase = CodeBase(objdump, unstripped);
    std::istringstream dump(Run(Quote(objdump) + " --dwarf=decodedline --wide " + Quote(unstripped)));
    std::vector<TQzLineRecord> rows = ParseDecodedLines(dump);
    std::map<std::uint64_t, TQzLineRecord> lastAt; // the last row at an address holds
    for (const TQzLineRecord& r : rows)
        if (r.line > 0 && r.address >= codeBase)
            lastAt[r.address] = r;
    std::vector<std::uint64_t> addresses;
    // Spreads the samples over the whole address range. 1000 rows with 400 samples give a step of
    // 2 and so 500 addresses: the number asked for may be exceeded. The inner max prevents a
    // division by zero, the outer one a step of 0.
    std::size_t step = std::max<std::size_t>(1, lastAt.size() / std::max(samples, 1));
    std::size_t i = 0;
    for (const auto& [address, row] : lastAt)
        if (i++ % step == 0)
            addresses.push_back(address);
    // -a marks each address; -i lists inlined frames, innermost first: the location is the first
    // one, the procedure the outermost (the one whose code it is).
    std::string command = Quote(addr2line) + " -a -i -f -C -e " + Quote(unstripped);
    for (std::uint64_t a : addresses) {
        char hex[32];
        std::snprintf(hex, sizeof hex, " 0x%llx", static_cast<unsigned long long>(a));
        command += hex;
    }
    std::istringstream answers(Run(command));
    struct Answer {
        std::string function, place, outermost;
    };
    std::map<std::uint64_t, Answer> byAddress;
    std::uint64_t current = 0;
    // An address line is followed by pairs of lines, function and place, one pair for each frame.
    // The pairs "Min", "a.h:5" and "Run", "b.cpp:20" leave a.h:5 as the place and "Run" as the
    // outermost function.
    for (std::string line; std::getline(answers, line);) {
        if (line.rfind("0x", 0) == 0) {
            current = std::stoull(line, nullptr, 16);
            continue;
        }
        std::string place;
        std::getline(answers, place);
        Answer& answer = byAddress[current];
        if (answer.place.empty()) {
            answer.function = line;
            answer.place = place;
        }
        answer.outermost = line;
    }
    int compared = 0;
    for (std::uint64_t a : addresses) {
        const Answer& answer = byAddress[a];
        const std::string& place = answer.place;
        // The last colon is the one before the line number; an earlier one may belong to a drive
        // letter.
        std::size_t colon = place.rfind(':');
        if (colon == std::string::npos || colon + 1 >= place.size() || place[colon + 1] == '?')
            continue; // addr2line has no line there
        if (place.rfind(sourceRoot, 0) != 0)
            continue; // not the project's own code
        std::string fileName = place.substr(0, colon);
        fileName = fileName.substr(fileName.find_last_of("/\\") + 1);
        // atoi stops at the first character that isn't a digit, so "12 (discriminator 3)" reads as
        // 12.
        int line = std::atoi(place.c_str() + colon + 1);
        TQzDebugLocation where;
        TQzNameCoding coding{data.dataVersion, &cipher};
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(a));
        if (!FindDebugLocation(data.debugInfo.data(), data.debugInfo.size(), coding, codeBase, a, {},
                               where)) {
            fail(std::string("no entry for ") + hex + " (" + place + ")");
            continue;
        }
        std::string unit = where.unitName;
        // For a source file without an extension, such as the header "vector", the unit name
        // "vector.cpp" counts as a match.
        if (fileName.find('.') == std::string::npos && unit == fileName + ".cpp")
            unit = fileName;
        std::string procedure = PlainName(answer.outermost);
        // addr2line names an inheriting constructor after the base class; the data after its own.
        bool constructor = !where.className.empty() && where.className == where.procedureName;
        // The expected names are cut to 64 characters, so a longer one matches when the data holds
        // its first 64. For a constructor unit and line are still compared, but the name isn't,
        // and its row isn't written to ROWS.
        if (unit != fileName.substr(0, 64) || where.line != line ||
            (answer.outermost != "??" && !constructor &&
             PlainName(where.procedureName) != procedure.substr(0, 64)))
            fail(std::string(hex) + ": data gives " + unit + ":" + std::to_string(where.line) + " " +
                 where.className + "." + where.procedureName + ", addr2line " + place + " " +
                 answer.outermost);
        else if (rowsOut && !constructor)
            rowsOut << std::hex << (a - codeBase + 0x1000) << std::dec << '\t' << fileName << '\t' << line
                    << '\t' << procedure << '\n';
        // Rows that differ are counted as well; those without an entry in the data left the loop
        // earlier.
        ++compared;
    }
    std::cout << "qzldata-tool check: " << compared << " sampled rows compared, " << failures
              << " failures\n";
    return failures ? 1 : 0;
}

} // namespace

// Exit codes are 0 for success, 1 for a failure or a failed check and 2 for a refusal or wrong
// usage.
int main(int argc, char** argv)
{
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() >= 4 && args[0] == "build") {
            std::string password;
            // The option is recognised in this one place, right after OUT.
            if (args.size() >= 6 && args[4] == "--password")
                password = args[5];
            return Build(args[1], args[2], args[3], password);
        }
        if (args.size() >= 5 && args[0] == "check")
            return Check(args[1], args[2], args[3], args[4], args.size() >= 6 ? std::stoi(args[5]) : 400,
                         args.size() >= 7 ? args[6] : std::string(),
                         args.size() >= 8 ? args[7] : std::string());
        std::cerr
            << "usage: qzldata-tool build OBJDUMP DLL OUT [--password TEXT]\n"
               "       qzldata-tool check OBJDUMP ADDR2LINE DLL UNSTRIPPED [SAMPLES [SOURCE_ROOT [ROWS]]]\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "qzldata-tool: " << e.what() << "\n";
        return 1;
    }
}
