#include "streams/IniFile.h"

#include "streams/WholeFile.h"
#include "support/AsciiCase.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::string_view Trim(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Writes the text to a new file and returns once the system has it on the disk, not
// only in its cache; false when any step fails.
bool WriteToDisk(const std::filesystem::path& path, std::string_view text)
{
#ifdef _WIN32
    std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(path.c_str(), L"wb"), &std::fclose);
#else
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
#endif
    if (!file)
        return false;
    bool written =
        std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() && std::fflush(file.get()) == 0;
#ifdef _WIN32
    written = written && _commit(_fileno(file.get())) == 0;
#else
    written = written && fsync(fileno(file.get())) == 0;
#endif
    return std::fclose(file.release()) == 0 && written;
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

IniDocument::TextStore::TextStore(TextStore&& other) noexcept
    : blocks_(std::move(other.blocks_)), free_(std::exchange(other.free_, nullptr)),
      left_(std::exchange(other.left_, 0)), kept_(std::exchange(other.kept_, 0)), nextBlock_(other.nextBlock_)
{
}

IniDocument::TextStore& IniDocument::TextStore::operator=(TextStore&& other) noexcept
{
    if (this != &other) {
        blocks_ = std::move(other.blocks_);
        free_ = std::exchange(other.free_, nullptr);
        left_ = std::exchange(other.left_, 0);
        kept_ = std::exchange(other.kept_, 0);
        nextBlock_ = other.nextBlock_;
    }
    return *this;
}

std::string_view IniDocument::TextStore::Keep(std::initializer_list<std::string_view> parts)
{
    std::size_t size = 0;
    for (std::string_view part : parts)
        size += part.size();
    if (size > left_) {
        // Blocks grow with the document, so that a long one takes few.
        const std::size_t block = std::max(size, nextBlock_);
        blocks_.push_back(std::unique_ptr<char[]>(new char[block]));
        free_ = blocks_.back().get();
        left_ = block;
        nextBlock_ = std::min<std::size_t>(nextBlock_ * 2, 1024 * 1024);
    }
    char* const kept = free_;
    for (std::string_view part : parts) {
        std::copy(part.begin(), part.end(), free_);
        free_ += part.size();
    }
    left_ -= size;
    kept_ += size;
    return std::string_view(kept, size);
}

IniDocument::IniDocument(const IniDocument& other) : sections_(other.sections_), index_(other.index_)
{
    // The same lines, their texts in a store of the copy's own.
    for (Section& section : sections_) {
        section.header = store_.Keep({section.header});
        section.name = store_.Keep({section.name});
        for (Line& line : section.lines)
            line.text = store_.Keep({line.text});
    }
}

IniDocument& IniDocument::operator=(const IniDocument& other)
{
    if (this != &other)
        *this = IniDocument(other);
    return *this;
}

void IniDocument::Dropped(std::size_t bytes)
{
    dropped_ += bytes;
    if (dropped_ > 64 * 1024 && dropped_ > store_.Kept() / 2)
        *this = IniDocument(*this);
}

IniDocument::IniDocument(std::string_view text)
{
    // The lines show the text as read.
    text = store_.Keep({text});
    // Room for every section at once: a long file does not grow the lists step by step.
    std::size_t headers = 1;
    for (std::size_t at = text.find("\n["); at != std::string_view::npos; at = text.find("\n[", at + 2))
        ++headers;
    sections_.reserve(headers + 1);
    index_.reserve(headers);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);

        const std::string_view trimmed = Trim(raw);
        if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
            Section section;
            section.header = raw;
            section.name = Trim(trimmed.substr(1, trimmed.find(']') - 1));
            // Room for the lines up to the next header.
            const std::string_view body = text.substr(0, text.find("\n["));
            section.lines.reserve(static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')) + 1);
            index_.emplace(AsciiLowerCase(section.name), sections_.size());
            sections_.push_back(std::move(section));
            continue;
        }
        Line line;
        line.text = raw;
        if (!trimmed.empty() && trimmed.front() != ';' && trimmed.find('=') != std::string_view::npos) {
            const std::string_view key = Trim(trimmed.substr(0, trimmed.find('=')));
            line.isKey = true;
            line.keyBegin = static_cast<std::uint32_t>(key.data() - raw.data());
            line.keyLength = static_cast<std::uint32_t>(key.size());
        }
        sections_.back().lines.push_back(std::move(line));
    }
}

