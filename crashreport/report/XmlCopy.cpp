#include "report/XmlCopy.h"

#include "base/Qzbase64.h"
#include "base/Qzcore.h"
#include "base/Qzencrypt.h"

#include <cctype>
#include <fstream>
#include <vector>

namespace crashreport {

namespace {

constexpr std::size_t npos = std::string::npos;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != npos) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::size_t LineStart(const std::string& text, std::size_t at)
{
    std::size_t lf = at == 0 ? npos : text.rfind('\n', at - 1);
    return lf == npos ? 0 : lf + 1;
}

// The start of the upper rule's last dash of the call-stack table, then `count` sections on.
std::size_t SectionIndex(const std::string& report, int count, bool byBlankLines)
{
    std::size_t p = report.find("-\r\n|");
    for (int i = 0; i < count && p != npos; ++i) {
        if (byBlankLines) {
            p = report.find("\r\n\r\n", p + 4);
            if (p != npos)
                p += 4;
        } else {
            p = report.find(":\r\n-", p);
            if (p != npos)
                p += 3;
        }
    }
    return p;
}

// From the rule at p up to and including the dash that begins the next "-\r\n\r\n", when a
// table follows the rule.
std::string TableAt(const std::string& report, std::size_t p)
{
    if (p == npos)
        return {};
    std::size_t next = report.find("\r\n", p);
    if (next == npos || next + 2 >= report.size() || report[next + 2] != '|')
        return {};
    std::size_t end = report.find("-\r\n\r\n", p);
    if (end == npos)
        return {};
    return report.substr(p, end - p + 1);
}

// The rows of a table text: its fourth to last but one line, without the row rules.
std::vector<std::vector<std::string>> TableRows(const std::string& table)
{
    std::vector<std::vector<std::string>> rows;
    auto lines = Lines(table);
    for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("|-", 0) == 0)
            continue;
        std::vector<std::string> cells;
        ExtractStringsEx("|", lines[i], cells);
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::string Cell(const std::vector<std::string>& cells, std::size_t number)
{
    return number >= 1 && number <= cells.size() ? cells[number - 1] : std::string();
}

std::string AfterEquals(const std::string& text)
{
    std::size_t at = text.find('=');
    return at == npos ? text : text.substr(at + 1);
}

bool IsNameText(const std::string& text)
{
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '@' && c != '.')
            return false;
    return true;
}

std::string Decipher(const TQzCipher& cipher, const std::string& base64)
{
    std::string bytes = Base64DecodeString(base64);
    cipher.Decrypt(bytes.data(), bytes.data(), bytes.size());
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    return bytes;
}

void CompleteItem(TXMLItem* line, std::string value)
{
    if (!line)
        return;
    if (value.rfind(".\r\n", 0) == 0)
        value.erase(0, 1);
    if (value.size() >= 3 && value.compare(value.size() - 3, 3, "\r\n.") == 0)
        value.pop_back();
    value = QuickStringReplace(value, ":_", ": ");
    value = QuickStringReplace(value, "\n.\r", "\n\r");
    line->AddField("Value", value);
}

void GeneralsXml(TXMLItem& parent, const std::string& text)
{
    TXMLItem& general = parent.AddItem("General");
    auto lines = Lines(text);
    bool groupExpected = true, itemPending = false, groupHasItem = false;
    TXMLItem* group = nullptr;
    TXMLItem* line = nullptr;
    std::string title, value;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        if (groupExpected) {
            title = lines[i].empty() ? std::string() : lines[i].substr(0, lines[i].size() - 1);
            group = &general.AddItem("Group");
            groupHasItem = false;
            ++i; // the rule
            groupExpected = false;
            continue;
        }
        std::string trimmed = Trim(lines[i]);
        std::size_t b = trimmed.find(": ");
        if (b == npos && !trimmed.empty() && trimmed.back() == ':')
            b = trimmed.size() - 1; // an item whose value is empty
        if (b == npos) {
            if (!trimmed.empty()) {
                value += "\r\n" + trimmed;
            } else {
                if (itemPending)
                    CompleteItem(line, value);
                groupExpected = true;
                itemPending = false;
            }
            continue;
        }
        if (itemPending)
            CompleteItem(line, value);
        std::size_t space = trimmed.find(' ');
        std::string number = trimmed.substr(0, space);
        if (!groupHasItem) {
            group->AddField("ID", number.substr(0, number.find('.')));
            group->AddField("Label", title);
            groupHasItem = true;
        }
        line = &group->AddItem("Line");
        line->AddField("ID", number);
        std::string label =
            space == npos || space >= b ? std::string() : trimmed.substr(space + 1, b - space - 1);
        line->AddField("Label", Trim(label));
        value = b + 2 <= trimmed.size() ? trimmed.substr(b + 2) : std::string();
        itemPending = true;
    }
    if (itemPending)
        CompleteItem(line, value);
}

