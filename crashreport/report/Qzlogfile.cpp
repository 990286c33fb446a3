#include "report/Qzlogfile.h"

#include "base/Qzcore.h"
#include "report/Qzlogitem.h"

namespace crashreport {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kHeaderWord = "QuenzelLog";

bool HasLoneBreak(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))
            return true;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return true;
    }
    return false;
}

std::string WithCrLf(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            result += kCrLf;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            result += kCrLf;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string ItemKey(const std::string& number)
{
    return "\r\n  " + number + " ";
}

// Where the value of the item starts (after its first ": "); npos when the item is missing.
std::size_t ValueStart(const std::string& report, const std::string& number, std::size_t* keyAt = nullptr)
{
    const std::size_t key = report.find(ItemKey(number));
    if (key == std::string::npos)
        return std::string::npos;
    const std::size_t colon = report.find(": ", key + 2);
    if (colon == std::string::npos)
        return std::string::npos;
    if (keyAt)
        *keyAt = key;
    return colon + 2;
}

// The line break that ends a value: the one before an empty line or the next item's line.
std::size_t ValueEnd(const std::string& report, std::size_t start)
{
    std::size_t at = start;
    while ((at = report.find(kCrLf, at)) != std::string::npos) {
        const std::size_t next = at + 2;
        const std::size_t lineEnd = report.find(kCrLf, next);
        const std::string_view line = std::string_view(report).substr(
            next, lineEnd == std::string::npos ? std::string::npos : lineEnd - next);
        if (line.empty() || (line.size() >= 4 && line.compare(0, 2, "  ") == 0 && line[3] != ' '))
            return at;
        at = next;
    }
    return report.size();
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string FirstLine(const std::string& report)
{
    return report.substr(0, report.find(kCrLf));
}

} // namespace

void TLogFile::LoadFromStream(std::string_view bytes)
{
    Reports.clear();
    if (bytes.size() < 6)
        return;
    // The last report ends with a run of four line breaks even when the file has fewer after it.
    std::string text(bytes);
    if (!EndsWith(text, "\r\n\r\n\r\n\r\n"))
        text += "\r\n\r\n\r\n\r\n";
    ParseBuffer(std::move(text));
}

void TLogFile::ParseBuffer(std::string text)
{
    if (HasLoneBreak(text))
        text = WithCrLf(text);
    std::size_t start = 0;
    std::size_t run;
    while ((run = text.find("\r\n\r\n\r\n\r\n", start)) != std::string::npos) {
        std::string candidate = text.substr(start, run + 6 - start);
        if (candidate.find("-\r\n|") != std::string::npos)
            Reports.push_back(std::move(candidate));
        start = run + 8;
        while (start < text.size() && (text[start] == '\r' || text[start] == '\n'))
            ++start;
    }
}

std::string TLogFile::GetText() const
{
    std::string text;
    for (const std::string& report : Reports)
        text += report + "\r\n";
    return text;
}

std::string TLogFile::SaveToStream() const
{
    std::string text = GetText();
    if (text.size() >= 10 && text.compare(text.size() - 10, 2, kCrLf) == 0)
        text.resize(text.size() - 2);
    return text;
}

void TLogFile::Append(const std::string& text, std::int32_t limit)
{
    if (limit != -1) {
        const std::size_t keep = limit > 1 ? static_cast<std::size_t>(limit) - 1 : 0;
        if (Reports.size() > keep)
            Reports.erase(Reports.begin(),
                          Reports.begin() + static_cast<std::ptrdiff_t>(Reports.size() - keep));
    }
    Reports.push_back(text + "\r\n\r\n\r\n");
}

void TLogFile::DeleteItem(std::size_t index)
{
    if (index < Reports.size())
        Reports.erase(Reports.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string TLogFile::GetItem(std::size_t index) const
{
    return index < Reports.size() ? Reports[index] : std::string();
}

int TLogFile::FindItem(const std::vector<std::string>& numbers, const std::vector<std::string>& values) const
{
    int found = -1;
    for (std::size_t r = 0; r < Reports.size(); ++r) {
        const std::string& report = Reports[r];
        for (std::size_t k = 0; k < numbers.size() && k < values.size(); ++k) {
            std::size_t key;
            const std::size_t start = ValueStart(report, numbers[k], &key);
            if (start == std::string::npos)
                continue;
            const std::size_t indent = start - (key + 2);
            const std::vector<std::string> lines = SplitLines(QuickStringReplace(values[k], ": ", ":_"));
            std::string stored;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i)
                    stored +=
                        std::string(indent, ' ') + (Trim(lines[i]).empty() ? std::string(".") : lines[i]);
                else
                    stored += lines[i];
                stored += kCrLf;
            }
            if (lines.empty())
                stored = std::string(kCrLf);
            if (report.compare(start, stored.size(), stored) == 0) {
                found = static_cast<int>(r);
                break;
            }
        }
    }
    return found;
}

std::string TLogFile::GetItemValue(const std::string& number, int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Reports.size())
        return {};
    const std::string& report = Reports[static_cast<std::size_t>(index)];
    const std::size_t start = ValueStart(report, number);
    if (start == std::string::npos)
        return {};
    const std::size_t end = ValueEnd(report, start);
    std::string value;
    for (std::size_t i = start; i < end; ++i) {
        if (report[i] != '\r') {
            value += report[i];
            continue;
        }
        if (i + 1 < end && report[i + 1] == '\n') {
            value += kCrLf;
            ++i;
            while (i + 1 < end && report[i + 1] == ' ')
                ++i;
        }
    }
    std::string decoded = value;
    for (std::size_t i = 1; i < value.size(); ++i) {
        if (value[i] == '_' && value[i - 1] == ':')
            decoded[i] = ' ';
        if (value[i] == '.' && value[i - 1] == '\n')
            decoded[i] = ' ';
        if (value[i - 1] == '.' && value[i] == '\r')
            decoded[i - 1] = ' ';
    }
    return Trim(decoded);
}

