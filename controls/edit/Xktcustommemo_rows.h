#pragma once

// The memo's layout without a window: the character widths of its font, the
// walk that breaks paragraphs into rows, row counting, the row look-ups, the
// table of visible row starts and the row-count upkeep around an edit.
// Positions are 1-based like the edit engine's; position length + 1 is the
// end of the text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// TAB, LF, CR, blank, "!", ",", ".", ";", "=" and "?".
bool XKTIsMemoDelimiter(char c);

struct TXKTCharExtent {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What the font measurement needs from a canvas.
class IXKTCharMeasure {
public:
    virtual ~IXKTCharMeasure() = default;
    // The extent of one character drawn alone.
    virtual TXKTCharExtent CharExtent(unsigned char c) = 0;
    // The width of one TAB drawn with tab expansion.
    virtual std::int32_t TabExtent() = 0;
};

// The 256-entry width table and the character height of one font.
class TXKTMemoWidths {
public:
    // Control characters get width 0, TAB its expanded width; the height is
    // the tallest character's plus 2.
    void Measure(IXKTCharMeasure& measure);
    void Forget() { height_ = -1; }
    bool Measured() const { return height_ >= 0; }
    // -1 until measured.
    std::int32_t CharHeight() const { return height_; }
    std::int32_t Width(unsigned char c) const { return widths_[c]; }
    // The running width after `c`: a TAB advances to the next multiple of
    // the TAB entry.
    std::int32_t Advance(std::int32_t running, char c) const;
    std::int32_t RowWidth(std::string_view text) const;
    // For tests: a table from given widths.
    void Set(unsigned char c, std::int32_t width) { widths_[c] = width; }
    void SetHeight(std::int32_t height) { height_ = height; }

private:
    std::array<std::int32_t, 256> widths_{};
    std::int32_t height_ = -1;
};

enum class TXKTMemoAlign : std::uint8_t { maLeft, maRight, maCenter };

// The left edge of a row `rowWidth` wide between `left` and `right`.
std::int32_t XKTMemoRowLeft(TXKTMemoAlign align, std::int32_t left, std::int32_t right,
                            std::int32_t rowWidth);
// The index (from 0) of the first character of `row` whose middle lies at
// or right of `x`, the row starting at `x0`; the row's length when none.
std::int32_t XKTMemoColumnAt(const TXKTMemoWidths& widths, std::string_view row, std::int32_t x0,
                             std::int32_t x);

// How a walk treats the row ends: drawing and counting, `GetNextLine` (a
// delimiter that starts the row does not count), and `CalcCharRowStart` (a
// row ends only when the width is exceeded and the next row starts at the
// delimiter itself).
enum class TXKTRowWalk : std::uint8_t { rwExact, rwNextLine, rwCharRowStart };

enum class TXKTRowEnd : std::uint8_t { reText, reLineBreak, reWrap };

struct TXKTRow {
    std::int32_t start = 1;  // first character
    std::int32_t length = 0; // characters shown, the line break excluded
    std::int32_t next = 1;   // where the next row starts
    TXKTRowEnd end = TXKTRowEnd::reText;
};

// The row-breaking rule over one text at one width.
class TXKTRowWalker {
public:
    // `wrap`: `WordWrap` on or the text not left-aligned.
    TXKTRowWalker(const std::string& text, const TXKTMemoWidths& widths, std::int32_t width, bool wrap)
        : text_(text), widths_(widths), width_(width), wrap_(wrap)
    {
    }

    // The row that starts at `start`, walked no further than `last`.
    TXKTRow Row(std::int32_t start, std::int32_t last, TXKTRowWalk kind = TXKTRowWalk::rwExact) const;
    // `GetNextLine`: the next row's start (the end of the text after the
    // last row); unchanged when the width is not positive.
    std::int32_t NextLine(std::int32_t position, std::int32_t last) const;
    // `GetPrevLine`: the start of the row before `position`.
    std::int32_t PrevLine(std::int32_t position, std::int32_t first) const;

    // `CalcRowStart`: the 0-based offset of row `row`'s start, 0 when the
    // text has fewer rows.
    std::int32_t RowStartOffset(std::int32_t row) const;
    // `CalcRowFromChar`: the 0-based row holding `position`, 0 beyond the text.
    std::int32_t RowFromChar(std::int32_t position) const;
    // `CalcRowNr`: walks up to `row` rows; `firstVisible` becomes the start
    // of the last row walked (1 when none); answers the rows walked.
    std::int32_t RowNr(std::int32_t row, std::int32_t& firstVisible) const;
    // `CalcCharRowStart`: the 1-based start and the 1-based number of the
    // row holding `position`; start 1 and row 0 for an empty text.
    void CharRowStart(std::int32_t position, std::int32_t& start, std::int32_t& row) const;

    bool Walks() const { return width_ > 0; }

private:
    std::int32_t Length() const { return static_cast<std::int32_t>(text_.size()); }
    char At(std::int32_t position) const { return text_[static_cast<std::size_t>(position - 1)]; }

    const std::string& text_;
    const TXKTMemoWidths& widths_;
    std::int32_t width_;
    bool wrap_;
};

// Puts a CR before every LF that has none; true when it changed the text.
bool XKTNormalizeLineBreaks(std::string& text);

// `CountRows`: the wrapped row breaks plus the line breaks of `text`; every
// LF without a CR before it gets one first. A paragraph ending in a line
// break that is wider than `width` by more than `extent` raises `extent` to
// the excess. 0 when the width is not positive.
std::int32_t XKTCountMemoRows(std::string& text, const TXKTMemoWidths& widths, std::int32_t width, bool wrap,
                              std::int32_t& extent);

// The paragraph around the range [position, position + count): from after
// the LF before it to the CR after it (or the text's ends), 1-based start.
std::string_view XKTMemoParagraph(const std::string& text, std::int32_t position, std::int32_t count,
                                  std::int32_t& start);

// The row breaks that replacing `count` characters at `position` removes
// (the paragraph holding them, before the deletion).
std::int32_t XKTReplacedRowBreaks(const std::string& text, std::int32_t position, std::int32_t count,
                                  const TXKTMemoWidths& widths, std::int32_t width, bool wrap);
// The row breaks of the paragraph around `position` with `inserted` put
// there (after the deletion, before the insertion).
std::int32_t XKTInsertedRowBreaks(const std::string& text, std::int32_t position, std::string_view inserted,
                                  const TXKTMemoWidths& widths, std::int32_t width, bool wrap,
                                  std::int32_t& extent);

// The starts of the visible rows. Entry 0 is the first visible position,
// entry i the start of visible row i; the last entry in use (the end entry)
// is where the next, undrawn row would start.
class TXKTVisibleRows {
public:
    // Lays out the rows from `firstVisible` that fit `slots` rows; answers
    // the rows to draw and fills the table.
    std::vector<TXKTRow> Layout(const TXKTRowWalker& walker, const std::string& text,
                                std::int32_t firstVisible, std::int32_t slots);
    void Clear() { count_ = 0; }
    // Entries in use.
    std::int32_t Count() const { return count_; }
    // Entry `i`, 0 past the entries in use.
    std::int32_t Entry(std::int32_t i) const;
    std::int32_t EndEntry() const { return count_ > 0 ? Entry(count_ - 1) : 0; }
    // `getRow`: the visible row with entry i <= position < entry i + 1,
    // one further for the end of the text right after a line break; -1 when
    // no visible row holds the position.
    std::int32_t RowOf(std::int32_t position, const std::string& text) const;

private:
    void Put(std::int32_t value);

    std::vector<std::int32_t> entries_;
    std::int32_t count_ = 0;
};
