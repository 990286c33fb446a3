// The memo on a shown form: rows and the visible-row table after painting,
// the selection highlight drawn into a 32-bit DIB, keys by sent messages,
// auto-scroll ticks delivered here, lines and the edit messages.

#include "graphics/DibSurface.h"
#include "windowing/Form.h"
#include "graphics/GraphicsObjects.h"
#include "graphics/ScreenColors.h"
#include "streams/Stream.h"
#include "win/controls/ThemeRecording.h"
#include "app/ControlSetStartup.h"
#include "app/TimerPool.h"
#include "app/TimerService.h"
#include "edit/Xktmemo.h"
#include "scrollbar/Xktsbar.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Replaces just the style library and leaves the other seams at their defaults. With no visual
// styles in play, the tests can compare pixels with plain system colours such as clBtnHighlight.
TXKTStartupSeams ClassicSeams()
{
    TXKTStartupSeams seams;
    seams.styleLibrary = std::make_unique<NoStyleLibrary>();
    return seams;
}

FormParams MemoFormParams()
{
    FormParams params;
    params.className = L"TMemoTestForm";
    params.caption = "Memo";
    params.width = 400;
    params.height = 400;
    return params;
}

// Members are built in the order written and destroyed in reverse. The control set therefore
// outlives the form, and the pool, idents and timers exist before SetUp hands the timers to the
// memo. Keep this order when adding members. Each test gets a fresh fixture, so text, scrolling
// and undo steps don't carry over.
class Memo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form is shown without being activated, so the memo can't count on having the focus.
        ShowWindow(form.Handle(), SW_SHOWNOACTIVATE);
        memo.SetTimerService(&timers);
        memo.SetBoolean(0, false); // HideSelection off: the selection shows unfocused
        // A first paint lays the rows out, so a test may read the visible-row table straight away.
        Paint();
    }
    // Detaches the timers while they still exist, before the members are destroyed.
    void TearDown() override { memo.SetTimerService(nullptr); }

    // Paints the memo's client area into `surface` (the layout follows).
    void Paint(DibSurface* surface = nullptr)
    {
        // Starts black, so a pixel the memo leaves unpainted can't pass for its white background.
        // Tests that only need the layout pass no surface and drop this one.
        DibSurface own(400, 400, clBlack);
        memo.PaintTo((surface ? surface : &own)->Dc());
    }
    // SendMessageW returns only after the memo has handled the key. It also bypasses the message
    // loop, so no WM_CHAR is generated: what a test sees comes from the key messages alone.
    void Key(WORD key)
    {
        SendMessageW(memo.Handle(), WM_KEYDOWN, key, 0);
        SendMessageW(memo.Handle(), WM_KEYUP, key, 0);
    }
    std::int32_t RowHeight() { return memo.RowHeight({}); }
    // Rows of text that fill the memo.
    static std::string Numbered(int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += (i ? "\r\n" : "") + std::to_string(i);
        return text;
    }

    TXKTControlSet set{ClassicSeams()};
    // One pool tick fires the 200 ms auto-scroll timer once.
    TXKTTimerPool pool{nullptr, 200};
    TXKTTimerIdents idents{pool};
    XKTPoolTimers timers{idents};
    TForm form{nullptr, "MemoForm", MemoFormParams()};
    // A reference to the control placed on `form`, so it must be declared after the form.
    TXKTMemo& memo{AddControl<TXKTMemo>(form, "Memo1", 10, 10)};
};

