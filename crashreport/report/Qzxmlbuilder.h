// A small XML writer: elements with attributes, text content and children, written indented by
// two spaces per level with CR LF line ends. All text is 8-bit in the ANSI code page.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

// Code points of the bytes 128 to 255 in an ANSI code page.
using TAnsiHighTable = std::array<char32_t, 128>;
const TAnsiHighTable& Windows1252HighTable();

// Markup characters and every byte above 126 as character references ("&#060;", "&#8364;");
// control characters other than tab, CR and LF are dropped (XML 1.0 has no place for them).
std::string XmlEncodedString(std::string_view text, const TAnsiHighTable& table);

class TXMLItem;

class TXMLItems {
public:
    TXMLItem& AddItem(const std::string& tagName, TXMLItem* parent, const TAnsiHighTable& table);
    TXMLItem& GetItem(std::size_t index) const { return *Items[index]; }
    std::size_t Count() const { return Items.size(); }

private:
    std::vector<std::unique_ptr<TXMLItem>> Items;
};

class TXMLItem {
public:
    explicit TXMLItem(std::string tagName, const TAnsiHighTable& table = Windows1252HighTable());

    void AddField(const std::string& name, const std::string& value);
    TXMLItem& AddItem(const std::string& tagName);
    void SetValue(const std::string& text);
    std::string EncodedString(std::string_view text) const { return XmlEncodedString(text, *Table); }
    void AppendXMLText(std::string& text);
    std::string GetXMLText();
    // False when the file cannot be written.
    bool SaveXMLToFile(const std::string& fileName);

    std::string TagName, Value, EncodedValue;
    std::string Attributes; // each attribute with a leading space
    std::string Indent;
    TXMLItems Items;
    TXMLItem* Parent = nullptr;

private:
    const TAnsiHighTable* Table;
};

} // namespace crashreport
