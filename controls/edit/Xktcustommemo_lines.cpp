/*
 * Finds lines by their LF characters and turns line operations into lists of replacements.
 * XKTLineParas does the searching for the others, and only XKTApplyTextEdit changes the text it is
 * given. The edits of one list must be applied in order, because the second one's position counts
 * in the text that the first one leaves. Positions are 1-based, so indexing the text takes one
 * off.
 */
#include "edit/Xktcustommemo_lines.h"

#include <algorithm>

namespace {

std::int32_t Length(std::string_view text)
{
    return static_cast<std::int32_t>(text.size());
}

// Where the line break before line `line` (>= 1, starting at `start`) begins:
// at its CR, or at a bare LF.
std::int32_t BreakBefore(std::string_view text, std::int32_t start)
{
    const std::int32_t lf = start - 1;
    return lf >= 2 && text[static_cast<std::size_t>(lf - 2)] == '\r' ? lf - 1 : lf;
}

// The length of the line break that ends the line [start, start + length),
// 0 for the last line.
std::int32_t BreakAfter(std::string_view text, std::int32_t start, std::int32_t length)
{
    const std::int32_t end = start + length; // 1-based, first character after the line
    if (end > Length(text))
        return 0;
    // XKTLineParas leaves a CR out of the length only when an LF follows it, so a CR here means a
    // break of two characters.
    return text[static_cast<std::size_t>(end - 1)] == '\r' ? 2 : 1;
}

} // namespace

void XKTApplyTextEdit(std::string& text, const TXKTTextEdit& edit)
{
    // Clamping keeps `replace` from throwing on a start past the end; Length + 1 appends. A count
    // that runs past the end is cut short by `replace` itself.
    const auto start = static_cast<std::size_t>(std::clamp(edit.start, 1, Length(text) + 1) - 1);
    text.replace(start, static_cast<std::size_t>(std::max(edit.count, 0)), edit.text);
}

bool XKTLineParas(std::string_view text, std::int32_t line, std::int32_t& start, std::int32_t& length)
{
    start = 1;
    length = 0;
    if (line < 0)
        return false;
    std::size_t from = 0;
    for (std::int32_t k = 0; k < line; ++k) {
        const std::size_t lf = text.find('\n', from);
        if (lf == std::string_view::npos)
            return false;
        from = lf + 1;
    }
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos)
        end = text.size();
    else if (end > from && text[end - 1] == '\r')
        --end;
    start = static_cast<std::int32_t>(from) + 1;
    length = static_cast<std::int32_t>(end - from);
    return true;
}

std::int32_t XKTLineCount(std::string_view text)
{
    return static_cast<std::int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

std::string XKTGetLine(std::string_view text, std::int32_t line)
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    if (!XKTLineParas(text, line, start, length))
        return {};
    return std::string(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
}

std::vector<TXKTTextEdit> XKTSetLineEdits(std::string_view text, std::int32_t line, std::string_view value)
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    if (!XKTLineParas(text, line, start, length))
        return {};
    return {{start, length, std::string(value)}};
}

std::vector<TXKTTextEdit> XKTInsertLineEdits(std::string_view text, std::int32_t line, std::string_view value)
{
    if (line < 0)
        return {};
    // With the break added below, an empty text would end up with two lines.
    if (text.empty())
        return {{1, 0, std::string(value)}};
    if (line == 0)
        return {{1, 0, std::string(value) + "\r\n"}};
    std::int32_t start = 0;
    std::int32_t length = 0;
    if (!XKTLineParas(text, line, start, length))
        return {{Length(text) + 1, 0, "\r\n" + std::string(value)}};
    return {{BreakBefore(text, start), 0, "\r\n" + std::string(value)}};
}

std::vector<TXKTTextEdit> XKTDeleteLineEdits(std::string_view text, std::int32_t line)
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    if (!XKTLineParas(text, line, start, length))
        return {};
    if (line == 0)
        return {{1, length + BreakAfter(text, start, length), {}}};
    const std::int32_t from = BreakBefore(text, start);
    return {{from, start + length - from, {}}};
}

std::vector<TXKTTextEdit> XKTMoveLineEdits(std::string_view text, std::int32_t from, std::int32_t to)
{
    std::int32_t start = 0;
    std::int32_t length = 0;
    // A lone line stays put: taking it out and appending it again would only add a break.
    if (from == to || to < 0 || !XKTLineParas(text, from, start, length) || XKTLineCount(text) < 2)
        return {};
    const std::string moved(
        text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)));
    std::vector<TXKTTextEdit> edits;
    const std::int32_t after = BreakAfter(text, start, length);
    if (after > 0) {
        edits.push_back({start, length + after, {}});
    } else {
        // The last line has no break after it: the one before it goes.
        const std::int32_t brk = BreakBefore(text, start);
        edits.push_back({brk, start + length - brk, {}});
    }
    std::string shortened(text);
    XKTApplyTextEdit(shortened, edits.front());
    std::int32_t target = 0;
    std::int32_t targetLength = 0;
    if (XKTLineParas(shortened, to, target, targetLength))
        edits.push_back({target, 0, moved + "\r\n"});
    else
        edits.push_back({Length(shortened) + 1, 0, "\r\n" + moved});
    return edits;
}

std::vector<TXKTTextEdit> XKTExchangeLinesEdits(std::string_view text, std::int32_t a, std::int32_t b)
{
    std::int32_t startA = 0;
    std::int32_t lengthA = 0;
    std::int32_t startB = 0;
    std::int32_t lengthB = 0;
    if (a == b || !XKTLineParas(text, a, startA, lengthA) || !XKTLineParas(text, b, startB, lengthB))
        return {};
    const std::string lineA = XKTGetLine(text, a);
    const std::string lineB = XKTGetLine(text, b);
    std::vector<TXKTTextEdit> edits{{startA, lengthA, lineB}};
    std::string changed(text);
    XKTApplyTextEdit(changed, edits.front());
    // The first edit shifts line `b` when it lies after `a` and the lengths differ. Neither line
    // holds an LF, so the line numbers still fit.
    XKTLineParas(changed, b, startB, lengthB);
    edits.push_back({startB, lengthB, lineA});
    return edits;
}