TEST_F(Memo, AnEmptyTextShowsOneEmptyRowRuledWhenLined)
{
    EXPECT_EQ(memo.Width(), 185);
    EXPECT_EQ(memo.Height(), 89);
    ASSERT_GT(memo.CharHeight(), 2);
    EXPECT_EQ(memo.VisibleRows().Count(), 2);
    // Entries are one-based character positions of row starts, with one extra entry for where the
    // next row would start. The empty row starts at 1, and counting two characters for a line
    // break puts the next start at 3.
    EXPECT_EQ(memo.VisibleRows().Entry(0), 1);
    EXPECT_EQ(memo.VisibleRows().Entry(1), 3);
    EXPECT_EQ(memo.GetRowCount(), 1);

    memo.LineStyle().SetColor(clRed);
    memo.SetLined(true);
    DibSurface surface(400, 400, clBlack);
    Paint(&surface);
    const RECT text = memo.TextRect();
    // The rule lies at the foot of the row. With a line width of 1 the halving gives 0, so y is
    // the last pixel line of the first row, and y + 2 is already in the unruled space below.
    const int y = text.top + RowHeight() - memo.LineStyle().Width() / 2 - 1;
    EXPECT_EQ(surface.Pixel(text.left + 5, y), ColorToRGB(clRed));
    EXPECT_EQ(surface.Pixel(text.left + 5, y + 2), ColorToRGB(clWhite));
}

