/*
 * Splits text into rows by adding up character widths until a row is full or a CR ends it.
 * TXKTRowWalker::Row makes that split for one row, and the other walks, the row counts and the
 * visible table repeat it from row to row, each starting at the previous row's `next`. Widths must
 * have been measured first, and line breaks need their CR, since Row does not end a row at a bare
 * LF. Positions are 1-based, while the row numbers start at 0 or 1 depending on the method.
 */
#include "edit/Xktcustommemo_rows.h"

#include <algorithm>

bool XKTIsMemoDelimiter(char c)
{
    switch (c) {
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '!':
    case ',':
    case '.':
    case ';':
    case '=':
    case '?':
        return true;
    default:
        return false;
    }
}

void TXKTMemoWidths::Measure(IXKTCharMeasure& measure)
{
    std::int32_t height = 0;
    for (int c = 0; c < 256; ++c) {
        if (c < 32) {
            widths_[c] = 0;
            continue;
        }
        const TXKTCharExtent extent = measure.CharExtent(static_cast<unsigned char>(c));
        widths_[c] = extent.width;
        height = std::max(height, extent.height);
    }
    // Has to follow the loop, which sets the tab's entry to 0 with the other control characters.
    widths_['\t'] = measure.TabExtent();
    height_ = height + 2;
}

std::int32_t TXKTMemoWidths::Advance(std::int32_t running, char c) const
{
    // A plain char may be negative, which would index before the table.
    const auto index = static_cast<unsigned char>(c);
    if (c != '\t')
        return running + widths_[index];
    const std::int32_t tab = widths_[index];
    if (tab <= 0)
        return running;
    // A tab runs to the next multiple of its width, and from exactly on a stop to the one after:
    // with a width of 64, both 64 and 70 become 128.
    return (running / tab + 1) * tab;
}

std::int32_t TXKTMemoWidths::RowWidth(std::string_view text) const
{
    // Widths of parts can't simply be added when they hold tabs, because a tab's width depends on
    // what stands before it; measure from the start of the row.
    std::int32_t width = 0;
    for (char c : text)
        width = Advance(width, c);
    return width;
}

std::int32_t XKTMemoRowLeft(TXKTMemoAlign align, std::int32_t left, std::int32_t right, std::int32_t rowWidth)
{
    switch (align) {
    case TXKTMemoAlign::maRight:
        return right - rowWidth;
    case TXKTMemoAlign::maCenter:
        // A row wider than the rectangle makes the difference negative and so starts left of
        // `left`, as it also does when right-aligned.
        return left + (right - left - rowWidth) / 2;
    case TXKTMemoAlign::maLeft:
        break;
    }
    return left;
}

std::int32_t XKTMemoColumnAt(const TXKTMemoWidths& widths, std::string_view row, std::int32_t x0,
                             std::int32_t x)
{
    std::int32_t before = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::int32_t after = widths.Advance(before, row[i]);
        // A point up to a character's middle counts as before it. With 10-pixel characters and x0
        // 0, x 5 gives column 0 and x 6 gives column 1; past the last middle the result is the
        // row's size.
        if (x0 + before + (after - before) / 2 >= x)
            return static_cast<std::int32_t>(i);
        before = after;
    }
    return static_cast<std::int32_t>(row.size());
}

TXKTRow TXKTRowWalker::Row(std::int32_t start, std::int32_t last, TXKTRowWalk kind) const
{
    last = std::min(last, Length());
    TXKTRow row;
    row.start = start;
    std::int32_t running = 0;
    for (std::int32_t p = start; p <= last; ++p) {
        const char c = At(p);
        if (c == '\r') {
            // The character after a CR goes with it, LF or not.
            row.length = p - start;
            row.next = std::min(p + 2, Length() + 1);
            row.end = TXKTRowEnd::reLineBreak;
            return row;
        }
        running = widths_.Advance(running, c);
        // Reaching the width exactly already fills a row, except for rwCharRowStart, which needs
        // one pixel more.
        const bool full = kind == TXKTRowWalk::rwCharRowStart ? running > width_ : running >= width_;
        if (!wrap_ || !full)
            continue;
        // rwNextLine ignores a delimiter in the row's first place, so such a row breaks at the
        // full character instead of right after that delimiter.
        const std::int32_t first = kind == TXKTRowWalk::rwNextLine ? start + 1 : start;
        // Without a delimiter the character that fills the row opens the next one. With 10-pixel
        // characters and a width of 50, "abcdef" breaks before "e", while "ab cdef" breaks after
        // the space. rwCharRowStart puts the delimiter at the head of the next row instead.
        std::int32_t next = p;
        for (std::int32_t q = p; q >= first; --q) {
            if (XKTIsMemoDelimiter(At(q))) {
                next = kind == TXKTRowWalk::rwCharRowStart ? q : q + 1;
                break;
            }
        }
        // A character wider than the row still takes a row of its own.
        if (next <= start)
            next = start + 1;
        row.length = next - start;
        row.next = next;
        row.end = TXKTRowEnd::reWrap;
        return row;
    }
    row.length = std::max(0, last - start + 1);
    // From a start past `last` this gives an empty row that doesn't advance, so a loop over rows
    // must stop at reText.
    row.next = std::max(start, last + 1);
    row.end = TXKTRowEnd::reText;
    return row;
}

