#pragma once

// INI files as the program keeps them: sections of "key=value" lines, read
// with defaults and rewritten key by key. Lines that are not rewritten stay
// as they were, comments and unknown sections included. Section and key
// names match without regard to ASCII case.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // A decimal number (or hexadecimal with "0x" or "$"); anything else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // An integer other than 0.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Replaces the key's value in place, or appends the key to its section
    // (and the section to the end of the document when it is new).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value); // 1 or 0

    // Section names in file order; the keys of a section; its "key=value" lines.
    std::vector<std::string> SectionNames() const;
    std::vector<std::string> KeyNames(std::string_view section) const;
    std::vector<std::string> SectionValues(std::string_view section) const;
    // Removes one key line; removes a section with all its lines.
    void DeleteKey(std::string_view section, std::string_view key);
    void EraseSection(std::string_view section);

    // The document as file text, lines ended by CR LF.
    std::string Text() const;

private:
    struct Line {
        std::string text;
        // Key line: where the key (as written, trimmed) lies in the text.
        std::uint32_t keyBegin = 0;
        std::uint32_t keyLength = 0;
        bool isKey = false;
        std::string_view Key() const { return std::string_view(text).substr(keyBegin, keyLength); }
    };
    struct Section {
        std::string header; // the header line as written; empty for lines before the first section
        std::string name;
        std::vector<Line> lines;
    };

    // The first section of that name, or null.
    const Section* FindSection(std::string_view section) const;
    Section* FindSection(std::string_view section);
    static const Line* FindKey(const Section& section, std::string_view key);

    std::vector<Section> sections_ = std::vector<Section>(1); // [0]: the lines before the first header
    std::unordered_map<std::string, std::size_t> index_;      // lower-case name -> first section of that name
};

// Parses an integer value as the INI reads do; false when it is not one.
bool ParseIniInteger(std::string_view text, int& value);

// An INI file on disk: loaded when opened, written back by Save.
class IniFile {
public:
    // A missing or unreadable file reads as empty.
    explicit IniFile(std::filesystem::path path);

    IniDocument& Document() { return document_; }
    const IniDocument& Document() const { return document_; }

    // Writes the document back to the file, replacing it only once the whole text is
    // written; throws std::runtime_error on failure, the file left as it was.
    void Save();

    const std::filesystem::path& Path() const { return path_; }
    // The file still has the size and time of the last write it had when it
    // was read or saved: reading it again would give this document.
    bool Unchanged() const;

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type written{};
        bool operator==(const Stamp& other) const { return size == other.size && written == other.written; }
    };
    // Nothing when the file is not there or cannot be asked.
    std::optional<Stamp> CurrentStamp() const;

    std::filesystem::path path_;
    IniDocument document_;
    std::optional<Stamp> stamp_;
};
