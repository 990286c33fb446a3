#include "report/Qzlogitem.h"

#include "base/Qzcore.h"

#include <algorithm>

namespace crashreport {

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::string EncodeMultiLineValue(std::string_view value)
{
    std::vector<std::string> lines = SplitLines(QuickStringReplace(value, ": ", ":_"));
    std::string encoded;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            encoded += "\r\n ";
        encoded += Trim(lines[i]).empty() ? std::string(".") : lines[i];
    }
    return encoded;
}

TLogItem::TLogItem(std::int32_t firstSection) : FirstSection(firstSection)
{
    Clear();
}

void TLogItem::Clear()
{
    Text.clear();
    SectionNo = FirstSection;
    ItemNo = 0;
}

void TLogItem::AddHeader(const std::string& title)
{
    ++SectionNo;
    ItemNo = 0;
    if (!Text.empty())
        Text += "\r\n\r\n";
    Text += title + ":\r\n-";
}

void TLogItem::AddItem(const std::string& label, const std::string& value, bool visible)
{
    ++ItemNo;
    if (!visible)
        return;
    const std::string prefix =
        "  " + std::to_string(SectionNo) + "." + std::to_string(ItemNo) + " " + label + ": ";
    if (value.find("\r\n") == std::string::npos)
        Text += "\r\n" + prefix + value;
    else
        Text += "\r\n" + prefix + EncodeMultiLineValue(value);
}

std::string TLogItem::GetString() const
{
    if (Text.empty())
        return {};
    std::vector<std::string> lines;
    // Split at CR LF only: the items hold no other breaks.
    std::size_t start = 0;
    for (std::size_t at; (at = Text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(Text.substr(start, at - start));
    lines.push_back(Text.substr(start));
    lines.emplace_back();

    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < lines.size()) {
        std::size_t end = i;
        while (end < lines.size() && !lines[end].empty())
            ++end;
        if (end == i) { // a stray empty line
            out.push_back(lines[i++]);
            continue;
        }
        if (end - i <= 2) { // title and rule only: left out with the empty line after it
            i = end + 1;
            continue;
        }
        std::size_t w = 1, longest = 0;
        for (std::size_t k = i; k < end; ++k) {
            std::size_t colon = lines[k].find(": ");
            if (colon != std::string::npos)
                w = std::max(w, colon + 1);
            longest = std::max(longest, lines[k].size());
        }
        for (std::size_t k = i + 2; k < end; ++k) {
            std::string& line = lines[k];
            std::size_t colon = line.find(": ");
            if (colon == std::string::npos)
                line.insert(0, w, ' ');
            else if (colon + 1 < w)
                line.insert(colon, w - colon - 1, ' ');
            longest = std::max(longest, line.size());
        }
        lines[i + 1] = std::string(longest, '-');
        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(i),
                   lines.begin() + static_cast<std::ptrdiff_t>(end));
        if (end < lines.size())
            out.push_back(lines[end]);
        i = end + 1;
    }
    if (!out.empty() && out.back().empty())
        out.pop_back();
    std::string result;
    for (const std::string& line : out)
        result += line + "\r\n";
    return result;
}

} // namespace crashreport
