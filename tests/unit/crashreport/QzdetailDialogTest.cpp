// The detailed dialog's rules without a window: folding rows of a tree list over a fake list
// view, the source-line record, the rich text of the report's pages, the call stack's rows,
// the list pages' columns and the remembered geometry.
#include "dialogs/QzListView_rows.h"
#include "dialogs/DetailPages.h"
#include "dialogs/IdeLink.h"
#include "dialogs/RichText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace crashreport;

namespace {

// A list view as the rows see it: the row index at each position.
class FakeListItems : public IQzListItems {
public:
    // Positions count the shown items, not the rows, and a negative one appends. A position equal
    // to the number of items is also valid and inserts at the end.
    void InsertItem(std::size_t row, int position) override
    {
        if (position < 0)
            shown.push_back(row);
        else
            shown.insert(shown.begin() + position, row);
    }
    // The items behind it move up by one, so code that removes a run of rows deletes at the same
    // position again and again or works from the end.
    void DeleteItem(int position) override { shown.erase(shown.begin() + position); }
    void SetRedraw(bool on) override { redraw.push_back(on); }
    void RedrawItem(int position) override { redrawn.push_back(position); }

    // What the user would see, as row indexes. Folding takes entries out of this list, while the
    // rows themselves stay in TQzListRows and keep their indexes.
    std::vector<std::size_t> shown;
    // The log of redraw switches, in order. It shows that drawing was turned off before a group
    // changed and on again afterwards.
    std::vector<bool> redraw;
    std::vector<int> redrawn;
};

// Two groups: heading 0 with rows 1, 2 and a nested heading 3 with row 4; blank row 5;
// heading 6 with row 7.
struct TwoGroups {
    // Must be declared before the rows: they take the list by reference and add items to it in the
    // constructor below, so it has to exist first and be destroyed last.
    FakeListItems items;
    TQzListRows rows{items};

    TwoGroups()
    {
        // The first value is put before the text of nested rows, the second is the shift in pixels
        // by which the sign of a nested heading moves to the right.
        rows.SetIndentation("    ", 16);
        rows.AddRow({""}, -1, 3, true, "Exception Thread");
        rows.AddRow({"00401000", "a.exe"}, 2, 0, false);
        rows.AddRow({"00401010", "a.exe"}, 2, 0, false);
        // A heading that follows rows without a blank row between them is nested in the group
        // above. The blank row further down ends that nesting.
        rows.AddRow({""}, -1, 0, true, "Calling Thread");
        rows.AddRow({"00402000", "b.dll"}, 0, 0, false);
        // Texts made only of blanks mark a blank row; they need not be empty.
        rows.AddRow({" ", "  "}, -1, 0, false);
        rows.AddRow({""}, -1, 1, true, "Running Thread");
        rows.AddRow({"00403000", "c.dll"}, 0, 0, false);
    }
};

using Shown = std::vector<std::size_t>;

} // namespace

TEST(QzListRows, NestingIndentsTheSecondLevelAndABlankRowResetsIt)
{
    TwoGroups g;
    EXPECT_EQ(g.items.shown, (Shown{0, 1, 2, 3, 4, 5, 6, 7}));
    // "previous" links a row to the one before it and is -1 where a new group starts: at the first
    // row and at row 6, right behind the blank row. The blank row itself still points back to row
    // 4.
    struct Case {
        std::size_t row;
        int indented;
        bool blank;
        int previous;
    } cases[] = {
        {0, 0, false, -1}, {1, 0, false, 0},  {3, 1, false, 2}, {4, 1, false, 3},
        {5, 0, true, 4},   {6, 0, false, -1}, {7, 0, false, 6},
    };
    for (const Case& c : cases) {
        const TQzListRow& row = g.rows.Row(c.row);
        EXPECT_EQ(row.indented, c.indented) << "row " << c.row;
        EXPECT_EQ(row.blank, c.blank) << "row " << c.row;
        EXPECT_EQ(row.previous, c.previous) << "row " << c.row;
    }
    // The indentation becomes part of the stored first text, so whoever reads the address of a
    // nested row gets the blanks with it.
    EXPECT_EQ(g.rows.Row(4).texts[0], "    00402000");
    EXPECT_EQ(g.rows.Row(1).texts[0], "00401000");
}