TEST_F(Memo, BareLineFeedsBecomePairsWithTheSameRows)
{
    memo.SetText("one\ntwo\nthree");
    EXPECT_EQ(memo.Text(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(memo.GetRowCount(), 3);
    // The closing break opens a fourth, empty row.
    memo.SetText("one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(memo.GetRowCount(), 4);

    // A paragraph wider than the memo wraps; right-aligned even without WordWrap.
    const std::string wide = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
    memo.SetText(wide);
    const std::int32_t wrapped = memo.GetRowCount();
    EXPECT_GT(wrapped, 1);
    memo.SetWordWrap(false);
    EXPECT_EQ(memo.GetRowCount(), 1);
    // A paragraph ending in a break sets how far the text reaches right.
    memo.SetText(wide + "\r\nend");
    EXPECT_EQ(memo.GetRowCount(), 2);
    EXPECT_GT(memo.HorzExtent(), 0);
    // Right alignment brings the wrapping back although WordWrap is still off: the wide paragraph
    // takes its former number of rows and "end" adds one.
    memo.SetAlignment(TAlignment::taRightJustify);
    EXPECT_EQ(memo.GetRowCount(), wrapped + 1);
}

TEST_F(Memo, ASelectionOverSeveralRowsIsHighlightedOnEachAndAnEmptyRowGetsAMark)
{
    memo.HighlightBack = clBlue;
    memo.SetText("abc\r\n\r\ndef");
    memo.SelectAll();
    DibSurface surface(400, 400, clBlack);
    Paint(&surface);
    const RECT text = memo.TextRect();
    const COLORREF blue = ColorToRGB(clBlue);
    for (int row = 0; row < 3; ++row) {
        // Samples the middle line of the row, where glyph pixels may cover part of the highlight.
        // Rows with text are therefore only checked for more than the 3 pixels that mark an empty
        // row.
        const int y = text.top + row * RowHeight() + RowHeight() / 2;
        int count = 0;
        for (int x = text.left; x < text.right; ++x)
            count += surface.Pixel(x, y) == blue;
        if (row == 1)
            EXPECT_EQ(count, 3) << "empty row";
        else
            EXPECT_GT(count, 3) << row;
    }
    // Nothing selected: no highlight.
    memo.SetSelLength(0);
    DibSurface plain(400, 400, clBlack);
    Paint(&plain);
    const int y = text.top + RowHeight() / 2;
    for (int x = text.left; x < text.right; ++x)
        ASSERT_NE(plain.Pixel(x, y), blue) << x;
}

TEST_F(Memo, UpInTheFirstRowAndDownOnTheLastCharacterDoNothing)
{
    memo.SetText("ab\r\ncd");
    Paint();
    // Positions are one-based and count both break characters: a is 1, b is 2, the break is 3 and
    // 4, c is 5 and d is 6. Down from b keeps the column and lands on d.
    memo.SetCursorPos(2);
    Key(VK_UP);
    EXPECT_EQ(memo.CursorPos(), 2);
    EXPECT_EQ(memo.SelLength(), 0);
    Key(VK_DOWN);
    EXPECT_EQ(memo.CursorPos(), 6);
    memo.SetCursorPos(6); // on the last character
    Key(VK_DOWN);
    EXPECT_EQ(memo.CursorPos(), 6);
    Key(VK_UP);
    EXPECT_EQ(memo.CursorPos(), 2);
}

TEST_F(Memo, DraggingBelowTheTextScrollsOneRowPerTick)
{
    // Forty rows are far more than the memo shows, so the text can't run out during the three
    // ticks.
    memo.SetText(Numbered(40));
    Paint();
    ASSERT_EQ(memo.TopRow(), 1);
    const RECT text = memo.TextRect();
    SendMessageW(memo.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.left + 2, text.top + 2));
    SendMessageW(memo.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(text.left + 2, text.bottom + 20));
    // The move itself may already scroll, so the ticks are counted from the row reached after it.
    const std::int32_t afterMove = memo.TopRow();
    for (int tick = 1; tick <= 3; ++tick) {
        // The tick is delivered directly, so the test neither waits nor depends on the clock.
        pool.Tick();
        EXPECT_EQ(memo.TopRow(), afterMove + tick) << tick;
    }
    SendMessageW(memo.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(text.left + 2, text.bottom + 20));
    EXPECT_GT(memo.SelLength(), 0);
}

TEST_F(Memo, LinesOfAWrappedMemo)
{
    memo.SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa\r\nsecond");
    ASSERT_GT(memo.GetRowCount(), 2);
    // Adds a paragraph at the end of the text, however many rows the wrapped first paragraph
    // occupies.
    memo.Lines().Add("third");
    EXPECT_EQ(memo.Text(), "alpha beta gamma delta epsilon zeta eta theta iota kappa\r\nsecond\r\nthird");

    memo.SetText("a\r\nbb\r\nccc\r\ndddd");
    // Line numbers are zero-based, so 3 and 1 name "dddd" and "bb". The result must not depend on
    // the order of the two arguments.
    memo.ExchangeLines(3, 1);
    const std::string once = memo.Text();
    memo.SetText("a\r\nbb\r\nccc\r\ndddd");
    memo.ExchangeLines(1, 3);
    EXPECT_EQ(memo.Text(), once);
    EXPECT_EQ(once, "a\r\ndddd\r\nccc\r\nbb");
    // Through the engine: one undo puts the second replacement back.
    memo.Undo();
    EXPECT_EQ(memo.Text(), "a\r\ndddd\r\nccc\r\ndddd");

    memo.Lines().Delete(3);
    EXPECT_EQ(memo.Lines().GetLine(2), "ccc");
}

TEST_F(Memo, StreamsWriteTheTextAsItIs)
{
    TMemoryStream empty;
    memo.Lines().SaveToStream(empty);
    EXPECT_EQ(empty.Size(), 0);

    memo.SetText("x\r\ny");
    TMemoryStream stream;
    memo.Lines().SaveToStream(stream);
    // One byte for each of x, CR, LF and y: no length prefix and no added final break.
    EXPECT_EQ(stream.Size(), 4);
    // Loading starts at the stream's current position, so skipping the x leaves the break and y.
    // That load reads to the end, and the next one then yields an empty text.
    stream.SetPosition(1);
    memo.Lines().LoadFromStream(stream);
    EXPECT_EQ(memo.Text(), "\r\ny");
    memo.Lines().LoadFromStream(stream); // at its end
    EXPECT_EQ(memo.Text(), "");
}

TEST_F(Memo, LineScrollMessagesScrollDownAndUp)
{
    memo.SetText(Numbered(40));
    Paint();
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_LINESCROLL, 0, 5), 1);
    EXPECT_EQ(memo.TopRow(), 6);
    // CalcRowStart takes a zero-based row and returns a zero-based offset, while TopRow and the
    // table count from 1. Row 6 is therefore asked for as 5, and its offset is raised by 1.
    EXPECT_EQ(memo.VisibleRows().Entry(0), memo.CalcRowStart(5) + 1);
    SendMessageW(memo.Handle(), EM_LINESCROLL, 0, -2);
    EXPECT_EQ(memo.TopRow(), 4);
    // The answer is the same one-based number as TopRow.
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 4);
    SendMessageW(memo.Handle(), EM_SCROLL, SB_LINEUP, 0);
    EXPECT_EQ(memo.TopRow(), 3);
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0), 40);
}