const IniDocument::Section* IniDocument::FindSection(std::string_view section) const
{
    const auto it = index_.find(AsciiLowerCase(section));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section* IniDocument::FindSection(std::string_view section)
{
    const auto it = index_.find(AsciiLowerCase(section));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

const IniDocument::Line* IniDocument::FindKey(const Section& section, std::string_view key)
{
    for (const Line& line : section.lines)
        if (line.isKey && EqualsIgnoringAsciiCase(line.Key(), key))
            return &line;
    return nullptr;
}

bool IniDocument::SectionExists(std::string_view section) const
{
    return FindSection(section) != nullptr;
}

bool IniDocument::ValueExists(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    return found && FindKey(*found, key);
}

std::string IniDocument::ReadString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue) const
{
    const Section* found = FindSection(section);
    const Line* line = found ? FindKey(*found, key) : nullptr;
    if (!line)
        return std::string(defaultValue);
    std::string_view value = Trim(std::string_view(line->text).substr(line->text.find('=') + 1));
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
    Section* found = FindSection(section);
    if (!found) {
        Section added;
        added.header = store_.Keep({"[", section, "]"});
        added.name = added.header.substr(1, section.size());
        index_.emplace(AsciiLowerCase(section), sections_.size());
        sections_.push_back(std::move(added));
        found = &sections_.back();
    }
    for (Line& line : found->lines)
        if (line.isKey && EqualsIgnoringAsciiCase(line.Key(), key)) {
            // A line that already reads so stays as it is.
            const std::string_view text = line.text;
            const std::size_t keyLength = line.keyLength;
            if (line.keyBegin == 0 && text.size() == keyLength + 1 + value.size() && text[keyLength] == '=' &&
                text.substr(keyLength + 1) == value)
                return;
            const std::size_t former = line.text.size();
            line.text = store_.Keep({line.Key(), "=", value});
            line.keyBegin = 0;
            Dropped(former);
            return;
        }
    Line line;
    line.text = store_.Keep({key, "=", value});
    line.keyLength = static_cast<std::uint32_t>(key.size());
    line.isKey = true;
    // After the section's last line that is not blank, before the blank lines
    // that separate it from the next.
    auto at = found->lines.end();
    while (at != found->lines.begin() && Trim(std::prev(at)->text).empty())
        --at;
    found->lines.insert(at, std::move(line));
}

void IniDocument::WriteInteger(std::string_view section, std::string_view key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void IniDocument::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i < sections_.size(); ++i)
        names.emplace_back(sections_[i].name);
    return names;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> keys;
    if (const Section* found = FindSection(section))
        for (const Line& line : found->lines)
            if (line.isKey)
                keys.emplace_back(line.Key());
    return keys;
}

std::vector<std::string> IniDocument::SectionValues(std::string_view section) const
{
    std::vector<std::string> lines;
    for (const std::string& key : KeyNames(section))
        lines.push_back(key + "=" + ReadString(section, key, ""));
    return lines;
}

void IniDocument::DeleteKey(std::string_view section, std::string_view key)
{
    Section* found = FindSection(section);
    if (!found)
        return;
    auto& lines = found->lines;
    for (auto line = lines.begin(); line != lines.end(); ++line)
        if (line->isKey && EqualsIgnoringAsciiCase(line->Key(), key)) {
            const std::size_t former = line->text.size();
            lines.erase(line);
            Dropped(former);
            return;
        }
}

void IniDocument::EraseSection(std::string_view section)
{
    const std::string name = AsciiLowerCase(section);
    std::size_t former = 0;
    for (std::size_t i = sections_.size(); i-- > 1;)
        if (AsciiLowerCase(sections_[i].name) == name) {
            former += sections_[i].header.size();
            for (const Line& line : sections_[i].lines)
                former += line.text.size();
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    index_.clear();
    for (std::size_t i = 1; i < sections_.size(); ++i)
        index_.emplace(AsciiLowerCase(sections_[i].name), i);
    Dropped(former);
}

std::string IniDocument::Text() const
{
    std::size_t size = 0;
    for (const Section& section : sections_) {
        if (&section != &sections_.front())
            size += section.header.size() + 2;
        for (const Line& line : section.lines)
            size += line.text.size() + 2;
    }
    // Copied straight into place: a long document has a million lines.
    std::string text(size, '\0');
    char* out = text.data();
    const auto put = [&out](std::string_view line) {
        out = std::copy(line.begin(), line.end(), out);
        *out++ = '\r';
        *out++ = '\n';
    };
    for (const Section& section : sections_) {
        if (&section != &sections_.front())
            put(section.header);
        for (const Line& line : section.lines)
            put(line.text);
    }
    return text;
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)), stamp_(CurrentStamp())
{
    if (std::optional<std::string> text = ReadWholeFile(path_)) {
        document_ = IniDocument(*text);
        return;
    }
    // Only a file that is not there reads as empty by right.
    std::error_code error;
    unreadable_ = std::filesystem::status(path_, error).type() != std::filesystem::file_type::not_found;
}

std::optional<IniFile::Stamp> IniFile::CurrentStamp() const
{
    std::error_code error;
    Stamp stamp;
    stamp.size = std::filesystem::file_size(path_, error);
    if (error)
        return std::nullopt;
    stamp.written = std::filesystem::last_write_time(path_, error);
    if (error)
        return std::nullopt;
    return stamp;
}

bool IniFile::Unchanged() const
{
    return stamp_ && CurrentStamp() == stamp_;
}

void IniFile::Save()
{
    if (unreadable_)
        throw std::runtime_error(path_.string() + " could not be read, so it is not written over");
    // The whole text goes to a file beside it first and onto the disk, and only then replaces
    // the file: a full disk, a crash or a power loss leaves the previous file or the new one whole.
    std::filesystem::path written = path_;
    written += ".new";
    const bool whole = WriteToDisk(written, document_.Text());
    std::error_code error;
    if (whole)
        std::filesystem::rename(written, path_, error);
    if (!whole || error) {
        std::filesystem::remove(written, error);
        throw std::runtime_error("Cannot write " + path_.string());
    }
    stamp_ = CurrentStamp();
}