TEST(QzListRows, FoldingStopsAtTheBlankRowAndUnfoldingBringsTheRowsBack)
{
    TwoGroups g;
    // The point 200, 30 is far from the sign; it counts because the last argument does not ask for
    // a click on the sign.
    ASSERT_TRUE(g.rows.ClickOnItem(0, 200, 30, false)) << "an activation folds wherever it happened";
    // Rows 1 to 4 go, the nested heading included. The blank row 5 stops the folding and stays
    // visible.
    EXPECT_EQ(g.items.shown, (Shown{0, 5, 6, 7}));
    EXPECT_FALSE(g.rows.Row(0).expanded);
    // Exactly one off and on pair for the whole fold, not one for each removed row.
    EXPECT_EQ(g.items.redraw, (std::vector<bool>{false, true}));
    // Only the heading is redrawn by itself, as its sign has changed.
    EXPECT_EQ(g.items.redrawn, std::vector<int>{0});
    // Position and row differ once something is folded: the shown rows are 0, 5, 6, 7, so position
    // 2 is row 6.
    EXPECT_EQ(g.rows.RowAt(2), 6);

    ASSERT_TRUE(g.rows.ClickOnItem(0, 0, 0, false));
    EXPECT_EQ(g.items.shown, (Shown{0, 1, 2, 3, 4, 5, 6, 7}));

    // The nested heading folds alone; the outer one unfolds up to it.
    ASSERT_TRUE(g.rows.ClickOnItem(3, 0, 0, false));
    EXPECT_EQ(g.items.shown, (Shown{0, 1, 2, 3, 5, 6, 7}));
    ASSERT_TRUE(g.rows.ClickOnItem(0, 0, 0, false));
    EXPECT_EQ(g.items.shown, (Shown{0, 5, 6, 7}));
    // Unfolding the outer heading respects the state of the nested one: row 3 was folded before
    // and still is, so row 4 does not come back.
    ASSERT_TRUE(g.rows.ClickOnItem(0, 0, 0, false));
    EXPECT_EQ(g.items.shown, (Shown{0, 1, 2, 3, 5, 6, 7}));
}

TEST(QzListRows, SignOnlyClicksCountOnTheSignOfAHeading)
{
    // The sign covers 2 to 12 in both directions, both ends included. For the nested heading it
    // lies 16 pixels further right, at 18 to 28, so x = 5 hits the outer sign but not the nested
    // one. Position 1 is no heading and never folds.
    struct Case {
        int position; // 0: heading without a previous row; 3: nested heading (one indent step)
        int x, y;
        bool folds;
    } cases[] = {
        {0, 2, 2, true},   {0, 12, 12, true},  {0, 1, 5, false}, {0, 13, 5, false},
        {0, 5, 13, false}, {0, 5, 1, false},   {3, 18, 5, true}, {3, 5, 5, false},
        {3, 28, 12, true}, {3, 29, 12, false}, {1, 5, 5, false},
    };
    for (const Case& c : cases) {
        // A new list for each case, so that a fold from one click cannot change the positions of
        // the next.
        TwoGroups g;
        EXPECT_EQ(g.rows.ClickOnItem(c.position, c.x, c.y, true), c.folds)
            << "position " << c.position << " at " << c.x << "," << c.y;
        // Eight rows are shown at first, so any fold leaves fewer, even that of the nested
        // heading, which hides one.
        EXPECT_EQ(g.items.shown.size() < 8, c.folds);
    }
}

TEST(QzListRows, IndentationReachesFourteenPixels)
{
    // Blanks are added until the text is at least 14 pixels wide: 3 * 4 = 12 is too narrow and 4 *
    // 4 = 16 is enough. With 3 pixels it takes five blanks, and with 14 a single one reaches the
    // width exactly.
    EXPECT_EQ(IndentationText([](const std::string& s) { return 4 * static_cast<int>(s.size()); }), "    ");
    EXPECT_EQ(IndentationText([](const std::string& s) { return 3 * static_cast<int>(s.size()); }), "     ");
    EXPECT_EQ(IndentationText([](const std::string& s) { return 14 * static_cast<int>(s.size()); }), " ");
    // A font that measures 0 would never reach the width, so the text stops growing at 64 blanks.
    EXPECT_EQ(IndentationText([](const std::string&) { return 0; }).size(), 64u)
        << "ends with a font of no width";
}

