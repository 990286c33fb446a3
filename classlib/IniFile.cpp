#include "IniFile.h"

#include <climits>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

std::string_view Trim(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

bool ParseIniInteger(std::string_view text, int& value)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    long long result = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        result = result * base + digit;
        // Hexadecimal may spell the full 32-bit pattern (as "$FFFFFFFF" for -1).
        if (result > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL))
            return false;
    }
    if (base == 16 && result > INT_MAX)
        result -= 0x100000000LL;
    if (negative)
        result = -result;
    if (result < INT_MIN || result > INT_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

IniDocument::IniDocument(std::string_view text)
{
    std::string currentSection;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        Line line;
        line.text = std::string(raw);
        const std::string_view trimmed = Trim(raw);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
            line.isSection = true;
            line.section = std::string(Trim(trimmed.substr(1, trimmed.find(']') - 1)));
        } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.find('=') != std::string_view::npos) {
            line.isKey = true;
            line.key = std::string(Trim(trimmed.substr(0, trimmed.find('='))));
        }
        lines_.push_back(std::move(line));
    }
}

std::size_t IniDocument::FindSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isSection && EqualNoCase(lines_[i].section, section))
            return i;
    return npos;
}

std::size_t IniDocument::FindKey(std::string_view section, std::string_view key) const
{
    const std::size_t start = FindSection(section);
    if (start == npos)
        return npos;
    for (std::size_t i = start + 1; i < lines_.size() && !lines_[i].isSection; ++i)
        if (lines_[i].isKey && EqualNoCase(lines_[i].key, key))
            return i;
    return npos;
}

bool IniDocument::SectionExists(std::string_view section) const
{
    return FindSection(section) != npos;
}

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const
{
    return FindKey(section, key) != npos;
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    const std::size_t i = FindKey(section, key);
    if (i == npos)
        return std::string(defaultValue);
    const std::string& text = lines_[i].text;
    std::string_view value = Trim(std::string_view(text).substr(text.find('=') + 1));
    // A value in matching quotes loses them, as the system's profile reader does.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

int IniDocument::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const
{
    int value = defaultValue;
    if (!ParseIniInteger(ReadString(section, key, ""), value))
        return defaultValue;
    return value;
}

bool IniDocument::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniDocument::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    Line line;
    line.text = std::string(key) + "=" + std::string(value);
    line.key = std::string(key);
    line.isKey = true;

    if (const std::size_t i = FindKey(section, key); i != npos) {
        line.key = lines_[i].key;
        line.text = lines_[i].key + "=" + std::string(value);
        lines_[i] = std::move(line);
        return;
    }
    std::size_t start = FindSection(section);
    if (start == npos) {
        Line header;
        header.text = "[" + std::string(section) + "]";
        header.section = std::string(section);
        header.isSection = true;
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(line));
        return;
    }
    // After the section's last key, before blank lines that separate it from the next.
    std::size_t insertAt = start + 1;
    for (std::size_t i = start + 1; i < lines_.size() && !lines_[i].isSection; ++i)
        if (!Trim(lines_[i].text).empty())
            insertAt = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::string IniDocument::Text() const
{
    std::string text;
    for (const Line& line : lines_) {
        text += line.text;
        text += "\r\n";
    }
    return text;
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path))
{
    std::ifstream in(path_, std::ios::binary);
    if (in)
        document_ = IniDocument(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void IniFile::Save() const
{
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    const std::string text = document_.Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        throw std::runtime_error("Cannot write " + path_.string());
}