TEST_F(Memo, GetLineWritesNoMoreThanTheBufferDeclares)
{
    memo.SetText("abcdefghij\r\nxy");
    Paint();
    char buffer[16];
    // The filler shows which bytes the memo wrote.
    std::memset(buffer, '#', sizeof buffer);
    const WORD size = 5;
    // EM_GETLINE reads the buffer's capacity from its first WORD, and the text then overwrites it.
    // The caller must set it again before each call, as is done below with 15.
    std::memcpy(buffer, &size, sizeof size);
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINE, 0, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    // The copied text gets no terminating null, so the byte after the five characters is
    // untouched. Callers must use the returned length.
    EXPECT_EQ(buffer[5], '#');

    std::memset(buffer, '#', sizeof buffer);
    const WORD room = 15;
    std::memcpy(buffer, &room, sizeof room);
    // EM_GETLINE takes a zero-based row, so the last of two rows is 1.
    const int row = static_cast<int>(SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0)) - 1;
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINE, row, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(std::string(buffer, 3), "xy#");
}

TEST_F(Memo, AMemoTwoHundredRowsTallDrawsEveryRow)
{
    memo.SetText(Numbered(300));
    // The extra 8 pixels leave room for the frame, so that at least 200 whole rows fit in the text
    // rectangle.
    const int height = 200 * RowHeight() + 8;
    memo.SetBounds(10, 10, 185, height);
    DibSurface surface(185, height, clBlack);
    // Painted directly, because the fixture's own surface is only 400 pixels high.
    memo.PaintTo(surface.Dc());
    const RECT text = memo.TextRect();
    const std::int32_t slots = (text.bottom - text.top) / RowHeight();
    ASSERT_GE(slots, 200);
    EXPECT_EQ(memo.VisibleRows().Count(), slots + 1);
    // The closing entry is the start of the first row below the whole ones: `slots` as a
    // zero-based row, converted to a one-based position.
    EXPECT_EQ(memo.VisibleRows().EndEntry(), memo.CalcRowStart(slots) + 1);
    // The last row's number is drawn in the font colour.
    const int top = text.top + (slots - 1) * RowHeight();
    int ink = 0;
    for (int y = top; y < top + RowHeight(); ++y)
        for (int x = text.left; x < text.left + 30; ++x)
            ink += surface.Pixel(x, y) == ColorToRGB(memo.Font().Color());
    EXPECT_GT(ink, 0);
}

TEST_F(Memo, AutoBarsFollowTheViewAndTheWrapping)
{
    memo.SetText(Numbered(40));
    memo.SetScrollBars(TXKTScrollKind::skAuto);
    Paint();
    ASSERT_NE(memo.VertBar(), nullptr);
    ASSERT_NE(memo.HorzBar(), nullptr);
    // Automatic bars exist from the start but stay hidden until they are needed, so the pointers
    // are valid while nothing shows.
    EXPECT_FALSE(memo.VertBar()->Visible());
    EXPECT_FALSE(memo.HorzBar()->Visible());
    const LONG right = memo.TextRect().right;

    // The bar's step towards the end scrolls one row and shows the bar.
    memo.VertBar()->DoInc();
    EXPECT_EQ(memo.TopRow(), 2);
    EXPECT_TRUE(memo.VertBar()->Visible());
    EXPECT_LT(memo.TextRect().right, right);
    // Forty rows allow 39 steps from the first row to the last.
    EXPECT_EQ(memo.VertBar()->Max(), 39);

    // Sideways steps move nothing while the text wraps.
    memo.HorzBar()->SetMax(50);
    memo.HorzBar()->DoInc();
    EXPECT_EQ(memo.HorzOffset(), 0);

    memo.SetText(std::string(80, 'w') + "\r\nx");
    memo.SetWordWrap(false);
    EXPECT_TRUE(memo.HorzBar()->Visible());
    EXPECT_TRUE(memo.HorzBar()->Enabled());
    ASSERT_GT(memo.HorzBar()->Max(), 0);
    memo.HorzBar()->DoInc();
    EXPECT_EQ(memo.HorzOffset(), memo.HorzBar()->Position());
    EXPECT_GT(memo.HorzOffset(), 0);

    // Changing the kind takes away the bars it doesn't include, so fetch a bar again after this
    // call instead of keeping an earlier pointer.
    memo.SetScrollBars(TXKTScrollKind::skVertical);
    EXPECT_EQ(memo.HorzBar(), nullptr);
    memo.SetScrollBars(TXKTScrollKind::skNone);
    EXPECT_EQ(memo.VertBar(), nullptr);
}