TEST(QzideLink, LineTextGivesTheLineAndTheProcedureLine)
{
    // A procedure line of -1 means that none was given, which is also the result for a bracket
    // that is empty, not closed or not a number. A line number too large for 32 bits gives 0 but
    // does not spoil the procedure line after it.
    struct Case {
        const char* text;
        TQzLinkLine expected;
    } cases[] = {
        {"120[4]", {120, 4}}, {"120", {120, -1}},    {"120[4", {120, -1}},       {" 7[12] ", {7, 12}},
        {"120[]", {120, -1}}, {"120[x]", {120, -1}}, {"99999999999[1]", {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLinkLine(c.text), c.expected) << c.text;
}

TEST(QzideLink, RecordHoldsTheCutTextsAndLittleEndianNumbers)
{
    // Longer than a text field, so it has to be cut.
    const std::string longName(120, 'p');
    const TQzLinkRecord r = BuildLinkRecord("Unit1", "TForm1", longName, {120, -1}, 45000.5);
    // Four text fields of 90 bytes make 360, then come two numbers of 4 bytes and a date of 8: 360
    // + 8 + 8 = 376. The receiver finds the fields by these offsets, so moving one changes the
    // format.
    EXPECT_EQ(r.size(), 376u);
    EXPECT_EQ(r[0], 0) << "module text empty";
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[90]), "Unit1");
    EXPECT_STREQ(reinterpret_cast<const char*>(&r[180]), "TForm1");
    // 89 characters and the closing zero at 270 + 89 = 359. A full 90 would leave the text without
    // an end and run into the line number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r[270])), std::string(89, 'p'));
    EXPECT_EQ(r[359], 0);
    EXPECT_EQ((std::vector<int>{r[360], r[361], r[362], r[363]}), (std::vector<int>{120, 0, 0, 0}));
    // The missing procedure line, -1, is sent as four bytes of 255.
    EXPECT_EQ((std::vector<int>{r[364], r[365], r[366], r[367]}), (std::vector<int>{255, 255, 255, 255}));
    double date = 0;
    // Copied byte by byte because the record is plain bytes with no double in it to refer to.
    // 45000.5 has an exact binary form, so it can be compared for equality.
    std::memcpy(&date, &r[368], 8);
    EXPECT_EQ(date, 45000.5);
    EXPECT_EQ(LinkMailslotName(0), "\\\\.\\mailslot\\QuenzelLog0");
    EXPECT_EQ(LinkMailslotName(3), "\\\\.\\mailslot\\QuenzelLog3");
}

