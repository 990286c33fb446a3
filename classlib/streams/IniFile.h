#pragma once

// INI files as the program keeps them: sections of "key=value" lines, read
// with defaults and rewritten key by key. Lines that are not rewritten stay
// as they were, comments and unknown sections included. Section and key
// names match without regard to ASCII case.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);
    IniDocument(const IniDocument& other);
    IniDocument& operator=(const IniDocument& other);
    IniDocument(IniDocument&&) noexcept = default;
    IniDocument& operator=(IniDocument&&) noexcept = default;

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
    // Keeps the texts of the lines: the file's text as read and every line
    // written since, in blocks that stay where they are while the document
    // lives. A long file is read and written back without an allocation per
    // line, and freed a few blocks at a time. A line written again or removed
    // leaves its former text behind, until the document copies what it shows
    // into a new store (see Dropped).
    class TextStore {
    public:
        TextStore() = default;
        // A store moved from is empty: its blocks went with the move.
        TextStore(TextStore&& other) noexcept;
        TextStore& operator=(TextStore&& other) noexcept;

        std::string_view Keep(std::initializer_list<std::string_view> parts);
        // The bytes kept so far.
        std::size_t Kept() const { return kept_; }

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* free_ = nullptr;
        std::size_t left_ = 0;
        std::size_t kept_ = 0;
        std::size_t nextBlock_ = 4096;
    };
    struct Line {
        std::string_view text; // in store_
        // Key line: where the key (as written, trimmed) lies in the text.
        std::uint32_t keyBegin = 0;
        std::uint32_t keyLength = 0;
        bool isKey = false;
        std::string_view Key() const { return text.substr(keyBegin, keyLength); }
    };
    struct Section {
        // In store_: the header line as written (empty for the lines before the first section), the name.
        std::string_view header;
        std::string_view name;
        std::vector<Line> lines;
    };

    // Counts text the document no longer shows; once that is most of the
    // store, what it shows moves to a new one.
    void Dropped(std::size_t bytes);

    // The first section of that name, or null.
    const Section* FindSection(std::string_view section) const;
    Section* FindSection(std::string_view section);
    static const Line* FindKey(const Section& section, std::string_view key);

    TextStore store_; // first: the texts outlive the lines that show them
    std::vector<Section> sections_ = std::vector<Section>(1); // [0]: the lines before the first header
    std::unordered_map<std::string, std::size_t> index_;      // lower-case name -> first section of that name
    std::size_t dropped_ = 0;                                 // bytes of store_ no line shows
};

// Parses an integer value as the INI reads do; false when it is not one.
bool ParseIniInteger(std::string_view text, int& value);

// An INI file on disk: loaded when opened, written back by Save.
class IniFile {
public:
    // A missing file reads as empty; so does one that is there but cannot be
    // read (held by another program, no access), which Unreadable tells.
    explicit IniFile(std::filesystem::path path);

    IniDocument& Document() { return document_; }
    const IniDocument& Document() const { return document_; }

    // The file is there but could not be read: the document does not hold
    // what it holds, and Save does not write over it.
    bool Unreadable() const { return unreadable_; }

    // Writes the document back to the file, replacing it only once the whole text is
    // written; throws std::runtime_error on failure, or when the file was
    // Unreadable, the file left as it was.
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
    bool unreadable_ = false;
};
