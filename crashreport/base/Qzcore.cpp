#include "base/Qzcore.h"

#include "text/DateTime.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>

namespace crashreport {

namespace {

bool IsNameChar(char ch)
{
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
}

} // namespace

std::string Trim(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return std::string(text.substr(b, e - b));
}

std::string ExpandEnvVars(std::string_view text, const EnvLookup& env)
{
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '%') {
            std::size_t j = i + 1;
            while (j < text.size() && IsNameChar(text[j]))
                ++j;
            if (j < text.size() && text[j] == '%') {
                std::string name(text.substr(i + 1, j - i - 1));
                if (!name.empty())
                    result += env(name);
                i = j + 1;
                continue;
            }
        }
        result += text[i++];
    }
    return result;
}

std::string OneString(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 32) {
            while (i < text.size() && static_cast<unsigned char>(text[i]) < 32)
                ++i;
            result += ' ';
        } else {
            result += text[i++];
        }
    }
    return result;
}

std::size_t PosEx(std::string_view sub, std::string_view text, std::size_t start)
{
    if (start == 0 || sub.empty() || start > text.size())
        return 0;
    std::size_t at = text.find(sub, start - 1);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string QuickStringReplace(std::string_view text, std::string_view oldText, std::string_view newText)
{
    if (oldText.empty())
        return std::string(text);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(oldText, from)) != std::string_view::npos;
         from = at + oldText.size()) {
        result.append(text.substr(from, at - from));
        result.append(newText);
    }
    result.append(text.substr(from));
    return result;
}

void ExtractStringsEx(std::string_view separators, std::string_view text, std::vector<std::string>& list)
{
    std::size_t i = 0;
    while (i < text.size() && separators.find(text[i]) != std::string_view::npos)
        ++i;
    std::size_t start = i;
    for (; i < text.size(); ++i) {
        if (separators.find(text[i]) != std::string_view::npos) {
            list.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    std::string last = Trim(text.substr(std::min(start, text.size())));
    if (!last.empty())
        list.push_back(last);
}

int GetGMT(double localNow, double utcNow)
{
    return static_cast<int>(std::lround((localNow - utcNow) * 24));
}

double GetGMTDateTime(double localDateTime, int gmtHours)
{
    return localDateTime - gmtHours / 24.0;
}

double DosDateTimeToDateTime(std::uint16_t date, std::uint16_t time)
{
    const int year = 1980 + (date >> 9), month = (date >> 5) & 15, day = date & 31;
    const int hour = time >> 11, minute = (time >> 5) & 63, second = (time & 31) * 2;
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59)
        return 0;
    return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, 0);
}

int StrToIntDef(std::string_view text, int defaultValue)
{
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last ? value : defaultValue;
}

std::string ReadRawStrings(IQzIniStore& ini, const std::string& file, const std::string& section,
                           const std::string& name, const std::string& current)
{
    int count = StrToIntDef(ini.ReadString(file, section, "Count " + name, "0"), 0);
    if (count <= 0)
        return current;
    std::string result;
    for (int i = 0; i < count; ++i) {
        std::string line = ini.ReadString(file, section, name + std::to_string(i), current);
        if (line.size() > 1 && line.front() == '"' && line.back() == '"')
            line = line.substr(1, line.size() - 2);
        if (i > 0)
            result += "\r\n";
        result += line;
    }
    return result;
}

void WriteRawStrings(IQzIniStore& ini, const std::string& file, const std::string& section,
                     const std::string& name, const std::string& value)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = value.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(value.substr(from, at - from));
    lines.push_back(value.substr(from));
    ini.WriteString(file, section, "Count " + name, std::to_string(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i)
        ini.WriteString(file, section, name + std::to_string(i), "\"" + lines[i] + "\"");
}

} // namespace crashreport