TEST_F(Memo, ItsBarsShowARaisedThumbWithAGrip)
{
    memo.SetText(Numbered(40));
    memo.SetScrollBars(TXKTScrollKind::skVertical);
    Paint();
    ASSERT_NE(memo.VertBar(), nullptr);
    memo.VertBar()->DoInc();
    ASSERT_TRUE(memo.VertBar()->Visible());
    TXKTScrollBarThumb& thumb = memo.VertBar()->Thumb();
    const int w = thumb.Width(), h = thumb.Height();
    // The scan below skips the first and last pixel lines and needs room for five grey lines with
    // face between them. At a height of 12 it reads 10 pixels: 5 grey and 5 face.
    ASSERT_GE(h, 12);
    DibSurface surface(w, h, clBlack);
    thumb.PaintTo(surface.Dc());
    EXPECT_EQ(surface.Pixel(w / 2, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(surface.Pixel(0, h / 2), ColorToRGB(clBtnHighlight));
    // Five grey lines across the middle, on the thumb's face.
    int grey = 0, face = 0;
    for (int y = 1; y < h - 1; ++y) {
        grey += surface.Pixel(w / 2, y) == RGB(0x80, 0x80, 0x80);
        face += surface.Pixel(w / 2, y) == ColorToRGB(clBtnFace);
    }
    EXPECT_EQ(grey, 5);
    EXPECT_EQ(face, h - 2 - 5);
}

TEST_F(Memo, TheMarginTakesItsWidthAndDrawsItsSeparator)
{
    const RECT before = memo.TextRect();
    memo.Margin().SetWidth(20);
    EXPECT_EQ(memo.TextRect().left, before.left + 20);
    DibSurface surface(400, 400, clBlack);
    Paint(&surface);
    // maLeft: white at the margin's right - 2, grey at right - 1.
    const RECT paint = memo.PaintRect();
    // With the margin 20 wide this is paint.left + 18, so the white line is at paint.left + 16 and
    // the grey one at paint.left + 17.
    const int right = paint.left + 20 - 2;
    EXPECT_EQ(surface.Pixel(right - 2, 20), ColorToRGB(clWhite));
    EXPECT_EQ(surface.Pixel(right - 1, 20), RGB(128, 128, 128));

    // Each drawn row is offered to the margin painter.
    std::string seen;
    memo.OnMarginRowPaint = [&](TObject&, TCanvas&, RECT rect, std::int32_t firstChar, std::int32_t length) {
        seen +=
            std::to_string(firstChar) + ":" + std::to_string(length) + "@" + std::to_string(rect.left) + " ";
    };
    memo.SetText("ab\r\n\r\nxyz");
    // Setting the text may already have painted; only the rows of the next full paint should be
    // recorded.
    seen.clear();
    Paint();
    const std::string left = std::to_string(paint.left - 2 + 2);
    // Starts are one-based and lengths leave out the break: "ab" is at 1, its break fills 3 and 4,
    // the empty row is at 5 with length 0, and "xyz" follows at 7.
    EXPECT_EQ(seen, "1:2@" + left + " 5:0@" + left + " 7:3@" + left + " ");

    // On the other side the margin takes its 20 pixels from the right, and the text's left edge
    // returns to where it was.
    memo.Margin().SetAlignment(TXKTMarginAlignment::maRight);
    EXPECT_EQ(memo.TextRect().left, before.left);
    EXPECT_EQ(memo.TextRect().right, before.right - 20);
}

TEST_F(Memo, TheMarginIsFilledByItsFillOrTheBackground)
{
    memo.SetColor(clWhite);
    memo.Margin().SetWidth(20);
    const RECT paint = memo.PaintRect();
    // Inside the margin, left of its separator.
    const int x = paint.left + 6, y = paint.top + 10;
    DibSurface plain(400, 400, clBlack);
    Paint(&plain);
    EXPECT_EQ(plain.Pixel(x, y), RGB(255, 255, 255)) << "the background";

    // The brush colour counts only once the fill style selects the brush, so both are set.
    memo.Margin().FillObject().SetFillStyle(TXKTFillStyle::sfBrush);
    memo.Margin().FillObject().Brush().SetColor(clRed);
    DibSurface filled(400, 400, clBlack);
    Paint(&filled);
    EXPECT_EQ(filled.Pixel(x, y), RGB(255, 0, 0));
    // This is paint.left + 16, the separator's white line, which must be drawn after the fill or
    // the red would cover it.
    EXPECT_EQ(filled.Pixel(paint.left + 20 - 4, paint.bottom - 3), RGB(255, 255, 255))
        << "the separator stays";
    // The text area keeps the memo's colour.
    EXPECT_EQ(filled.Pixel(paint.left + 40, paint.bottom - 3), RGB(255, 255, 255));
}

TEST_F(Memo, SoftLineBreaksAreOnlyAFlag)
{
    memo.SetWordWrap(true);
    const std::string text = Numbered(3) + " " + std::string(120, 'w');
    memo.SetText(text);
    Paint();
    const LRESULT lines = SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0);
    ASSERT_GT(lines, 3) << "the long line wraps";
    // The message returns the flag it was given. Text and row count stay the same, so no soft
    // breaks are ever inserted into the text.
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_FMTLINES, TRUE, 0), TRUE);
    EXPECT_EQ(memo.Text(), text);
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_GETLINECOUNT, 0, 0), lines);
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_FMTLINES, FALSE, 0), FALSE);
    EXPECT_EQ(memo.Text(), text);
}