std::int32_t TXKTRowWalker::NextLine(std::int32_t position, std::int32_t last) const
{
    if (!Walks())
        return position;
    return Row(position, last, TXKTRowWalk::rwNextLine).next;
}

std::int32_t TXKTRowWalker::PrevLine(std::int32_t position, std::int32_t first) const
{
    if (!Walks())
        return position;
    std::int32_t p = position;
    // Steps over the break just before `position` first, so that the search for an LF finds the
    // start of the previous paragraph and not this one's.
    if (p - 1 >= first && p - 1 <= Length() && At(p - 1) == '\n') {
        --p;
        if (p - 1 >= first && At(p - 1) == '\r')
            --p;
    }
    while (p > first && p - 1 <= Length() && At(p - 1) != '\n')
        --p;
    std::int32_t row = p;
    // Rows can only be found forwards, so this walks from the paragraph's start to the last row
    // that begins before `position`. It also stops if a step makes no progress or the next row
    // would start on the CR.
    for (;;) {
        const std::int32_t next = NextLine(row, Length());
        if (next >= position || next <= row || (next <= Length() && At(next) == '\r'))
            return row;
        row = next;
    }
}

std::int32_t TXKTRowWalker::RowStartOffset(std::int32_t row) const
{
    std::int32_t p = 1;
    for (std::int32_t k = 0; k < row; ++k) {
        if (!Walks())
            return 0;
        const TXKTRow r = Row(p, Length(), TXKTRowWalk::rwNextLine);
        // The text ended before row `row` was reached. Otherwise the result is the number of
        // characters ahead of the row: 4 for row 1 of "ab\r\ncd".
        if (r.end == TXKTRowEnd::reText)
            return 0;
        p = r.next;
    }
    return p - 1;
}

std::int32_t TXKTRowWalker::RowFromChar(std::int32_t position) const
{
    if (!Walks() || position < 1 || position > Length() + 1)
        return 0;
    std::int32_t p = 1;
    for (std::int32_t row = 0;; ++row) {
        const TXKTRow r = Row(p, Length(), TXKTRowWalk::rwNextLine);
        // The position after a final line break is not below that row's `next`, so it falls to the
        // empty row that follows.
        if (position < r.next || r.end == TXKTRowEnd::reText)
            return row;
        p = r.next;
    }
}

std::int32_t TXKTRowWalker::RowNr(std::int32_t row, std::int32_t& firstVisible) const
{
    firstVisible = 1;
    if (row > Length() || !Walks())
        return 0;
    std::int32_t p = 1;
    std::int32_t walked = 0;
    // Here rows count from 1, and a request past the last row ends on the last one: for
    // "ab\r\ncd", row 5 returns 2 with firstVisible 5.
    while (walked < row) {
        const TXKTRow r = Row(p, Length(), TXKTRowWalk::rwNextLine);
        firstVisible = p;
        ++walked;
        if (r.end == TXKTRowEnd::reText)
            break;
        p = r.next;
    }
    return walked;
}

void TXKTRowWalker::CharRowStart(std::int32_t position, std::int32_t& start, std::int32_t& row) const
{
    start = 1;
    row = 0;
    if (text_.empty() || !Walks())
        return;
    position = std::clamp(position, 1, Length());
    std::int32_t p = 1;
    std::int32_t n = 1;
    for (;;) {
        const TXKTRow r = Row(p, Length(), TXKTRowWalk::rwCharRowStart);
        if (position < r.next || r.end == TXKTRowEnd::reText)
            break;
        p = r.next;
        ++n;
    }
    // A row of this kind may begin on the delimiter it was broken at; when that is an LF, the
    // start moves past it.
    if (p <= Length() && At(p) == '\n')
        ++p;
    start = p;
    row = n;
}

bool XKTNormalizeLineBreaks(std::string& text)
{
    bool changed = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            // The increment moves i onto the LF, now shifted by one, so the loop goes on behind
            // it.
            text.insert(i++, 1, '\r');
            changed = true;
        }
    }
    return changed;
}

std::int32_t XKTCountMemoRows(std::string& text, const TXKTMemoWidths& widths, std::int32_t width, bool wrap,
                              std::int32_t& extent)
{
    if (width <= 0 || !widths.Measured())
        return 0;
    // Comes before the walker and the length are made, since it can lengthen the caller's text.
    XKTNormalizeLineBreaks(text);
    const TXKTRowWalker walker(text, widths, width, wrap);
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t count = 0;
    std::int32_t paragraph = 1;
    std::int32_t p = 1;
    while (p <= length) {
        const TXKTRow row = walker.Row(p, length);
        // The row that ends with the text is not counted, so the result is the number of row
        // breaks: 1 for an unwrapped "ab\r\ncd", which is also the last row's index.
        if (row.end == TXKTRowEnd::reText)
            break;
        ++count;
        if (row.end == TXKTRowEnd::reLineBreak) {
            const std::int32_t end = row.start + row.length; // the CR
            const std::string_view chars(text.data() + paragraph - 1,
                                         static_cast<std::size_t>(end - paragraph));
            // The whole paragraph is measured as if unwrapped. One 260 pixels wide in a width of
            // 200 raises `extent` to 60; a smaller value never lowers it, so the caller sets where
            // it starts.
            const std::int32_t excess = widths.RowWidth(chars) - width;
            if (excess > extent)
                extent = excess;
            paragraph = row.next;
        }
        p = row.next;
    }
    return count;
}

