#include "dialogs/RichText.h"

#include "base/Qzcore.h"

#include <functional>
#include <vector>

namespace crashreport {

namespace {

constexpr char kColourTable[] =
    "{\\colortbl ;\\red0\\green100\\blue100;\\red0\\green0\\blue0;\\red40\\green40\\blue40;"
    "\\red0\\green0\\blue160;\\red160\\green0\\blue0;\\red80\\green80\\blue80;"
    "\\red0\\green100\\blue0;}";

// Insert and delete at 1-based positions, clamped to the text as the report's routines do.
void InsertAt(std::string& line, std::size_t position, std::string_view text)
{
    const std::size_t at = position < 1 ? 0 : std::min(position - 1, line.size());
    line.insert(at, text);
}

void DeleteAt(std::string& line, std::size_t position, std::size_t count)
{
    if (position < 1 || position > line.size())
        return;
    line.erase(position - 1, count);
}

// The escaped lines, each ending in "\par"; a last piece without a line break is kept too.
std::vector<std::string> EscapedLines(std::string_view text)
{
    const std::string escaped = EscapeRichText(text);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < escaped.size()) {
        const std::size_t end = escaped.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(escaped.substr(start));
            break;
        }
        lines.push_back(escaped.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Document(const std::vector<std::string>& lines, const TQzRichTextStyle& style)
{
    std::string rtf = "{\\rtf1\\ansi\\ansicpg" + std::to_string(style.codePage) + "\\deff0\\deflang" +
                      std::to_string(style.language) + "{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset" +
                      std::to_string(style.charSet) + " " + style.face + ";}}\r\n";
    rtf += kColourTable;
    rtf += "\r\n\\f0\\fs" + std::to_string(2 * style.points) + "\r\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            rtf += "\r\n";
        rtf += lines[i];
    }
    return rtf + "}";
}

std::string Coloured(std::string_view text, const TQzRichTextStyle& style,
                     const std::function<void(std::string& line, std::size_t number)>& mark)
{
    std::vector<std::string> lines = EscapedLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        mark(lines[i], i + 1);
    return Document(lines, style);
}

} // namespace

std::string EscapeRichText(std::string_view text)
{
    std::string out = QuickStringReplace(text, "\\", "\\\\");
    out = QuickStringReplace(out, "{", "\\{");
    out = QuickStringReplace(out, "}", "\\}");
    return QuickStringReplace(out, "\r\n", "\\par\r\n");
}

std::string GeneralRichText(std::string_view text, const TQzRichTextStyle& style)
{
    return Coloured(text, style, [](std::string& line, std::size_t number) {
        if (number == 1) {
            line = "\\cf1\\b " + line + "\\b0";
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && colon + 5 == line.size()) {
            line = "\\cf3\\b " + line + "\\b0";
        } else if (!line.empty() && line[0] == '-') {
            line = "\\cf3 " + line;
        } else if (const std::size_t item = line.find(": "); item != std::string::npos) {
            // p, q: 1-based as the layout counts them.
            const std::size_t p = item + 1;
            const std::size_t q =
                PosEx(" ", std::string_view(line).substr(std::min<std::size_t>(2, line.size())));
            line = "\\cf5 " + line.substr(0, p) + "\\cf4 " + line.substr(p);
            InsertAt(line, q + 7, "\\cf2 ");
        }
    });
}

std::string AssemblerRichText(std::string_view text, const TQzRichTextStyle& style, int digits)
{
    // The mnemonic at 15 and the operands from 23 on, as for 8 digits.
    const std::size_t wider = digits > 8 ? 8 : 0;
    return Coloured(text, style, [wider](std::string& line, std::size_t) {
        if (line.empty() || line[0] != ';') {
            line = "\\cf5 " + line;
            InsertAt(line, 15 + wider, "\\cf4\\b ");
            if (const std::size_t blank = PosEx(" ", line, 23 + wider))
                InsertAt(line, blank, "\\b0\\cf7 ");
            else
                line += "\\b0";
        }
        if (const std::size_t comment = line.find(';'); comment != std::string::npos)
            InsertAt(line, comment + 1, "\\cf6 ");
    });
}

std::string CpuRichText(std::string_view text, const TQzRichTextStyle& style, int digits, int stackTabTwips)
{
    // Columns of the section (as for 8 digits: registers at 6, 19, 32, 45; stack headings
    // split after 21; dump lines at 11, 24, 29, 44, 96).
    const std::size_t d = digits > 8 ? 16 : 8;
    return Coloured(text, style, [&](std::string& line, std::size_t number) {
        if (number == 1) {
            line = "\\cf3\\b " + line + "\\cf2\\b0";
        } else if (number == 2) {
            line = "\\cf3 " + line + "\\cf2";
        } else if (number <= 6) {
            const std::size_t value = 6;
            InsertAt(line, value, "\\cf4 ");
            InsertAt(line, value + 5 + d, "\\cf2 ");
            InsertAt(line, value + 5 + d + 13, "\\cf4 ");
            InsertAt(line, value + 2 * (5 + d) + 13, "\\cf2 ");
        } else if (number == 8) {
            const std::size_t split = 2 * d + 5;
            const std::string left = Trim(line.substr(0, std::min(split, line.size())));
            const std::string right = line.size() > split ? Trim(line.substr(split)) : std::string();
            line = "\\pard\\tx" + std::to_string(stackTabTwips) + "\\cf3\\b " + left + "\\tab " + right +
                   "\\cf2\\b0";
        } else if (number == 9) {
            const std::size_t gap = 2 * d + 3;
            DeleteAt(line, gap, 3);
            InsertAt(line, gap, "\\tab ");
            line = "\\cf3 " + line + "\\cf2";
        } else if (number >= 10) {
            const std::size_t word = d + 3;
            InsertAt(line, word, "\\cf4 ");
            InsertAt(line, word + 5 + d, "\\cf2 ");
            const std::size_t gap = word + 5 + d + 5;
            DeleteAt(line, gap, 3);
            InsertAt(line, gap, "\\tab ");
            const std::size_t bytes = gap + 5 + d + 2;
            InsertAt(line, bytes, "\\cf4 ");
            InsertAt(line, bytes + 5 + 47, "\\cf5 ");
            line += "\\cf2 ";
        }
    });
}

} // namespace crashreport
