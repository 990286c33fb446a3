#include "report/Qzxmlbuilder.h"

#include <cstdio>
#include <fstream>

namespace crashreport {

const TAnsiHighTable& Windows1252HighTable()
{
    static const TAnsiHighTable table = [] {
        static const char32_t kC1[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                         0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                         0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                         0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
        TAnsiHighTable result{};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = i < 32 ? kC1[i] : static_cast<char32_t>(0x80 + i);
        return result;
    }();
    return table;
}

std::string XmlEncodedString(std::string_view text, const TAnsiHighTable& table)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        std::uint32_t code = byte;
        if (byte < 32 && byte != 9 && byte != 10 && byte != 13)
            continue;
        if (byte >= 128)
            code = table[byte - 128];
        if (byte < 32 || byte == '"' || byte == '&' || byte == '\'' || byte == '<' || byte == '>' ||
            byte >= 127) {
            char reference[16];
            std::snprintf(reference, sizeof reference, "&#%03u;", static_cast<unsigned>(code));
            out += reference;
        } else {
            out += c;
        }
    }
    return out;
}

TXMLItem& TXMLItems::AddItem(const std::string& tagName, TXMLItem* parent, const TAnsiHighTable& table)
{
    Items.push_back(std::make_unique<TXMLItem>(tagName, table));
    Items.back()->Parent = parent;
    return *Items.back();
}

TXMLItem::TXMLItem(std::string tagName, const TAnsiHighTable& table)
    : TagName(std::move(tagName)), Table(&table)
{
}

void TXMLItem::AddField(const std::string& name, const std::string& value)
{
    Attributes += " " + name + "=\"" + EncodedString(value) + "\"";
}

TXMLItem& TXMLItem::AddItem(const std::string& tagName)
{
    return Items.AddItem(tagName, this, *Table);
}

void TXMLItem::SetValue(const std::string& text)
{
    if (text == Value)
        return;
    Value = text;
    EncodedValue = EncodedString(text);
}

void TXMLItem::AppendXMLText(std::string& text)
{
    text += Indent + "<" + TagName + Attributes;
    if (EncodedValue.empty() && Items.Count() == 0) {
        text += "/>\r\n";
        return;
    }
    text += ">" + EncodedValue;
    if (Items.Count() != 0) {
        text += "\r\n";
        for (std::size_t i = 0; i < Items.Count(); ++i) {
            TXMLItem& child = Items.GetItem(i);
            child.Indent = Indent + "  ";
            child.AppendXMLText(text);
        }
        text += Indent;
    }
    text += "</" + TagName + ">\r\n";
}

std::string TXMLItem::GetXMLText()
{
    std::string text;
    AppendXMLText(text);
    return text;
}

bool TXMLItem::SaveXMLToFile(const std::string& fileName)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out << GetXMLText();
    return static_cast<bool>(out);
}

} // namespace crashreport