std::string_view XKTMemoParagraph(const std::string& text, std::int32_t position, std::int32_t count,
                                  std::int32_t& start)
{
    const auto length = static_cast<std::int32_t>(text.size());
    position = std::clamp(position, 1, length + 1);
    // Widens the range to whole paragraphs, as a change can move the wraps anywhere in them. In
    // "ab\r\ncd\r\nef" position 6 with count 0 gives "cd" and start 5. The closing CR is left out,
    // and the view is valid only while `text` stays unchanged.
    std::int32_t first = position;
    while (first > 1 && text[static_cast<std::size_t>(first - 2)] != '\n')
        --first;
    std::int32_t end = std::clamp(position + std::max(count, 0), 1, length + 1);
    while (end <= length && text[static_cast<std::size_t>(end - 1)] != '\r')
        ++end;
    start = first;
    return std::string_view(text).substr(static_cast<std::size_t>(first - 1),
                                         static_cast<std::size_t>(end - first));
}

std::int32_t XKTReplacedRowBreaks(const std::string& text, std::int32_t position, std::int32_t count,
                                  const TXKTMemoWidths& widths, std::int32_t width, bool wrap)
{
    std::int32_t start = 0;
    // A copy, because the count may insert CRs into what it is given.
    std::string paragraph(XKTMemoParagraph(text, position, count, start));
    std::int32_t extent = 0;
    return XKTCountMemoRows(paragraph, widths, width, wrap, extent);
}

std::int32_t XKTInsertedRowBreaks(const std::string& text, std::int32_t position, std::string_view inserted,
                                  const TXKTMemoWidths& widths, std::int32_t width, bool wrap,
                                  std::int32_t& extent)
{
    std::int32_t start = 0;
    std::string paragraph(XKTMemoParagraph(text, position, 0, start));
    // The position becomes an offset within the paragraph, so the count covers the paragraph as it
    // would read after the insertion, while `text` stays as it is.
    const auto at =
        static_cast<std::size_t>(std::clamp(position, 1, static_cast<std::int32_t>(text.size()) + 1) - start);
    paragraph.insert(at, inserted);
    return XKTCountMemoRows(paragraph, widths, width, wrap, extent);
}

std::vector<TXKTRow> TXKTVisibleRows::Layout(const TXKTRowWalker& walker, const std::string& text,
                                             std::int32_t firstVisible, std::int32_t slots)
{
    count_ = 0;
    std::vector<TXKTRow> rows;
    if (text.empty()) {
        // One row from 1 up to 3, so position 1 of an empty text is found in row 0 although no row
        // is returned.
        Put(1);
        Put(3);
        return rows;
    }
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t p = firstVisible <= 0 ? 1 : firstVisible;
    Put(p);
    while (static_cast<std::int32_t>(rows.size()) < slots && p <= length) {
        const TXKTRow row = walker.Row(p, length);
        rows.push_back(row);
        if (row.next > length) {
            // The row ends the text: the end entry lies past the end, so the
            // end of the text still belongs to a drawn row.
            Put(row.next + 2);
            Put(row.next + 4);
            break;
        }
        // If the slots run out, this last entry only closes the final row, and positions from it
        // on are in no visible row.
        Put(row.next);
        p = row.next;
    }
    return rows;
}

void TXKTVisibleRows::Put(std::int32_t value)
{
    const auto index = static_cast<std::size_t>(count_);
    if (index >= entries_.size())
        entries_.resize(index + 1);
    entries_[index] = value;
    ++count_;
}

std::int32_t TXKTVisibleRows::Entry(std::int32_t i) const
{
    // Entries beyond count_ may remain from an earlier, longer layout and must not be read.
    return i >= 0 && i < count_ ? entries_[static_cast<std::size_t>(i)] : 0;
}

std::int32_t TXKTVisibleRows::RowOf(std::int32_t position, const std::string& text) const
{
    for (std::int32_t i = 0; i + 1 < count_; ++i) {
        if (Entry(i) <= position && position < Entry(i + 1)) {
            const auto length = static_cast<std::int32_t>(text.size());
            // The end of a text that closes with a line break belongs to the empty row below.
            // "ab\r\n" has the entries 1, 7 and 9, so position 5 is found in row 0 and reported as
            // row 1.
            if (position == length + 1 && length > 0 && text.back() == '\n')
                return i + 1;
            return i;
        }
    }
    return -1;
}