namespace {

// The empty entry before the first semicolon is colour 0, so \cf1 means the first colour written
// here. The pages refer to the colours by number; changing the order would recolour all of them.
constexpr char kColours[] =
    "{\\colortbl ;\\red0\\green100\\blue100;\\red0\\green0\\blue0;\\red40\\green40\\blue40;"
    "\\red0\\green0\\blue160;\\red160\\green0\\blue0;\\red80\\green80\\blue80;"
    "\\red0\\green100\\blue0;}";

// The lines between the size mark and the closing brace.
std::vector<std::string> Body(const std::string& rtf)
{
    const std::string mark = "\\fs16\r\n";
    const std::size_t start = rtf.find(mark);
    EXPECT_NE(start, std::string::npos);
    EXPECT_EQ(rtf.back(), '}');
    std::vector<std::string> lines;
    // The last 1 takes off the closing brace, which is checked just above.
    std::string body = rtf.substr(start + mark.size(), rtf.size() - start - mark.size() - 1);
    for (std::size_t at = 0;;) {
        const std::size_t end = body.find("\r\n", at);
        // The piece after the last break is kept as well, because the pages end with the brace and
        // not with a line break.
        lines.push_back(body.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return lines;
}

} // namespace

TEST(QzrichText, EscapingAndTheHeaderOfTheUsersCodePageAndLanguage)
{
    // A backslash or brace in the report would otherwise be read as rich text markup and could end
    // the document early. A line break becomes \par and keeps its CR LF.
    EXPECT_EQ(EscapeRichText("a\\{b}\r\nc{"), "a\\\\\\{b\\}\\par\r\nc\\{");
    // Code page, language, character set, font and size. The first three return in the header as
    // \ansicpg1251, \deflang1049 and \fcharset204.
    TQzRichTextStyle cyrillic{1251, 1049, 204, "Courier New", 10};
    const std::string rtf = GeneralRichText("QuenzelLog 6.0.10\r\n", cyrillic);
    EXPECT_EQ(
        rtf, std::string(
                 "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset204 "
                 "Courier New;}}\r\n") +
                 kColours + "\r\n\\f0\\fs20\r\n\\cf1\\b QuenzelLog 6.0.10\\par\\b0}");
    const std::string ansi = GeneralRichText("x", {});
    EXPECT_NE(
        ansi.find(
            "\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Lucida Console;}}"),
        std::string::npos);
    EXPECT_NE(ansi.find("\r\n\\f0\\fs16\r\n"), std::string::npos);
}

TEST(QzrichText, GeneralLinesTitlesRulesAndItems)
{
    // One line of each kind. The Note line has a second colon in its value: only the first one
    // ends the label, and the braces must come out escaped. The last line fits no pattern and gets
    // no colour.
    const std::string text = "QuenzelLog 6.0.10\r\n"
                             "\r\n"
                             "Application:\r\n"
                             "------------\r\n"
                             "  1.1 Start Date : Sun, 13 Dec 2026\r\n"
                             "  12.10 Note     : a {b}: c\r\n"
                             "plain text\r\n";
    const std::vector<std::string> body = Body(GeneralRichText(text, {}));
    EXPECT_EQ(body, (std::vector<std::string>{
                        "\\cf1\\b QuenzelLog 6.0.10\\par\\b0",
                        "\\par",
                        "\\cf3\\b Application:\\par\\b0",
                        "\\cf3 ------------\\par",
                        "\\cf5   1.1\\cf2  Start Date :\\cf4  Sun, 13 Dec 2026\\par",
                        "\\cf5   12.10\\cf2  Note     :\\cf4  a \\{b\\}: c\\par",
                        "plain text\\par",
                    }));
}

TEST(QzrichText, AssemblerLinesAndComments)
{
    const std::string text = "; Unit1.TForm1.Click (Line=20 - Offset=1)\r\n"
                             "00401016  mov     eax, [eax]      ; <-- EXCEPTION\r\n"
                             "0040101C  ret\r\n";
    // The last argument is the number of address digits. A line that is only a comment gets one
    // colour. Otherwise address, mnemonic, operands and comment are coloured one by one. "ret" has
    // no operands, so its bold is switched off after \par and not before them.
    EXPECT_EQ(Body(AssemblerRichText(text, {}, 8)),
              (std::vector<std::string>{
                  "\\cf6 ; Unit1.TForm1.Click (Line=20 - Offset=1)\\par",
                  "\\cf5 00401016 \\cf4\\b  mov\\b0\\cf7      eax, [eax]      \\cf6 ; <-- EXCEPTION\\par",
                  "\\cf5 0040101C \\cf4\\b  ret\\par\\b0",
              }));
    EXPECT_EQ(Body(AssemblerRichText("0000000000401016  push    rbp\r\n", {}, 16)),
              std::vector<std::string>{"\\cf5 0000000000401016 \\cf4\\b  push\\b0\\cf7     rbp\\par"});
}

TEST(QzrichText, CpuLinesOfBothAddressWidths)
{
    const std::string text32 =
        "Registers:\r\n"
        "-----------------------------\r\n"
        "EAX: 0012F5A0   EDI: 00000001\r\n"
        "EBX: 7FFD8000   ESI: 00401000\r\n"
        "ECX: DEADBEEF   ESP: 0012FF00\r\n"
        "EDX: 00000000   EIP: 00401234\r\n"
        "\r\n"
        "Stack:" +
        std::string(15, ' ') + "Memory Dump:\r\n" +
        "------------------   ---------------------------------------------------------------------------\r\n"
        "0012FF00: 00001000   00401234: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  "
        "................\r\n";
    // The last argument is the tab position and is written as it is: 21 * 7 * 15 = 2205 gives
    // \tx2205. The factor 21 is the stack column of 18 characters and the gap of 3.
    const std::vector<std::string> body = Body(CpuRichText(text32, {}, 8, 21 * 7 * 15));
    ASSERT_EQ(body.size(), 10u);
    EXPECT_EQ(body[0], "\\cf3\\b Registers:\\par\\cf2\\b0");
    EXPECT_EQ(body[1], "\\cf3 -----------------------------\\par\\cf2");
    // The blank right after a control word belongs to it and is not shown. Four blanks after \cf2
    // therefore leave the three of the column gap.
    EXPECT_EQ(body[2], "EAX: \\cf4 0012F5A0\\cf2    EDI: \\cf4 00000001\\cf2 \\par");
    EXPECT_EQ(body[6], "\\par");
    // The blanks between the two headings become one \tab, so the memory column starts at the tab
    // stop and does not depend on the width of a blank.
    EXPECT_EQ(body[7], "\\pard\\tx2205\\cf3\\b Stack:\\tab Memory Dump:\\par\\cf2\\b0");
    EXPECT_EQ(body[8], "\\cf3 ------------------\\tab " + std::string(75, '-') + "\\par\\cf2");
    EXPECT_EQ(body[9],
              "0012FF00: \\cf4 00001000\\cf2 \\tab 00401234: \\cf4 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D "
              "0E 0F\\cf5   ................\\par\\cf2 ");

    const std::string text64 =
        "Registers:\r\n-\r\n"
        "RAX: 000000000012F5A0   RDI: 0000000000000001\r\n"
        "RBX: 0\r\nRCX: 0\r\nRDX: 0\r\n\r\n"
        "Stack:" +
        std::string(31, ' ') + "Memory Dump:\r\n" + std::string(34, '-') + "   " + std::string(83, '-') +
        "\r\n" +
        "000000000012FF00: 0000000000001000   0000000000401234: 00 01 02 03 04 05 06 07 08 09 "
        "0A 0B 0C 0D 0E 0F  ................\r\n";
    const std::vector<std::string> wide = Body(CpuRichText(text64, {}, 16, 100));
    // The tab position is a plain 100 here, which shows that it is taken from the argument and not
    // worked out from the address width.
    ASSERT_EQ(wide.size(), 10u);
    EXPECT_EQ(wide[2], "RAX: \\cf4 000000000012F5A0\\cf2    RDI: \\cf4 0000000000000001\\cf2 \\par");
    EXPECT_EQ(wide[7], "\\pard\\tx100\\cf3\\b Stack:\\tab Memory Dump:\\par\\cf2\\b0");
    EXPECT_EQ(wide[8], "\\cf3 " + std::string(34, '-') + "\\tab " + std::string(83, '-') + "\\par\\cf2");
    EXPECT_EQ(
        wide[9],
        "000000000012FF00: \\cf4 0000000000001000\\cf2 \\tab 0000000000401234: \\cf4 00 01 02 03 04 05 06 "
        "07 08 09 0A 0B 0C 0D 0E 0F\\cf5   ................\\par\\cf2 ");
}

namespace {

// The module handle picks the file name, with 0x400000 as the program itself. The procedure line
// is set to 3 only with a line number, so an entry without a line has neither.
TQuenzelDebugInfo Entry(std::uint32_t thread, bool running, bool exception, std::uint64_t module,
                        TQuenzelDebugDetail detail, std::uint64_t address, std::int32_t line = 0)
{
    TQuenzelDebugInfo e;
    e.threadId = thread;
    e.runningThread = running;
    e.exceptionAddress = exception;
    e.moduleHandle = module;
    e.moduleName = module == 0x400000 ? "C:\\app\\Monitor.exe" : "C:\\app\\SonveloXControl1.dll";
    e.detail = detail;
    e.address = address;
    e.unitName = "Unit";
    e.className = "TClass";
    e.procedureName = "Proc";
    e.line = line;
    e.procedureLine = line ? 3 : 0;
    return e;
}

} // namespace

TEST(QzdetailPages, CallStackRowsHeadingsBlankRowsAndSkippedMainModuleEntries)
{
    // A group ends where the thread or its running flag changes. Entry 4 has thread 10 again but
    // is not running, so it gets a heading of its own without a blank row. Thread 11 comes after a
    // blank row. The main module entry with ddUnitAndProcedure is dropped, the one with ddModule
    // stays.
    const TQuenzelStackList stack = {
        Entry(10, true, true, 0x10000000, ddSourceCode, 0x10001000, 120),
        Entry(10, true, false, 0x400000, ddUnitAndProcedure, 0x401000), // main module: left out
        Entry(10, true, false, 0x400000, ddModule, 0x401100),
        Entry(10, false, false, 0x10000000, ddProcedure, 0x10002000), // the calling thread
        Entry(11, true, false, 0x10000000, ddSourceCode, 0x10003000, 7),
        Entry(11, true, false, 0x10000000, ddNone, 0x10004000), // not shown
    };
    const auto heading = [](const TQuenzelDebugInfo& e) { return "T" + std::to_string(e.threadId); };
    const auto type = [](std::uint64_t h) { return h == 0x400000 ? mtMainModule : mtOSLibrary; };
    // 0x1E has bits 1 to 4 set and bit 0 clear.
    const TQuenzelDebugDetails shown(0x1E); // all but ddNone
    const std::vector<TQzPageRow> rows = CallStackPageRows(stack, shown, heading, type, QzArch::i686);
    // The eight rows that remain of the six entries: three headings, one blank row and four
    // addresses. The user value tells the groups apart: 3 for the thread with the exception, 0 for
    // the calling thread, 1 for another running one.
    struct Expected {
        bool heading;
        int userValue;
        std::string text; // heading text or address
        int image;
    } expected[] = {
        {true, 3, "T10", -1}, {false, 0, "10001000", riSource},  {false, 0, "00401100", riProgram},
        {true, 0, "T10", -1}, {false, 0, "10002000", riLibrary}, {false, 0, "", -1},
        {true, 1, "T11", -1}, {false, 0, "10003000", riSource},
    };
    // Has to stop the test on a difference, since the loop uses the same index for both lists.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Expected& x = expected[i];
        EXPECT_EQ(rows[i].heading, x.heading) << i;
        EXPECT_EQ(rows[i].userValue, x.userValue) << i;
        EXPECT_EQ(x.heading ? rows[i].headingText : rows[i].texts[0], x.text) << i;
        EXPECT_EQ(rows[i].image, x.image) << i;
    }
    // The last column has the form line[procedure line], the same that ParseLinkLine splits again
    // for the source-line record.
    EXPECT_EQ(rows[1].texts, (std::vector<std::string>{"10001000", "SonveloXControl1.dll", "Unit", "TClass",
                                                       "Proc", "120[3]"}));
    EXPECT_EQ(rows[4].texts[5], "");
    const auto wide = CallStackPageRows(stack, shown, heading, type, QzArch::x86_64);
    EXPECT_EQ(wide[1].texts[0], "0000000010001000") << "16 digits in the 64-bit build";
}

TEST(QzdetailPages, ModuleAndProcessRows)
{
    const std::vector<TQzModuleRow> modules = {
        {0x10000000, "C:\\app\\Pack.BPL", "pack", "5.1.2600.0", 2048, 45000.5},
        {0x400000, "C:\\app\\Monitor.exe", "", "", 0, 0},
        {0x7C800000, "\\??\\C:\\windows\\system32\\kernel32.dll", "", "", 1536, 0},
    };
    // The picture follows the file's extension, whatever its case: .BPL gives the package, .exe
    // the program. The date counts days, and its fraction .5 is noon.
    const auto rows = ModulePageRows(modules, QzArch::i686);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"10000000", "Pack.BPL", "pack", "5.1.x", "2 Kb",
                                                       "2023-03-15 12:00:00", "C:\\app"}));
    EXPECT_EQ((std::vector<int>{rows[0].image, rows[1].image, rows[2].image}),
              (std::vector<int>{riPackage, riProgram, riLibrary}));
    EXPECT_EQ(rows[2].texts[6], "C:\\windows\\system32");

    const auto processes =
        ProcessPageRows({{412, "C:\\app\\Monitor.exe", "Monitor", "1.0.0.0", 4096, 0x20, 0}});
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes[0].texts[0], "412");
    EXPECT_EQ(processes[0].texts[4], "4 Kb");
    EXPECT_EQ(processes[0].texts[6], "??");
    EXPECT_EQ(processes[0].texts[7], "C:\\app");
    EXPECT_EQ(processes[0].image, riProgram);
}