void CallStackXml(TXMLItem& parent, const std::string& text, const std::string& version,
                  const std::string& password)
{
    TXMLItem& stack = parent.AddItem("CallStack");
    TXMLItem* current = nullptr;
    if (version < "5.0")
        current = &stack.AddItem("ExceptionThread");
    TQzCipher cipher;
    if (!password.empty())
        cipher.InitKey(password);
    bool newThread = true, firstThread = true;
    for (auto& cells : TableRows(text)) {
        if (cells.size() < 6) {
            if (Cell(cells, 1).empty()) {
                newThread = true;
                continue;
            }
            std::string heading = Cell(cells, 1);
            std::size_t colon = heading.find(':');
            if (colon != npos) {
                std::string rest = heading.substr(std::min(colon + 2, heading.size()));
                std::vector<std::string> pieces;
                ExtractStringsEx(";", rest, pieces);
                cells.resize(1);
                cells.insert(cells.end(), pieces.begin(), pieces.end());
            }
            TXMLItem* element;
            if (newThread && firstThread) {
                element = &stack.AddItem("ExceptionThread");
                firstThread = false;
            } else if (newThread) {
                element = &stack.AddItem("RunningThread");
            } else {
                element = &(current ? *current : stack).AddItem("CallingThread");
            }
            newThread = false;
            current = element;
            if (cells.size() >= 2)
                element->AddField("ID", AfterEquals(cells[1]));
            if (cells.size() >= 3)
                element->AddField("Priority", AfterEquals(cells[2]));
            if (cells.size() >= 4)
                element->AddField("Class", AfterEquals(cells[3]));
            element->AddField("MainThread", cells.size() >= 5 ? "True" : "False");
            continue;
        }
        std::string unit = cells[2], className = cells[3], procedure = cells[4];
        if (unit.size() >= 2 && unit[0] == '?' && !password.empty()) {
            char kind = unit[1];
            std::string plainUnit = Decipher(cipher, unit.substr(2));
            if (plainUnit.find('.') == npos)
                plainUnit += kind == 'p' ? ".pas" : ".cpp";
            std::string plainProcedure =
                procedure.empty() ? procedure : Decipher(cipher, procedure.substr(1));
            std::string plainClass = className;
            std::size_t dot = plainProcedure.find('.');
            if (dot != npos) {
                plainClass = plainProcedure.substr(0, dot);
                plainProcedure = plainProcedure.substr(dot + 1);
            } else if (!className.empty()) {
                plainClass = Decipher(cipher, className.substr(1));
            }
            if (IsNameText(plainUnit) && IsNameText(plainClass) && IsNameText(plainProcedure)) {
                unit = plainUnit;
                className = plainClass;
                procedure = plainProcedure;
            }
        }
        if (!procedure.empty() && procedure[0] == '@')
            procedure[0] = '_';
        TXMLItem& line = (current ? *current : stack).AddItem("Line");
        line.AddField("Address", cells[0]);
        line.AddField("Module", cells[1]);
        line.AddField("Unit", unit);
        line.AddField("Class", className);
        line.AddField("Procedure", procedure);
        const std::string& number = cells[5];
        std::size_t bracket = number.find('[');
        if (bracket == npos) {
            line.AddField("Number", number);
            line.AddField("Offset", "");
        } else {
            line.AddField("Number", number.substr(0, bracket));
            line.AddField("Offset", number.substr(bracket + 1, number.size() - bracket - 2));
        }
    }
}