TEST_F(Memo, CursorPositionsMouseAndCaretRows)
{
    memo.SetText("ab\r\ncdef\r\ngh");
    Paint();
    const RECT text = memo.TextRect();
    // Far right of the second row: on its line break, where typing goes before the CR.
    SendMessageW(memo.Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(text.right - 5, text.top + RowHeight() + 2));
    SendMessageW(memo.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(text.right - 5, text.top + RowHeight() + 2));
    // The second row starts at 5, its letters end at 8 and its break fills 9 and 10. The click
    // lands on 10, which is column 10 - 5 + 1 = 6.
    EXPECT_EQ(memo.CursorPos(), 10);
    EXPECT_EQ(memo.RowNr(), 2);
    EXPECT_EQ(memo.GetColumn(), 6);
    SendMessageW(memo.Handle(), WM_CHAR, 'X', 0);
    EXPECT_EQ(memo.Text(), "ab\r\ncdefX\r\ngh");
    // Removes the X again, since the positions checked below belong to the original text.
    memo.Undo();
    // Left of the first row: its start.
    SendMessageW(memo.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.left, text.top + 2));
    SendMessageW(memo.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(text.left, text.top + 2));
    EXPECT_EQ(memo.CursorPos(), 1);

    POINT at{-1, -1};
    // The edit messages count characters from 0, so 11 is the h of "gh". It stands in the third
    // row, one g from the left edge.
    const LRESULT packed = SendMessageW(memo.Handle(), EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), 11);
    EXPECT_EQ(at.y, text.top + RowHeight() * 2);
    EXPECT_EQ(at.x, text.left + memo.RowWidth("g"));
    EXPECT_EQ(static_cast<int>(HIWORD(packed)), at.y);
    // The text has 12 characters, so index 99 is past its end and the answer is 0.
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_POSFROMCHAR, 0, 99), 0);
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_LINEFROMCHAR, 6, 0), 1);
    EXPECT_EQ(SendMessageW(memo.Handle(), EM_LINEINDEX, 2, 0), 10);
}