TEST(QzdetailPages, TabsColumnsAndKeys)
{
    // The same tab number can mean different pages: tab 2 is the assembler page with the flag off
    // and the modules page with it on. Code that stores a page must keep the page, not the tab.
    EXPECT_EQ(PageOfTab(2, false), dpAssembler);
    EXPECT_EQ(PageOfTab(3, false), dpCpu);
    EXPECT_EQ(PageOfTab(2, true), dpModules);
    // A remembered page that is not available falls back to dpGeneral, and so does a number that
    // is no page at all, such as 9. dpCpu stays, as its own flag is off.
    EXPECT_EQ(FirstPage(dpAssembler, true, false), dpGeneral);
    EXPECT_EQ(FirstPage(dpModules, false, true), dpGeneral);
    EXPECT_EQ(FirstPage(dpCpu, false, true), dpCpu);
    EXPECT_EQ(FirstPage(9, true, true), dpGeneral);

    std::string keys;
    int widths = 0;
    for (const TQzPageColumn& c : PageColumns(dpModules)) {
        keys += std::string(c.key) + " ";
        widths += c.width;
    }
    // The keys belong to the columns, not to their places: ColMod6 is shown before ColMod5.
    // Numbering them by position would give the last two each other's stored widths.
    EXPECT_EQ(keys, "ColMod0 ColMod1 ColMod2 ColMod3 ColMod4 ColMod6 ColMod5 ");
    EXPECT_EQ(PageColumns(dpModules)[6].width, 712);
    EXPECT_EQ(PageColumns(dpCallStack)[5].right, true);
    // Made a string so that the text is compared and not the address of the characters.
    EXPECT_EQ(PageColumns(dpProcesses)[7].key, std::string("ColPro7"));
    EXPECT_TRUE(PageColumns(dpGeneral).empty());
}