void ModulesXml(TXMLItem& parent, const std::string& text)
{
    TXMLItem& modules = parent.AddItem("Modules");
    for (const auto& cells : TableRows(text)) {
        TXMLItem& module = modules.AddItem("Module");
        const char* names[] = {"Handle", "Name", "Description", "Version", "Size"};
        for (std::size_t i = 0; i < 5; ++i)
            module.AddField(names[i], Cell(cells, i + 1));
        if (cells.size() >= 7) {
            module.AddField("Modified", Cell(cells, 6));
            module.AddField("Path", Cell(cells, 7));
        } else {
            module.AddField("Path", Cell(cells, 6));
        }
    }
}

void ProcessesXml(TXMLItem& parent, const std::string& text)
{
    TXMLItem& processes = parent.AddItem("Processes");
    for (const auto& cells : TableRows(text)) {
        TXMLItem& process = processes.AddItem("Process");
        const char* names[] = {"ID",     "Name",     "Description", "Version",
                               "Memory", "Priority", "Threads",     "Path"};
        for (std::size_t i = 0; i < 8; ++i)
            process.AddField(names[i], Cell(cells, i + 1));
    }
}

std::size_t HexDigits(const std::string& line)
{
    std::size_t n = 0;
    while (n < line.size() && std::isxdigit(static_cast<unsigned char>(line[n])))
        ++n;
    return n;
}

std::string Part(const std::string& text, std::size_t at, std::size_t size)
{
    return at < text.size() ? text.substr(at, size) : std::string();
}

void AssemblerXml(TXMLItem& parent, const std::string& text)
{
    TXMLItem& assembler = parent.AddItem("Assembler");
    for (const auto& raw : Lines(text)) {
        std::string line = Trim(raw);
        TXMLItem& item = assembler.AddItem("Line");
        if (!line.empty() && line[0] == ';') {
            item.AddField("Address", "");
            item.AddField("Command", "");
            item.AddField("Comment", line.substr(1));
            continue;
        }
        // 8 hexadecimal digits of the i686 build, 16 of the x86-64 build, then two spaces.
        std::size_t width = HexDigits(line) >= 16 ? 16 : 8;
        item.AddField("Address", line.substr(0, width));
        std::size_t semicolon = line.find(';');
        std::string command =
            Part(line, width + 2, semicolon == npos ? npos : semicolon - std::min(semicolon, width + 2));
        item.AddField("Command", command);
        item.AddField("Comment", semicolon == npos ? std::string() : line.substr(semicolon + 1));
    }
}

void CPUXml(TXMLItem& parent, const std::string& text)
{
    TXMLItem& cpu = parent.AddItem("CPU");
    if (Trim(text).empty())
        return;
    auto lines = Lines(text);
    if (lines.size() < 6)
        return;
    // Register and address width: 8 digits in the i686 layout, 16 in the x86-64 one.
    const std::size_t w =
        HexDigits(lines.size() > 9 ? lines[9] : "") >= 16 || lines[2].rfind("RAX", 0) == 0 ? 16 : 8;
    TXMLItem& registers = cpu.AddItem("Registers");
    for (std::size_t column = 0; column < 2; ++column)
        for (std::size_t row = 2; row <= 5; ++row) {
            const std::string& line = lines[row];
            std::size_t nameAt = column == 0 ? 0 : w + 8;
            std::string name = Part(line, nameAt, 3);
            std::string value = Part(line, nameAt + 5, w);
            if (name.empty() || value.rfind("????", 0) == 0)
                continue;
            registers.AddField(name, value);
        }
    TXMLItem& stack = cpu.AddItem("Stack");
    TXMLItem& dump = cpu.AddItem("MemoryDump");
    for (std::size_t i = 9; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        TXMLItem& word = stack.AddItem("Line");
        word.AddField("Address", Part(line, 0, w));
        word.AddField("Value", Part(line, w + 2, w));
        TXMLItem& bytes = dump.AddItem("Line");
        bytes.AddField("Address", Part(line, 2 * w + 5, w));
        bytes.AddField("Bytes", Part(line, 3 * w + 7, 47));
        bytes.AddField("Chars", Part(line, 3 * w + 56, 16));
    }
}

// Two more spaces before every line but the first and the last.
std::string IndentInner(const std::string& text)
{
    auto lines = Lines(text);
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0 && i + 1 != lines.size())
            out += "  ";
        out += lines[i] + "\r\n";
    }
    return out;
}

} // namespace