TEST_F(Memo, KeysAndWheelScrollAndKeepTheCursorInTheText)
{
    memo.SetText(Numbered(12));
    Paint();
    memo.SetCursorPos(1);
    for (int i = 0; i < 6; ++i)
        Key(VK_NEXT);
    // Six pages are more than twelve rows offer; the cursor may stop just after the last character
    // but no further.
    EXPECT_LE(memo.CursorPos(), memo.GetLength() + 1);
    EXPECT_GT(memo.TopRow(), 1);
    EXPECT_GE(memo.CursorPos(), memo.FirstVisible());

    // Moving the cursor by code also scrolls it into view, which brings the first row back.
    memo.SetCursorPos(1);
    EXPECT_EQ(memo.TopRow(), 1);
    // The wheel distance is a signed value in the high word, hence the cast. One notch towards the
    // user scrolls one row.
    SendMessageW(memo.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(memo.TopRow(), 2);
    SendMessageW(memo.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(memo.TopRow(), 1);

    // Enter breaks the line; Backspace after the break takes both characters.
    memo.SetText("abcd");
    memo.SetCursorPos(3);
    Key(VK_RETURN);
    EXPECT_EQ(memo.Text(), "ab\r\ncd");
    EXPECT_EQ(memo.GetRowCount(), 2);
    // Enter left the cursor at 5, just after the break. Backspace removes CR and LF together and
    // returns it to 3, which is why the later Tab lands between b and c.
    Key(VK_BACK);
    EXPECT_EQ(memo.Text(), "abcd");
    EXPECT_EQ(memo.GetRowCount(), 1);

    // Tabs are the memo's only with WantTabs.
    EXPECT_EQ(SendMessageW(memo.Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
    Key(VK_TAB);
    EXPECT_EQ(memo.Text(), "abcd");
    memo.SetWantTabs(true);
    EXPECT_NE(SendMessageW(memo.Handle(), WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
    Key(VK_TAB);
    EXPECT_EQ(memo.Text(), "ab\tcd");
}

TEST_F(Memo, ALongLineWithoutWrappingScrollsSidewaysToTheCaret)
{
    memo.SetWordWrap(false);
    memo.SetText(std::string(120, 'w') + " end\r\nx");
    Paint();
    // The line has 120 + 4 = 124 characters, so this is its last one, far beyond the right edge.
    // The view follows the cursor there, and back to offset 0 at position 1.
    memo.SetCursorPos(124);
    EXPECT_GT(memo.HorzOffset(), 0);
    memo.SetCursorPos(1);
    EXPECT_EQ(memo.HorzOffset(), 0);
}

TEST_F(Memo, FilesHoldTheTextAsItIs)
{
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
    // The process id keeps test runs at the same time from sharing a file.
    const std::string name = std::string(folder) + "memo-" + std::to_string(GetCurrentProcessId()) + ".txt";
    memo.SetText("first\r\nsecond");
    memo.SaveToFile(name);
    // A different text in between proves that the result comes from the file.
    memo.SetText("other");
    memo.LoadFromFile(name);
    // Removed before the checks, so a failing one leaves no file behind; the later load also needs
    // it gone. That load must throw and keep the current text.
    std::remove(name.c_str());
    EXPECT_EQ(memo.Text(), "first\r\nsecond");
    EXPECT_EQ(memo.TopRow(), 1);
    EXPECT_EQ(memo.CursorPos(), 1);
    EXPECT_THROW(memo.LoadFromFile(name), std::exception);
    EXPECT_EQ(memo.Text(), "first\r\nsecond");
}

} // namespace
