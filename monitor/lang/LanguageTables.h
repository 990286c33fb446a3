#pragma once

// The language tables: which file a language number selects, which
// (section, key) each window reads in which order and where the text goes,
// and the built-in English message texts that stand in for missing keys.

#include <span>
#include <string>
#include <string_view>
#include <vector>

class IniDocument;

// Where a translated text goes.
enum class LanguageTarget {
    FormCaption, // the translated window's caption
    Caption,     // caption of the control named by `control`
    Hint,        // hint of the control (or tool button) named by `control`
    MenuCaption, // caption of the menu item named by `control`
    ColumnTitle, // title of column `index` of the list view named by `control`
    PageCaption, // caption of page `index` of the page control named by `control`
    Message,     // the window's message text number `index`
};

struct LanguageKey {
    const char* section;
    const char* key;
    LanguageTarget target;
    const char* control; // null for the window itself and for messages
    int index;           // column, page or message number; -1 when unused
};

// "Lng_US.lng" .. "Lng_ES.lng" for 0 to 6, "LNG_US.INI" for any other number.
std::string LanguageFileName(int languageIndex);
// The folder, a backslash and the file name.
std::string LanguageFilePath(const std::string& folder, int languageIndex);

// The reads of each translation, in the order they are made.
std::span<const LanguageKey> MainFormLanguageKeys();
std::span<const LanguageKey> FormViewLanguageKeys();
std::span<const LanguageKey> FormAddLanguageKeys();
std::span<const LanguageKey> FormDeviceLanguageKeys();
std::span<const LanguageKey> FormSettingsLanguageKeys();
std::span<const LanguageKey> AboutBoxLanguageKeys();

// The built-in English text of a message key of section `Strings`
// ("MMF10", "AD17"); empty for a key that has none.
std::string_view BuiltInMessage(std::string_view key);
// Every message key with its built-in text, in table order.
struct BuiltInMessageText {
    const char* key;
    const char* text;
};
std::span<const BuiltInMessageText> BuiltInMessages();

// The text one read gives: the file's value, or the default when the key is
// absent (the built-in text for a message, an empty text otherwise).
std::string ReadLanguageText(const IniDocument& file, const LanguageKey& entry);

// The message texts one window keeps (for example MMF10..MMF75), filled
// from the built-in English texts and replaced by every translation.
class MessageTexts {
public:
    MessageTexts(std::string prefix, int first, int last);

    // The text of message number `number` ("MMF26" is Text(26)); empty
    // outside the window's range.
    const std::string& Text(int number) const;
    // The text of a key of the window's prefix ("MMF26"); empty for another key.
    const std::string& Text(std::string_view key) const;
    void SetText(int number, std::string text);
    const std::string& Prefix() const { return prefix_; }
    int First() const { return first_; }
    int Last() const { return first_ + static_cast<int>(texts_.size()) - 1; }

private:
    std::string prefix_;
    int first_;
    std::vector<std::string> texts_;
};