void TLogFile::SetItemValue(const std::string& number, const std::string& value, const std::string& label,
                            int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Reports.size())
        return;
    std::string report = Reports[static_cast<std::size_t>(index)];
    const std::size_t start = ValueStart(report, number);
    if (start != std::string::npos) {
        report.replace(start, ValueEnd(report, start) - start, value);
        if (!EndsWith(report, "\r\n\r\n\r\n"))
            report += kCrLf;
    } else {
        const std::size_t dot = number.find('.');
        if (dot == std::string::npos)
            return;
        const std::string section = number.substr(0, dot + 1);
        std::size_t lastKey = std::string::npos;
        for (int i = 1; i <= 19; ++i) {
            std::size_t key;
            if (ValueStart(report, section + std::to_string(i), &key) != std::string::npos)
                lastKey = key;
        }
        if (lastKey == std::string::npos)
            return;
        const std::size_t numberAt = lastKey + 4;
        const std::size_t width = report.find(": ", numberAt) - numberAt;
        const std::size_t sectionEnd = report.find("\r\n\r\n", numberAt);
        if (sectionEnd == std::string::npos)
            return;
        std::string line = number + " " + label;
        if (line.size() < width)
            line.append(width - line.size(), ' ');
        report.insert(sectionEnd + 2, "  " + line + ": " + value + "\r\n");
    }
    Reports[static_cast<std::size_t>(index)] = std::move(report);
}

std::string TLogFile::GetLogVersion(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Reports.size())
        return {};
    const std::string line = FirstLine(Reports[static_cast<std::size_t>(index)]);
    if (!StartsWith(line, kHeaderWord))
        return line;
    std::size_t from = kHeaderWord.size();
    if (from < line.size() && line[from] == ' ')
        ++from;
    return line.substr(from);
}

bool TLogFile::GetCorruptedLog(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= Reports.size())
        return true;
    return !StartsWith(Reports[static_cast<std::size_t>(index)], kHeaderWord);
}

} // namespace crashreport
