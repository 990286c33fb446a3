// The memo's layout without a window (width table, row breaking, counting,
// look-ups, the visible-row table, row-count upkeep) and its line edits.

#include "edit/Xktcustommemo_lines.h"
#include "edit/Xktcustommemo_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every printable character 1 pixel wide, TAB 4.
TXKTMemoWidths UnitWidths()
{
    // Codes below 32 other than TAB keep width 0, so CR and LF add nothing to a row.
    TXKTMemoWidths widths;
    for (int c = 32; c < 256; ++c)
        widths.Set(static_cast<unsigned char>(c), 1);
    widths.Set('\t', 4);
    widths.SetHeight(10);
    return widths;
}

// The rows of `text` as strings, walked with `kind` from position 1.
std::vector<std::string> Rows(const std::string& text, std::int32_t width, bool wrap,
                              TXKTRowWalk kind = TXKTRowWalk::rwExact)
{
    const TXKTMemoWidths widths = UnitWidths();
    const TXKTRowWalker walker(text, widths, width, wrap);
    std::vector<std::string> rows;
    std::int32_t p = 1;
    const auto last = static_cast<std::int32_t>(text.size());
    // Positions count from 1. The limit of 50 ends the loop if a row does not advance, so texts
    // passed here must have fewer rows.
    while (p <= last && rows.size() < 50) {
        const TXKTRow row = walker.Row(p, last, kind);
        // The length leaves out the line break, while next already lies behind it.
        rows.push_back(text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(row.length)));
        p = row.next;
    }
    return rows;
}

using Strings = std::vector<std::string>;

// Gives widths from 1 to 7 that depend on the code, which exposes a mixed-up table entry, and
// makes Q alone taller so that the height must come from the tallest character.
class MeasureByCode : public IXKTCharMeasure {
public:
    TXKTCharExtent CharExtent(unsigned char c) override { return {c % 7 + 1, c == 'Q' ? 15 : 12}; }
    std::int32_t TabExtent() override { return 32; }
};