TEST(QzdetailPages, GeometryDefaultsRemembersAndCentresOutsideTheWorkArea)
{
    // The default window is 745 by 468. Left is (1024 - 745) / 2 = 139, and top is (738 - 468 -
    // 34) / 2 = 118 with the bottom area. A remembered place outside the work area is centred
    // without it: (738 - 468) / 2 = 135. At left 500 the window would end at 1245, beyond 1024. A
    // window state of 3 is kept, while 2 comes back as 1.
    const TQzWorkArea area{0, 0, 1024, 738};
    struct Case {
        std::map<std::string, int> ini;
        TQzGeometry expected;
    } cases[] = {
        {{}, {139, 118, 745, 468, 1}}, // the bottom area of 34 counted in the centring
        {{{"Left", 10}, {"Top", 20}, {"Width", 600}, {"Height", 400}, {"WindowsState", 3}},
         {10, 20, 600, 400, 3}},
        {{{"Left", 500}, {"Top", 20}}, {139, 135, 745, 468, 1}}, // off the right edge
        {{{"Left", 10}, {"Top", -5}}, {139, 135, 745, 468, 1}},  // above it
        {{{"WindowsState", 2}}, {139, 118, 745, 468, 1}},
    };
    for (const Case& c : cases) {
        // A missing key gives back the caller's default, so the defaults under test are those of
        // ExpandedGeometry and not of this reader.
        const auto read = [&](const char* key, int defaultValue) {
            const auto it = c.ini.find(key);
            return it == c.ini.end() ? defaultValue : it->second;
        };
        EXPECT_EQ(ExpandedGeometry(read, area, 34), c.expected) << c.ini.size();
    }
    // 34 is the height the geometry cases above use. With only the third flag set the area shrinks
    // to 20, and with none it disappears.
    EXPECT_EQ(BottomHeight(true, true, false, false), 34);
    EXPECT_EQ(BottomHeight(false, false, true, true), 34);
    EXPECT_EQ(BottomHeight(false, false, true, false), 20);
    EXPECT_EQ(BottomHeight(false, false, false, false), 0);
}

TEST(QzdetailPages, CollapsedMessageWrapsAVeryLongLine)
{
    // Frame 3: the wrap width is 640 - 64 = 576.
    const TQzCollapsedText one = CollapsedText({300, 0}, 13, 3);
    EXPECT_EQ(one.width, 316);
    EXPECT_EQ(one.height, 26);
    const TQzCollapsedText wrapped = CollapsedText({1500, 200}, 13, 3);
    EXPECT_EQ(wrapped.width, 576);
    // 940 is 1500 + 16 - 576, the part that does not fit on the first line. The division is a
    // whole number, 1, so the height is 2 * 13 + 13 + 13 = 52.
    EXPECT_EQ(wrapped.height, (940 / 576 + 1) * 13 + 13 + 13);
}