std::string ReportGenerals(const std::string& report)
{
    std::size_t p = report.find("-\r\n|");
    if (p == npos)
        return {};
    std::size_t rule = LineStart(report, p);
    std::size_t heading = rule == 0 ? 0 : LineStart(report, rule - 1);
    std::size_t end = heading;
    while (end > 0 && (report[end - 1] == '\r' || report[end - 1] == '\n' || report[end - 1] == ' '))
        --end;
    return report.substr(0, end);
}

std::string ReportCallStack(const std::string& report)
{
    std::size_t p = report.find("-\r\n|");
    if (p == npos)
        return {};
    std::size_t end = report.find("-\r\n\r\n", p + 1);
    if (end == npos)
        return {};
    std::size_t start = LineStart(report, p);
    return report.substr(start, end - start + 1);
}

std::string ReportModules(const std::string& report)
{
    return TableAt(report, SectionIndex(report, 1, false));
}

std::string ReportProcesses(const std::string& report, const std::string& version)
{
    return version < "6.0" ? std::string() : TableAt(report, SectionIndex(report, 2, false));
}

std::string ReportAssembler(const std::string& report, const std::string& version)
{
    if (version < "6.0")
        return {};
    std::size_t p = SectionIndex(report, 3, false);
    if (p == npos)
        return {};
    std::size_t start = report.find("\r\n", p);
    if (start == npos)
        return {};
    start += 2;
    std::size_t end = report.find("\r\n\r\n", p);
    if (end == npos || end < start)
        return {};
    return report.substr(start, end - start);
}

std::string ReportCPU(const std::string& report, const std::string& version)
{
    std::size_t p = SectionIndex(report, version < "6.0" ? 2 : 4, true);
    if (p == npos || p > report.size())
        return {};
    p = LineStart(report, p);
    std::size_t first = report.find("\r\n\r\n", p);
    std::size_t second = first == npos ? npos : report.find("\r\n\r\n", first + 4);
    if (second == npos)
        return {};
    std::string text = report.substr(p, second - p);
    if (text.find("EAX") == npos && text.find("RAX") == npos)
        return {};
    return text;
}

std::string ReportReproduce(const std::string& report, const std::string& version)
{
    if (!(version < "5.0"))
        return {};
    std::size_t p = npos;
    std::size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        p = report.find("-\r\n|", from);
        if (p == npos)
            return {};
        from = p + 1;
    }
    for (int i = 0; i < 3; ++i) {
        p = report.find(":\r\n-", p);
        if (p == npos)
            return {};
        p += 3;
    }
    std::size_t start = report.find("\r\n", p);
    if (start == npos)
        return {};
    start += 2;
    std::size_t end = report.find("\r\n\r\n", start);
    if (end == npos || end == start)
        return {};
    return report.substr(start, end - start - 1);
}

std::string LogReportXml(const TLogFile& log, std::size_t index, const TAnsiHighTable& table)
{
    const std::string report = log.GetItem(index);
    const std::string version = log.GetLogVersion(static_cast<int>(index));
    TXMLItem holder("Log", table);
    GeneralsXml(holder, ReportGenerals(report));
    CallStackXml(holder, ReportCallStack(report), version, log.Password);
    ModulesXml(holder, ReportModules(report));
    ProcessesXml(holder, ReportProcesses(report, version));
    AssemblerXml(holder, ReportAssembler(report, version));
    CPUXml(holder, ReportCPU(report, version));
    if (version < "5.0")
        holder.AddItem("HoToReproduce").AddField("Text", ReportReproduce(report, version));
    std::string text = "<Log Version=\"" + version + "\">\r\n";
    for (std::size_t i = 0; i < holder.Items.Count(); ++i)
        text += holder.Items.GetItem(i).GetXMLText();
    text += "</Log>";
    return IndentInner(text);
}

std::string LogXml(const TLogFile& log, const TAnsiHighTable& table)
{
    std::string text = "<Doc>\r\n";
    for (std::size_t i = 0; i < log.GetCount(); ++i)
        text += LogReportXml(log, i, table);
    text += "</Doc>";
    return IndentInner(text);
}

bool SaveXMLCopy(const TLogFile& log, const std::string& fileName, const TAnsiHighTable& table)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << LogXml(log, table);
    return static_cast<bool>(out);
}

} // namespace crashreport