TEST(XktMemoWidths, MeasuresEachCharacterOnceAndAdvancesTabsToTheirStops)
{
    TXKTMemoWidths widths;
    EXPECT_FALSE(widths.Measured());
    MeasureByCode measure;
    widths.Measure(measure);
    EXPECT_EQ(widths.CharHeight(), 17); // the tallest character plus 2
    // Control characters get no width even though the measuring object would return one.
    EXPECT_EQ(widths.Width('\r'), 0);
    EXPECT_EQ(widths.Width(1), 0);
    EXPECT_EQ(widths.Width('\t'), 32);
    EXPECT_EQ(widths.Width('A'), 'A' % 7 + 1);
    EXPECT_EQ(widths.Width(255), 255 % 7 + 1);

    const TXKTMemoWidths unit = UnitWidths();
    // A tab moves to the next multiple of its width: after "abcd" it goes from 4 to 8, and
    // "abcde\tx" is 5, then 8, then 9.
    struct Case {
        const char* text;
        std::int32_t width;
    } cases[] = {
        {"", 0}, {"abc", 3}, {"\t", 4}, {"a\t", 4}, {"abcd\t", 8}, {"abcde\tx", 9}, {"a\x01\x02", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unit.RowWidth(c.text), c.width) << c.text;

    TXKTMemoWidths noTab = UnitWidths();
    // A tab width of 0 has no stops to move to; the tab then adds nothing.
    noTab.Set('\t', 0);
    EXPECT_EQ(noTab.RowWidth("ab\tc"), 3);
}

TEST(XktMemoWidths, RowEdgesAndTheColumnUnderAPoint)
{
    // A row 40 wide between 10 and 110 starts at 110 - 40 = 70 on the right and at 10 + (100 - 40)
    // / 2 = 40 in the centre.
    EXPECT_EQ(XKTMemoRowLeft(TXKTMemoAlign::maLeft, 10, 110, 40), 10);
    EXPECT_EQ(XKTMemoRowLeft(TXKTMemoAlign::maRight, 10, 110, 40), 70);
    EXPECT_EQ(XKTMemoRowLeft(TXKTMemoAlign::maCenter, 10, 110, 40), 40);

    TXKTMemoWidths widths = UnitWidths();
    widths.Set('w', 10);
    // "awb" from x0 = 100: middles at 100, 106, 111.
    struct Case {
        // The column is the number of characters whose middle lies left of x: 106 is on the middle
        // of "w" and still gives 1, 107 gives 2. Points beyond the row end give its length.
        std::int32_t x, column;
    } cases[] = {{0, 0}, {100, 0}, {101, 1}, {106, 1}, {107, 2}, {111, 2}, {112, 3}, {500, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(XKTMemoColumnAt(widths, "awb", 100, c.x), c.column) << c.x;
    EXPECT_EQ(XKTMemoColumnAt(widths, "", 100, 50), 0);
}

TEST(XktMemoRows, BreaksAtTheCharacterReachingTheWidthOrAfterTheLastDelimiter)
{
    struct Case {
        const char* text;
        std::int32_t width;
        bool wrap;
        Strings rows;
    } cases[] = {
        // A word longer than the row breaks at the character reaching it.
        {"abcdefgh", 5, true, {"abcd", "efgh"}},
        // A blank that reaches the width stays at the row's end.
        {"abcd efg", 5, true, {"abcd ", "efg"}},
        // Otherwise the row ends after the last delimiter before.
        {"ab cdef", 5, true, {"ab ", "cdef"}},
        {"a,b.cdef", 5, true, {"a,b.", "cdef"}},
        // Line breaks end rows with or without wrapping.
        {"ab\r\ncd", 5, true, {"ab", "cd"}},
        {"abcdefgh\r\nxy", 5, false, {"abcdefgh", "xy"}},
        // A CR without LF takes the next character with it.
        {"ab\rXcd", 5, true, {"ab", "cd"}},
        // A character as wide as the row still gets a row of its own.
        {"abc", 1, true, {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.text, c.width, c.wrap), c.rows) << c.text;
}

TEST(XktMemoRows, TheTwoWalkersDifferAsStated)
{
    // GetNextLine: a delimiter that starts the row does not count.
    EXPECT_EQ(Rows(" abcdefg", 5, true), (Strings{" ", "abcd", "efg"}));
    EXPECT_EQ(Rows(" abcdefg", 5, true, TXKTRowWalk::rwNextLine), (Strings{" abc", "defg"}));
    // CalcCharRowStart: the row ends when the width is exceeded, and the next
    // one starts at the delimiter.
    EXPECT_EQ(Rows("abcd efg", 5, true, TXKTRowWalk::rwCharRowStart), (Strings{"abcd", " efg"}));
    // Five characters fill the width exactly and still fit here, where the exact walk stops at
    // four.
    EXPECT_EQ(Rows("abcdefgh", 5, true, TXKTRowWalk::rwCharRowStart), (Strings{"abcde", "fgh"}));
}

TEST(XktMemoRows, CountingTurnsBareLineFeedsIntoPairsAndCountsTheSameRows)
{
    const TXKTMemoWidths widths = UnitWidths();
    std::int32_t extent = 0;
    std::string bare = "abcdefgh\nxy\n";
    std::string pairs = "abcdefgh\r\nxy\r\n";
    // The result counts the breaks between rows, not the rows: abcd, efgh, xy and the empty last
    // row have 3. The text is changed in place, so bare equals pairs afterwards.
    EXPECT_EQ(XKTCountMemoRows(bare, widths, 5, true, extent), 3);
    EXPECT_EQ(bare, pairs);
    EXPECT_EQ(XKTCountMemoRows(pairs, widths, 5, true, extent), 3);
    EXPECT_EQ(Rows(bare, 5, true), Rows(pairs, 5, true));

    // Without wrapping, the widest paragraph ending in a break sets the extent.
    extent = 0;
    std::string wide = "abcdefgh\r\nabcdefghijkl";
    EXPECT_EQ(XKTCountMemoRows(wide, widths, 5, false, extent), 1);
    // The first paragraph is 8 wide, 3 more than the width of 5. The last one is wider still but
    // has no break and is left out.
    EXPECT_EQ(extent, 3);
    // The extent is only raised, so a larger earlier value stays.
    extent = 10;
    EXPECT_EQ(XKTCountMemoRows(wide, widths, 5, false, extent), 1);
    EXPECT_EQ(extent, 10);

    // No width or no measured font: nothing is counted.
    EXPECT_EQ(XKTCountMemoRows(wide, widths, 0, true, extent), 0);
    EXPECT_EQ(XKTCountMemoRows(wide, TXKTMemoWidths(), 5, true, extent), 0);
}

TEST(XktMemoRows, LookUpsWalkFromTheStart)
{
    const TXKTMemoWidths widths = UnitWidths();
    const std::string text = "abcdefgh\r\nxy\r\n"; // rows: abcd | efgh | xy | (empty)
    const TXKTRowWalker walker(text, widths, 5, true);

    // Offsets count from 0, one less than the positions: rows start at 1, 5, 11 and 15. Row 4 does
    // not exist and gives 0.
    const std::int32_t starts[] = {0, 4, 10, 14, 0};
    for (std::int32_t row = 0; row < 5; ++row)
        EXPECT_EQ(walker.RowStartOffset(row), starts[row]) << row;

    // The break at 9 and 10 belongs to the row it ends. 15, just past the text, is the empty last
    // row; 16 is outside and gives 0.
    struct FromChar {
        std::int32_t position, row;
    } fromChar[] = {{1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 1}, {11, 2}, {15, 3}, {16, 0}};
    for (const FromChar& c : fromChar)
        EXPECT_EQ(walker.RowFromChar(c.position), c.row) << c.position;

    // Rows count from 1 here: row 2 starts at position 5. Asking for 9 stops at the fourth and
    // last row, while 20 walks none and gives position 1.
    struct Nr {
        std::int32_t row, walked, first;
    } nrs[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 5}, {3, 3, 11}, {4, 4, 15}, {9, 4, 15}, {20, 0, 1}};
    for (const Nr& c : nrs) {
        // Starts at a value no row has, so a call that leaves it unset is noticed.
        std::int32_t first = -1;
        EXPECT_EQ(walker.RowNr(c.row, first), c.walked) << c.row;
        EXPECT_EQ(first, c.first) << c.row;
    }

    // This look-up lets a row fill the whole width, so the first row is "abcde" and position 5
    // still belongs to it; the second starts at 6. A position past the text gives the last row
    // with characters.
    struct CharRow {
        std::int32_t position, start, row;
    } charRows[] = {{1, 1, 1}, {5, 1, 1}, {6, 6, 2}, {12, 11, 3}, {99, 11, 3}};
    for (const CharRow& c : charRows) {
        std::int32_t start = 0;
        std::int32_t row = 0;
        walker.CharRowStart(c.position, start, row);
        EXPECT_EQ(start, c.start) << c.position;
        EXPECT_EQ(row, c.row) << c.position;
    }
    std::int32_t start = 0;
    std::int32_t row = 0;
    const std::string empty;
    TXKTRowWalker(empty, widths, 5, true).CharRowStart(1, start, row);
    // An empty text still has a start position, but no row.
    EXPECT_EQ(start, 1);
    EXPECT_EQ(row, 0);

    // With no width nothing moves.
    const TXKTRowWalker flat(text, widths, 0, true);
    // The position comes back unchanged, so a caller that loops until the end needs a width above
    // 0.
    EXPECT_EQ(flat.NextLine(3, 14), 3);
    EXPECT_EQ(flat.RowFromChar(12), 0);
}

TEST(XktMemoRows, PreviousLineFindsTheRowBefore)
{
    const TXKTMemoWidths widths = UnitWidths();
    const std::string text = "abcdefghij\r\nxy\r\nz";
    const TXKTRowWalker walker(text, widths, 5, true);
    // The rows start at 1, 5, 9, 13 and 17. Each start leads to the one before, also across a line
    // break, and the first leads to itself.
    struct Case {
        std::int32_t from, expected;
    } cases[] = {{5, 1}, {9, 5}, {13, 9}, {17, 13}, {1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(walker.PrevLine(c.from, 1), c.expected) << c.from;
}

TEST(XktMemoVisibleRows, EntriesRowsAndTheEndEntry)
{
    const TXKTMemoWidths widths = UnitWidths();
    TXKTVisibleRows table;

    const std::string empty;
    EXPECT_TRUE(table.Layout(TXKTRowWalker(empty, widths, 5, true), empty, 1, 4).empty());
    // No row is returned for drawing, yet the table has a start and an end entry, the end 2 past
    // the start.
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Entry(0), 1);
    EXPECT_EQ(table.Entry(1), 3);

    // The row that ends the text puts its end entry 2 past it and one more.
    const std::string text = "abcdefgh\r\nxy\r\n";
    const TXKTRowWalker walker(text, widths, 5, true);
    EXPECT_EQ(table.Layout(walker, text, 1, 10).size(), 3u);
    // Three rows are returned, but the empty row after the last break has an entry too: the text
    // ends at 14, so that entry is 15 + 2 = 17 and the end entry 19.
    const std::int32_t all[] = {1, 5, 11, 17, 19};
    ASSERT_EQ(table.Count(), 5);
    for (std::int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(table.Entry(i), all[i]) << i;
    EXPECT_EQ(table.EndEntry(), 19);
    // The end of the text right after a break is the empty row after it.
    EXPECT_EQ(table.RowOf(15, text), 3);
    EXPECT_EQ(table.RowOf(12, text), 2);
    // Positions before the first entry belong to no row.
    EXPECT_EQ(table.RowOf(0, text), -1);

    // Only as many rows as fit, from the first visible position.
    EXPECT_EQ(table.Layout(walker, text, 5, 1).size(), 1u);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.Entry(0), 5);
    EXPECT_EQ(table.EndEntry(), 11);
    // Entries past the count read as 0.
    EXPECT_EQ(table.Entry(2), 0);

    // A view taller than any fixed table still gets an entry per row.
    std::string tall;
    for (int i = 0; i < 300; ++i)
        tall += "r\r\n";
    const TXKTRowWalker tallWalker(tall, widths, 5, true);
    EXPECT_EQ(table.Layout(tallWalker, tall, 1, 200).size(), 200u);
    EXPECT_EQ(table.Count(), 201);
    // Each line takes 3 characters, so the row after the 200 visible ones starts at 1 + 200 * 3 =
    // 601.
    EXPECT_EQ(table.EndEntry(), 601);
}

TEST(XktMemoRows, RowBreaksOfTheParagraphAroundAnEdit)
{
    const TXKTMemoWidths widths = UnitWidths();
    const std::string text = "abcdefgh\r\nxy";
    std::int32_t start = 0;
    // The paragraph is returned whole, without its break, together with its start; an edit of
    // length 0 finds the one it stands in.
    EXPECT_EQ(XKTMemoParagraph(text, 3, 1, start), "abcdefgh");
    EXPECT_EQ(start, 1);
    EXPECT_EQ(XKTMemoParagraph(text, 12, 0, start), "xy");
    EXPECT_EQ(start, 11);

    // The edit touches "abcdefgh" alone, which wraps once, into abcd and efgh.
    EXPECT_EQ(XKTReplacedRowBreaks(text, 2, 1, widths, 5, true), 1);
    // Replacing the line break takes both paragraphs and the break itself.
    EXPECT_EQ(XKTReplacedRowBreaks(text, 9, 2, widths, 5, true), 2);
    std::int32_t extent = 0;
    // The text is the one before the insertion. With it the paragraph reads "azzzzcdefgh" and
    // wraps into azzz, zcde and fgh, which makes two breaks.
    EXPECT_EQ(XKTInsertedRowBreaks("acdefgh\r\nxy", 2, "zzzz", widths, 5, true, extent), 2);
    EXPECT_EQ(XKTInsertedRowBreaks("abxy", 3, "\r\nq", widths, 5, true, extent), 1);
}

// Applies the edits one after another, each to the text left by those before it. The positions in
// a list must therefore allow for earlier edits, and their order cannot be changed freely.
std::string Edited(std::string text, const std::vector<TXKTTextEdit>& edits)
{
    for (const TXKTTextEdit& edit : edits)
        XKTApplyTextEdit(text, edit);
    return text;
}

TEST(XktMemoLines, LinesAreTheParagraphsBetweenBreaks)
{
    // The lines start at 1, 6, 11 and 13; the third is empty but still has a position of its own.
    const std::string text = "one\r\ntwo\r\n\r\nfour";
    struct Case {
        std::int32_t line;
        bool found;
        std::int32_t start, length;
    } cases[] = {{0, true, 1, 3},  {1, true, 6, 3},  {2, true, 11, 0},
                 {3, true, 13, 4}, {4, false, 1, 0}, {-1, false, 1, 0}};
    for (const Case& c : cases) {
        // Set to 0 so that a missing line must write its start of 1 itself.
        std::int32_t start = 0;
        std::int32_t length = 0;
        EXPECT_EQ(XKTLineParas(text, c.line, start, length), c.found) << c.line;
        EXPECT_EQ(start, c.start) << c.line;
        EXPECT_EQ(length, c.length) << c.line;
    }
    EXPECT_EQ(XKTLineCount(text), 4);
    EXPECT_EQ(XKTGetLine(text, 3), "four");
}

TEST(XktMemoLines, EditsGiveTheExpectedTexts)
{
    const std::string text = "one\r\ntwo\r\nthree";
    // The edits of a row are worked out from the same text that they are applied to; if the two
    // differ, the positions no longer fit. A deleted line takes one break with it: the following
    // one for the first line, the preceding one for the last.
    struct Case {
        const char* what;
        std::string from;
        std::vector<TXKTTextEdit> edits;
        std::string expected;
    } cases[] = {
        {"set", text, XKTSetLineEdits(text, 1, "2"), "one\r\n2\r\nthree"},
        {"set empty line", "a\r\n\r\nc", XKTSetLineEdits("a\r\n\r\nc", 1, "b"), "a\r\nb\r\nc"},
        {"set missing", text, XKTSetLineEdits(text, 7, "x"), text},
        {"insert", text, XKTInsertLineEdits(text, 1, "new"), "one\r\nnew\r\ntwo\r\nthree"},
        {"insert first", text, XKTInsertLineEdits(text, 0, "new"), "new\r\none\r\ntwo\r\nthree"},
        {"insert past end", text, XKTInsertLineEdits(text, 9, "new"), "one\r\ntwo\r\nthree\r\nnew"},
        {"insert empty", "", XKTInsertLineEdits("", 3, "new"), "new"},
        {"delete", text, XKTDeleteLineEdits(text, 1), "one\r\nthree"},
        {"delete last", text, XKTDeleteLineEdits(text, 2), "one\r\ntwo"},
        {"delete first", text, XKTDeleteLineEdits(text, 0), "two\r\nthree"},
        {"delete only", "solo", XKTDeleteLineEdits("solo", 0), ""},
        {"move down", text, XKTMoveLineEdits(text, 0, 1), "two\r\none\r\nthree"},
        {"move up", text, XKTMoveLineEdits(text, 2, 0), "three\r\none\r\ntwo"},
        {"move last", text, XKTMoveLineEdits(text, 2, 1), "one\r\nthree\r\ntwo"},
        {"move to end", text, XKTMoveLineEdits(text, 0, 5), "two\r\nthree\r\none"},
        {"exchange", text, XKTExchangeLinesEdits(text, 0, 2), "three\r\ntwo\r\none"},
        {"exchange same", text, XKTExchangeLinesEdits(text, 1, 1), text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edited(c.from, c.edits), c.expected) << c.what;

    // Lines of different lengths, so replacing one shifts the other, and a position that ignores
    // the shift shows in the result.
    const std::string four = "a\r\nbb\r\nccc\r\ndddd";
    // The order of the two line numbers must not matter.
    EXPECT_EQ(Edited(four, XKTExchangeLinesEdits(four, 3, 1)),
              Edited(four, XKTExchangeLinesEdits(four, 1, 3)));
    EXPECT_EQ(Edited(four, XKTExchangeLinesEdits(four, 3, 1)), "a\r\ndddd\r\nccc\r\nbb");
}

} // namespace
