/*
 * Implements a multi-line text editor control that keeps its text in one string and works out rows
 * by walking that string with measured character widths. The view is held as a pair, the character
 * position where the top row starts (firstVisible_) and that row's number (topRow_), and the two
 * have to change together. DrawText rebuilds visible_, the table of row starts on screen, and the
 * caret, mouse, key and scrolling code read that table, so it must be current before they run. Row
 * count, top row, horizontal extent, horizontal offset and current row go through SetRows, which
 * also feeds the scroll bars and events. Font, margin, wrap and alignment changes lead to a new
 * row count, as row breaks depend on them.
 */
#include "edit/Xktcustommemo.h"

#include "windowing/ControlMessages.h"
#include "graphics/GraphicsObjects.h"
#include "persistence/PropertyTable.h"
#include "edit/Xktcustommemo_lines.h"
#include "edit/Xktmemo.h"
#include "scrollbar/Xktsbar.h"
#include "draw/Xktutils_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Equals 0x808080, so red, green and blue are each 128 and the byte order of the colour does not
// matter.
constexpr TColor kSeparatorGrey = 8421504;

// Measures through a canvas that holds the memo's font.
class CanvasCharMeasure : public IXKTCharMeasure {
public:
    // Keeps a reference, so the canvas must outlive this object and must have the font selected
    // before measuring starts.
    explicit CanvasCharMeasure(TCanvas& canvas) : canvas_(canvas) {}

    TXKTCharExtent CharExtent(unsigned char c) override
    {
        const SIZE size = canvas_.TextExtent(std::string(1, static_cast<char>(c)));
        return {size.cx, size.cy};
    }

    std::int32_t TabExtent() override
    {
        // DT_CALCRECT makes the call compute the rectangle without drawing, and DT_EXPANDTABS
        // makes the TAB take up its width. Starting from an empty rectangle, right minus left is
        // the width of one TAB.
        RECT rect{0, 0, 0, 0};
        canvas_.DrawFormattedText("\t", rect, DT_CALCRECT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX);
        return rect.right - rect.left;
    }

private:
    TCanvas& canvas_;
};

// The characters of a row that are drawn: 32 and above, and TABs.
std::string Shown(std::string_view row)
{
    // Line breaks stay in the row text because positions count them, but they must not be drawn or
    // measured for alignment. For example "ab\r\n" gives "ab".
    std::string shown;
    shown.reserve(row.size());
    for (char c : row) {
        // The cast matters where char is signed: characters from 128 up would be negative there
        // and would be dropped as if they were control characters.
        if (static_cast<unsigned char>(c) >= 32 || c == '\t')
            shown += c;
    }
    return shown;
}

} // namespace

void TXKTMarginObject::PublishProperties(TPropertyTable& table)
{
    table
        .Enumeration("Alignment", &TXKTMarginObject::Alignment, &TXKTMarginObject::SetAlignment,
                     {"maLeft", "maRight"})
        .Default = 0;
    table.SubObject("FillObject", [](const TObject& object) -> TPersistent* {
        return &const_cast<TXKTMarginObject&>(static_cast<const TXKTMarginObject&>(object)).FillObject();
    });
    table.Property("Width", &TXKTMarginObject::Width, &TXKTMarginObject::SetWidth).Default = 0;
}

TXKTMarginObject::TXKTMarginObject() : fill_(std::make_unique<TXKTFillObject>())
{
    // A change inside the fill is passed on as a change of the margin, so the owner needs to
    // listen to the margin alone.
    fill_->OnChange = [this](TObject&) { Change(); };
}

TXKTMarginObject::~TXKTMarginObject() = default;

void TXKTMarginObject::SetInteger(int index, std::int32_t value)
{
    // Index 0 is the width, and a negative value is stored as 0, which PaintMargin and
    // ModifyTextRect treat as no margin. Other indexes are ignored.
    if (index == 0)
        SetAndChange(width_, std::max(0, value));
}

void TXKTMarginObject::Assign(const TPersistent* source)
{
    const auto* margin = dynamic_cast<const TXKTMarginObject*>(source);
    if (!margin) {
        TXKTObject::Assign(source);
        return;
    }
    if (margin == this)
        return;
    // The fields are written directly, without SetAndChange, and the fill is copied as well, so
    // the whole copy is bracketed as one update. A source of another type has already gone to the
    // base, and assigning the margin to itself does nothing.
    BeginUpdate();
    width_ = margin->width_;
    alignment_ = margin->alignment_;
    fill_->Assign(margin->fill_.get());
    EndUpdate(true);
}

TXKTCustomMemo::TXKTCustomMemo(TComponent* owner, TWinControl* parent, std::string name, int left, int top)
    : TXKTBaseEdit(owner, parent, std::move(name), left, top),
      horzSettings_(std::make_unique<TXKTScrollBarObject>()),
      vertSettings_(std::make_unique<TXKTScrollBarObject>()),
      lines_(std::make_unique<TXKTMemoStrings>(*this)), margin_(std::make_unique<TXKTMarginObject>()),
      lineStyle_(std::make_unique<TPen>())
{
    SetDelimiters(XKTMakeDelimiters("\t\n\r !,.;=?"));
    // The handlers are attached before SetBounds gives the control its first size. The three
    // settings objects pass themselves as sender so that GetChange can tell them apart, while the
    // pen passes null.
    margin_->OnChange = [this](TObject&) { GetChange(margin_.get()); };
    horzSettings_->OnChange = [this](TObject&) { GetChange(horzSettings_.get()); };
    vertSettings_->OnChange = [this](TObject&) { GetChange(vertSettings_.get()); };
    lineStyle_->OnChange = [this] { GetChange(nullptr); };
    SetBounds(left, top, 185, 89);
}

TXKTCustomMemo::~TXKTCustomMemo()
{
    // Has to be set before SetScrollBars removes the bars, because that method and UpdateAutoBars
    // check it to skip layout work on a control that is going away. The margin and pen handlers
    // are detached first for the same reason: they call back into this object.
    destroying_ = true;
    margin_->OnChange = nullptr;
    lineStyle_->OnChange = nullptr;
    SetScrollBars(TXKTScrollKind::skNone);
}

// --- properties ---

void TXKTCustomMemo::SetWordWrap(bool value)
{
    if (wordWrap_ == value)
        return;
    wordWrap_ = value;
    // Offset and extent go back to 0 before the recount because CountRows starts from the stored
    // extent, and an offset from the unwrapped view has no meaning once rows break at the text
    // width. DrawText comes before SetCaret, which looks the cursor up in the row table that
    // DrawText fills.
    SetRows(3, 0);
    SetRows(2, 0);
    Recount();
    UpdateAutoBars();
    DrawText(-1);
    SetCaret();
}

void TXKTCustomMemo::SetLined(bool value)
{
    if (lined_ == value)
        return;
    lined_ = value;
    Invalidate();
}

void TXKTCustomMemo::SetLineStyle(const TPen& value)
{
    lineStyle_->Assign(value);
    DrawText(-1);
}

void TXKTCustomMemo::SetTabChars(std::int32_t value)
{
    // Values outside 1 to 128 are ignored rather than clamped, so the old setting stays. With a
    // window, the posted cmFontChanged makes WndProc measure the widths and count the rows again
    // later, after this call has returned.
    if (value < 1 || value > 128 || value == tabChars_)
        return;
    tabChars_ = value;
    if (HandleAllocated())
        PostMessage(Handle(), cmFontChanged, 0, 0);
}

void TXKTCustomMemo::SetScrollObj(int index, const TXKTScrollBarObject& settings)
{
    // Index 0 is the horizontal bar and any other index the vertical one. The settings are kept
    // even when the bar does not exist, and MakeBar applies them when it is created.
    TXKTScrollBarObject& target = index == 0 ? *horzSettings_ : *vertSettings_;
    target.Assign(&settings);
    if (TXKTScrollBar* bar = index == 0 ? horzBar_ : vertBar_) {
        target.AssignToScrollBar(*bar);
        bar->Invalidate();
    }
}

void TXKTCustomMemo::GetChange(TObject* sender)
{
    // The margin takes its width out of the text rectangle, so the rectangles are worked out again
    // before the base reacts to the change. A null sender, as sent by the line pen, matches none
    // of the tests and reaches the base alone.
    if (sender == margin_.get())
        SetupRects();
    TXKTBaseEdit::GetChange(sender);
    if (sender == horzSettings_.get() || sender == vertSettings_.get())
        ApplyBarSettings();
}

// --- rows ---

bool TXKTCustomMemo::Wraps() const
{
    // Centred and right-aligned text breaks at the text width even with word wrap off, since
    // horizontal scrolling is offered for left-aligned text alone (see DoOnHScroll and SetCaret).
    return wordWrap_ || Alignment() != TAlignment::taLeftJustify;
}

std::int32_t TXKTCustomMemo::TextWidth() const
{
    return TextRect().right - TextRect().left;
}

TXKTRowWalker TXKTCustomMemo::Walker() const
{
    // Built anew for each query, so a walk uses the present text, width and wrap mode. Positions
    // taken from an earlier walk may be wrong after a change to one of these.
    return TXKTRowWalker(TextRef(), widths_, TextWidth(), Wraps());
}

std::int32_t TXKTCustomMemo::PenWidth() const
{
    return lined_ ? lineStyle_->Width() : 0;
}

// The height is the same for all rows, and the text argument plays no part. The ruled line adds
// its pen width below the characters: with a character height of 13 and a pen of 1, rows are 14
// apart. Without ruled lines PenWidth is 0.
std::int32_t TXKTCustomMemo::RowHeight(const std::string& text)
{
    (void)text;
    return widths_.CharHeight() + PenWidth();
}

std::int32_t TXKTCustomMemo::Slots()
{
    // Counts whole rows only, so a cut-off row at the bottom is left out: a text height of 80 with
    // rows of 14 gives 5. A height of 0 or less returns 0 instead of dividing by it.
    const std::int32_t height = RowHeight({});
    if (height <= 0)
        return 0;
    return std::max(0, static_cast<std::int32_t>(TextRect().bottom - TextRect().top) / height);
}

std::int32_t TXKTCustomMemo::RowLeft(const std::string& row) const
{
    TXKTMemoAlign align = TXKTMemoAlign::maLeft;
    if (Alignment() == TAlignment::taRightJustify)
        align = TXKTMemoAlign::maRight;
    else if (Alignment() == TAlignment::taCenter)
        align = TXKTMemoAlign::maCenter;
    // The width is taken from the drawn characters, so the line break at the end of a row does not
    // push centred or right-aligned text to the left.
    return XKTMemoRowLeft(align, TextRect().left, TextRect().right, RowWidth(Shown(row)));
}

void TXKTCustomMemo::DoFontChanged()
{
    // Without a window there is no canvas to measure on. DrawText and Paint check Measured() and
    // call this method themselves when the widths are still lacking.
    if (!HandleAllocated())
        return;
    TCanvas& canvas = Canvas();
    canvas.SetFont(Font());
    // The font's tracing is set as extra spacing between characters while measuring, so that the
    // stored widths include it. The call returns the previous spacing, which is put back
    // afterwards because the canvas is shared with the drawing code.
    const int spacing = SetTextCharacterExtra(canvas.Handle(), Font3D().Tracing());
    CanvasCharMeasure measure(canvas);
    widths_.Measure(measure);
    SetTextCharacterExtra(canvas.Handle(), spacing);
    // The rows depend on the widths just measured.
    Recount();
}

std::int32_t TXKTCustomMemo::CountRows(std::string& text)
{
    // While the control is loading, no rows are counted. Loaded calls DoAlignmentChange, which
    // does the first full count.
    if (Loading())
        return 0;
    // The extent goes in with its current value and may come back changed. It is published through
    // SetRows only if it differs, so a caller that wants it measured from zero has to reset it
    // first, as SetWordWrap does.
    std::int32_t extent = horzExtent_;
    const std::int32_t count = XKTCountMemoRows(text, widths_, TextWidth(), Wraps(), extent);
    if (extent != horzExtent_)
        SetRows(2, extent);
    return count;
}

void TXKTCustomMemo::Recount()
{
    // Works on a copy because normalising the line breaks changes the string. When it did, the
    // text itself is replaced, and this method returns so that the nested count stands.
    std::string text = TextRef();
    if (XKTNormalizeLineBreaks(text)) {
        SetText(text); // counts again through SetNewText
        return;
    }
    SetRows(0, CountRows(text));
}

std::int32_t TXKTCustomMemo::GetNextLine(std::int32_t position, std::int32_t end) const
{
    return Walker().NextLine(position, end);
}

std::int32_t TXKTCustomMemo::GetPrevLine(std::int32_t position, std::int32_t start) const
{
    return Walker().PrevLine(position, start);
}

std::int32_t TXKTCustomMemo::CalcRowStart(std::int32_t row) const
{
    // The result is an offset counted from 0, while positions elsewhere in this class count from
    // 1, which is why EM_GETLINE adds 1 before it walks on.
    return Walker().RowStartOffset(row);
}

std::int32_t TXKTCustomMemo::CalcRowFromChar(std::int32_t position) const
{
    return Walker().RowFromChar(position);
}

std::int32_t TXKTCustomMemo::CalcRowNr(std::int32_t row)
{
    return Walker().RowNr(row, firstVisible_);
}

void TXKTCustomMemo::CalcCharRowStart(std::int32_t position, std::int32_t& start, std::int32_t& row) const
{
    Walker().CharRowStart(position, start, row);
}

std::string TXKTCustomMemo::RowText(std::int32_t row) const
{
    // The row argument is a slot on screen, not a row number of the text. A row runs up to the
    // start of the next one, so its line break is included: entries 1 and 8 give the 7 characters
    // from position 1. Entries that name no row give an empty string.
    const std::int32_t start = visible_.Entry(row);
    const std::int32_t next = visible_.Entry(row + 1);
    if (start < 1 || next <= start)
        return {};
    return Copy(start, next - start);
}

std::int32_t TXKTCustomMemo::GetColumn() const
{
    const std::int32_t row = getRow(CursorPos());
    // Columns count from 1: a cursor at 12 in a row that starts at 8 is in column 5. A cursor
    // outside the drawn rows gives 1.
    return row < 0 ? 1 : CursorPos() - visible_.Entry(row) + 1;
}

std::int32_t TXKTCustomMemo::GetColumns() const
{
    const std::int32_t row = getRow(CursorPos());
    if (row < 0)
        return 0;
    // This is the distance to the start of the next row, so a line break at the end of the row
    // counts towards it.
    return std::max(0, visible_.Entry(row + 1) - visible_.Entry(row));
}

std::int32_t TXKTCustomMemo::getRow(std::int32_t position) const
{
    return visible_.RowOf(position, TextRef());
}

void TXKTCustomMemo::SetRows(int index, std::int32_t value)
{
    // The index picks the value: 0 row count, 1 number of the top row, 2 horizontal extent, 3
    // horizontal offset, 4 current row. An unchanged value returns at once, so no event is fired
    // or bar moved for it, and a nested call with the same value ends there. Each value is stored
    // before bars and handlers are told, so they read the new one.
    switch (index) {
    case 0:
        value = std::max(0, value);
        if (value == lastRow_)
            return;
        lastRow_ = value;
        if (OnRowCountChanged)
            OnRowCountChanged(*this);
        if (vertBar_)
            vertBar_->SetMax(value);
        UpdateAutoBars();
        break;
    case 1:
        value = std::max(1, value);
        if (value == topRow_)
            return;
        // Changes the number alone. Callers must also move firstVisible_ to the start of that row,
        // or the bar and the current row number no longer match what is drawn.
        topRow_ = value;
        if (vertBar_)
            vertBar_->SetPosition(value);
        UpdateAutoBars();
        break;
    case 2:
        if (value == horzExtent_)
            return;
        horzExtent_ = value;
        if (horzBar_) {
            horzBar_->SetMax(value);
            horzBar_->SetPosition(0);
        }
        break;
    case 3:
        if (value == HorzOffset())
            return;
        SetHorzOffset(value);
        if (horzBar_)
            horzBar_->SetPosition(value);
        break;
    case 4:
        if (value == rowNr_)
            return;
        rowNr_ = value;
        if (OnCurrentRowChanged)
            OnCurrentRowChanged(*this);
        break;
    default:
        break;
    }
}

// --- drawing ---

TCanvas& TXKTCustomMemo::TargetCanvas()
{
    // With a background bitmap, drawing goes there first, and DrawText copies the result to the
    // window at its end.
    if (TBitmap* back = BackgroundBitmap())
        return back->Canvas();
    return Canvas();
}

void TXKTCustomMemo::PaintMargin(TCanvas& canvas)
{
    if (margin_->Width() == 0)
        return;
    if (margin_->FillObject().Style() != TXKTFillStyle::sfNone)
        margin_->FillObject().FillCanvas(canvas, marginRect_, Color());
    else
        RepaintBack(marginRect_);
    // The two-line separator lies on the side that faces the text. A left margin from 0 to 20 gets
    // white at 18 and grey at 19; a right margin from 100 to 120 gets grey at 100 and white at
    // 101.
    const bool right = margin_->Alignment() == TXKTMarginAlignment::maRight;
    const int white = right ? marginRect_.left + 1 : marginRect_.right - 2;
    const int grey = right ? marginRect_.left : marginRect_.right - 1;
    // Style and width are set again because DrawRuledLines leaves the user's line pen on the same
    // canvas.
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clWhite);
    canvas.MoveTo(white, marginRect_.top);
    canvas.LineTo(white, marginRect_.bottom);
    canvas.Pen().SetColor(kSeparatorGrey);
    canvas.MoveTo(grey, marginRect_.top);
    canvas.LineTo(grey, marginRect_.bottom);
}

void TXKTCustomMemo::DrawRuledLines(TCanvas& canvas)
{
    const std::int32_t height = RowHeight({});
    if (height <= 0)
        return;
    const RECT text = TextRect();
    canvas.SetPen(*lineStyle_);
    for (std::int32_t y = text.top + height; y < text.bottom; y += height) {
        // Puts the line into the strip below the characters that DrawText leaves unpainted. With
        // the text at 2, a character height of 13 and a pen of 1, the row's rectangle ends before
        // 15, y is 16 and the line lands on 15. With a pen of 3, y is 18 and the line is centred
        // on 16, covering 15 to 17.
        const std::int32_t at = y - lineStyle_->Width() / 2 - 1;
        canvas.MoveTo(1, at);
        canvas.LineTo(text.right - 1, at);
    }
}

void TXKTCustomMemo::ClearRows(TCanvas& canvas, std::int32_t top)
{
    (void)canvas;
    const RECT text = TextRect();
    const std::int32_t height = RowHeight({});
    if (!lined_ || height <= 0) {
        if (top < text.bottom)
            RepaintBack(RECT{text.left, top, text.right, text.bottom});
        return;
    }
    // Repaints just the character part of the rows, so the ruled lines between them survive.
    // Without ruled lines one rectangle is enough.
    for (; top + height <= text.bottom; top += height)
        RepaintBack(RECT{text.left, top, text.right, top + height - PenWidth()});
}

void TXKTCustomMemo::DrawText(std::int32_t position)
{
    (void)position;
    // Nothing is drawn without a window, during an update lock or while loading, and visible_ then
    // keeps its old entries. Code that relies on the row table after calling DrawText has to allow
    // for this. The position argument is ignored: the whole view is drawn.
    if (!HandleAllocated() || UpdateLock() > 0 || Loading())
        return;
    if (!widths_.Measured())
        DoFontChanged();
    TCanvas& canvas = TargetCanvas();
    canvas.SetFont(Font());
    // The table is emptied before the size checks, so a control with no room for text ends up with
    // no rows, and ScrollDown and MakeCursorVisible do nothing. The caret is switched off while
    // painting, and both exits below switch it on again if the control has the focus.
    visible_.Clear();
    Caret().Disable();
    PaintMargin(canvas);
    const RECT text = TextRect();
    const std::int32_t height = RowHeight({});
    if (text.right <= text.left || text.bottom <= text.top || height <= 0) {
        if (Focused())
            Caret().Enable();
        return;
    }
    const std::string& all = TextRef();
    if (all.empty()) {
        ClearRows(canvas, text.top);
        // Empty text is laid out too, from position 1, so the table is rebuilt instead of staying
        // cleared.
        visible_.Layout(Walker(), all, 1, 0);
    } else {
        const std::int32_t offset = HorzOffset();
        const std::vector<TXKTRow> rows = visible_.Layout(Walker(), all, firstVisible_, Slots());
        const bool selection = SelLength() > 0 && SelectionShown();
        const std::int32_t selFirst = SelStart();
        const std::int32_t selEnd = SelStart() + SelLength();
        TXKTDrawTextStyles styles{Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled};
        styles.Include(TXKTDrawTextStyle::dtClip);
        const int format = DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS;
        std::int32_t top = text.top;
        for (const TXKTRow& row : rows) {
            const std::string chars = Copy(row.start, row.length);
            const std::string shown = Shown(chars);
            const std::int32_t x0 = RowLeft(chars) - offset;
            const std::int32_t bottom = std::min<std::int32_t>(top + height - PenWidth(), text.bottom);
            const RECT rowRect{text.left, top, text.right, bottom};
            RepaintBack(rowRect);
            RECT highlight{0, 0, 0, 0};
            // The test runs up to the start of the next row, so a selected line break counts, but
            // the highlight ends at the last character. For a row at 10 with 5 characters and a
            // selection from 12 to 22, first is 12 and last is 15, so the highlight spans the
            // third to the fifth character. An empty row gets a strip 3 pixels wide, which shows
            // that its break is selected.
            if (selection && selFirst < row.next && selEnd > row.start) {
                const std::int32_t first = std::max(selFirst, row.start);
                const std::int32_t last = std::min(selEnd, row.start + row.length);
                highlight.left = x0 + RowWidth(Copy(row.start, first - row.start));
                highlight.right = row.length == 0
                                      ? highlight.left + 3
                                      : x0 + RowWidth(Copy(row.start, std::max(0, last - row.start)));
                highlight.right = std::min<LONG>(highlight.right, text.right);
                highlight.top = top;
                highlight.bottom = bottom;
                if (highlight.right > highlight.left) {
                    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
                    canvas.Brush().SetColor(HighlightBack);
                    canvas.FillRect(highlight);
                }
            }
            const RECT place{x0, top, text.right, bottom};
            canvas.Font().SetColor(Font().Color());
            XKTDrawTextExt(canvas, shown, &Font3D(), place, format, styles, &rowRect);
            // The row is drawn a second time at the same place, in the highlight colour and
            // clipped to the highlight. Drawing the selected part as a separate string could shift
            // it against the rest, for example where a TAB depends on its column.
            if (highlight.right > highlight.left && !shown.empty()) {
                canvas.Font().SetColor(HighlightText);
                XKTDrawTextExt(canvas, shown, &Font3D(), place, format, styles, &highlight);
                canvas.Font().SetColor(Font().Color());
            }
            if (OnMarginRowPaint) {
                OnMarginRowPaint(*this, canvas,
                                 RECT{marginRect_.left + 2, top, marginRect_.right - 1, bottom}, row.start,
                                 static_cast<std::int32_t>(shown.size()));
            }
            top += height;
        }
        // If the last drawn row reaches the end of the text, the area below it may still show rows
        // from before, so it is cleared. If the text goes on, this step is skipped.
        if (rows.empty() || rows.back().next > GetLength())
            ClearRows(canvas, top);
    }
    if (TBitmap* back = BackgroundBitmap())
        Canvas().CopyRect(PaintRect(), back->Canvas(), PaintRect());
    if (Focused())
        Caret().Enable();
}

void TXKTCustomMemo::Paint()
{
    if (UpdateLock() > 0 || Loading())
        return;
    TXKTBaseEdit::Paint();
    // The widths are needed before the ruled lines, which are spaced by the row height. The
    // background then goes first, the lines on top of it, and DrawText last, as it repaints the
    // character strips only. SetCaret needs the rows that DrawText has laid out.
    if (!widths_.Measured())
        DoFontChanged();
    TCanvas& canvas = TargetCanvas();
    PaintMargin(canvas);
    RepaintBack(TextRect());
    if (lined_)
        DrawRuledLines(canvas);
    DrawText(-1);
    SetCaret();
}

void TXKTCustomMemo::CreateBack()
{
    TXKTBaseEdit::CreateBack();
    if (lined_ && BackgroundBitmap())
        DrawRuledLines(BackgroundBitmap()->Canvas());
}

void TXKTCustomMemo::ModifyTextRect(RECT& rect)
{
    // The text rectangle comes in as the paint rectangle less 1 on each side.
    const RECT paint{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1};
    // The margin takes its width from the text on its own side. With rect.left at 3 and a left
    // margin of 20, paint.left is 2, the margin runs from 0 to 20 and the text starts at 23.
    const std::int32_t width = margin_->Width();
    if (width > 0) {
        if (margin_->Alignment() == TXKTMarginAlignment::maRight) {
            marginRect_ = RECT{paint.right - width + 2, paint.top - 2, paint.right + 2, paint.bottom + 2};
            rect.right -= width;
        } else {
            marginRect_ = RECT{paint.left - 2, paint.top - 2, paint.left + width - 2, paint.bottom + 2};
            rect.left += width;
        }
    } else {
        marginRect_ = RECT{0, 0, 0, 0};
    }
    SetRows(2, 0);
    if (Loading())
        return;
    std::string text = TextRef();
    std::int32_t extent = 0;
    // Counts with the width of the rectangle being built, whereas CountRows would read TextRect().
    // The extent starts from 0, so it can shrink here as well as grow.
    const std::int32_t count = XKTCountMemoRows(text, widths_, rect.right - rect.left, Wraps(), extent);
    SetRows(2, extent);
    SetRows(0, count);
}

void TXKTCustomMemo::ModifyPaintRect(RECT& rect)
{
    // Visible bars take their space from the bottom and the right of the paint rectangle. Hidden
    // bars take none, which is why a change of visibility has to be followed by SetupRects.
    if (horzBar_ && horzBar_->Visible()) {
        rect.bottom -= horzBar_->Height();
        horzSettings_->AssignToScrollBar(*horzBar_);
        horzBar_->Invalidate();
    }
    if (vertBar_ && vertBar_->Visible()) {
        rect.right -= vertBar_->Width();
        vertSettings_->AssignToScrollBar(*vertBar_);
        vertBar_->Invalidate();
    }
}

// --- scrolling ---

void TXKTCustomMemo::ScrollUp(std::int32_t count)
{
    if (firstVisible_ <= 1)
        return;
    // Goes back row by row, because the start of the previous row can be found only by walking the
    // text. Position and row number move in the same step, and the loop ends at the start of the
    // text or when a walk makes no progress, so a large count does no harm.
    for (std::int32_t i = 0; i < count && firstVisible_ > 1; ++i) {
        const std::int32_t previous = GetPrevLine(firstVisible_, 1);
        if (previous >= firstVisible_)
            break;
        firstVisible_ = previous;
        SetRows(1, topRow_ - 1);
    }
    DrawText(-1);
}

void TXKTCustomMemo::ScrollDown(std::int32_t count)
{
    const std::int32_t n = visible_.Count();
    if (n < 2 || count <= 0)
        return;
    // The last drawn row is the empty one after the text and there are slots left over, so the end
    // is already in view and there is nothing to scroll to.
    if (visible_.Entry(n - 2) > GetLength() && n - 1 != Slots())
        return;
    // With entries 1, 8, 15 and 22, n is 4 and three rows are drawn. A count of 2 reads the new
    // top, 15, straight from the table. A count of 5 starts from 15 with 2 rows moved and walks
    // on, adding to topRow_ just the steps it really made.
    if (count < n - 1) {
        firstVisible_ = visible_.Entry(count);
        SetRows(1, topRow_ + count);
    } else {
        // Past the drawn rows: walk on from the last one, no further than the
        // last row of the text.
        std::int32_t p = visible_.Entry(n - 2);
        std::int32_t moved = n - 2;
        while (moved < count) {
            const std::int32_t next = GetNextLine(p, GetLength());
            if (next <= p || next > GetLength())
                break;
            p = next;
            ++moved;
        }
        firstVisible_ = p;
        SetRows(1, topRow_ + moved);
    }
    DrawText(-1);
}

void TXKTCustomMemo::MakeCursorVisible()
{
    // Without a laid-out view there is nothing to compare the cursor with. When the cursor lies
    // outside the view on either side, its own row becomes the top row.
    if (Designing() || visible_.Count() == 0)
        return;
    const std::int32_t cursor = CursorPos();
    std::int32_t start = 1;
    std::int32_t row = 0;
    if (cursor < firstVisible_) {
        CalcCharRowStart(cursor, start, row);
        firstVisible_ = start;
        SetRows(1, row);
        DrawText(-1);
        if (CursorPos() < firstVisible_)
            ScrollUp(1);
    } else if (cursor >= visible_.EndEntry()) {
        CalcCharRowStart(cursor, start, row);
        if (row >= lastRow_)
            --row;
        firstVisible_ = start;
        SetRows(1, row);
        DrawText(-1);
        SetCaret();
    }
}

void TXKTCustomMemo::DoOnVScroll(TXKTScrollBar& bar, TXKTScrollCode code, std::int32_t& position)
{
    (void)bar;
    // Tells SetCaret that the user is moving the view, so it hides the caret instead of scrolling
    // sideways back to it. The flag has to stay set until SetCaret has run.
    barScrolling_ = true;
    const std::int32_t n = visible_.Count();
    switch (code) {
    case TXKTScrollCode::scLineUp:
        ScrollDown(1);
        break;
    case TXKTScrollCode::scLineDown:
        ScrollUp(1);
        break;
    case TXKTScrollCode::scPageUp:
        ScrollDown(n - 2);
        DrawText(-1);
        break;
    case TXKTScrollCode::scPageDown:
        ScrollUp(n - 1);
        break;
    case TXKTScrollCode::scPosition:
        SetRows(1, CalcRowNr(position));
        DrawText(-1);
        break;
    default:
        break;
    }
    SetCaret();
    barScrolling_ = false;
}

void TXKTCustomMemo::DoOnHScroll(TXKTScrollBar& bar, TXKTScrollCode code, std::int32_t& position)
{
    (void)bar;
    // Rows that wrap or are not left-aligned have no horizontal offset to change.
    if (Alignment() != TAlignment::taLeftJustify || wordWrap_)
        return;
    barScrolling_ = true;
    // Depends on the order of the enumeration: codes after scPosition leave the offset as it is.
    if (position != HorzOffset() && static_cast<int>(code) <= static_cast<int>(TXKTScrollCode::scPosition))
        SetRows(3, position);
    DrawText(-1);
    SetCaret();
    barScrolling_ = false;
}

bool TXKTCustomMemo::MouseWheel(TShiftState shift, int delta, POINT at)
{
    TXKTBaseEdit::MouseWheel(shift, delta, at);
    // One row per wheel message, whatever the size of delta.
    if (delta < 1)
        ScrollDown(1);
    else
        ScrollUp(1);
    SetCaret();
    return true;
}

// --- scroll bars ---

TXKTScrollBar* TXKTCustomMemo::MakeBar(bool vertical)
{
    // The memo owns the bar, and SetScrollBars removes it through DestroyComponent and clears the
    // pointer. The bar cannot take the focus, so using it leaves the focus in the text. Its range
    // starts at 0 and is filled in by SetScrollBars.
    auto* bar = &TComponent::Create<TXKTScrollBar>(*this, this, vertical ? "VertBar" : "HorzBar");
    bar->SetCanBeFocused(false);
    bar->SetThumbMode(TXKTThumbMode::tmAuto);
    bar->SetMin(0);
    bar->SetMax(0);
    bar->SetCtlXP(CtlXP());
    if (vertical) {
        bar->SetKind(TXKTScrollBarKind::skVertical);
        bar->SetBounds(bar->Left(), bar->Top(), 16, bar->Height());
        bar->OnScroll = [this](TXKTScrollBar& sender, TXKTScrollCode code, std::int32_t& position) {
            DoOnVScroll(sender, code, position);
        };
        vertSettings_->AssignToScrollBar(*bar);
    } else {
        bar->OnScroll = [this](TXKTScrollBar& sender, TXKTScrollCode code, std::int32_t& position) {
            DoOnHScroll(sender, code, position);
        };
        horzSettings_->AssignToScrollBar(*bar);
    }
    return bar;
}

void TXKTCustomMemo::SetScrollBars(TXKTScrollKind value)
{
    // The same kind again is a no-op only if it asks for no bars or a bar exists; otherwise the
    // bars still have to be made.
    if (value == scrollBars_ && (value == TXKTScrollKind::skNone || horzBar_ || vertBar_))
        return;
    scrollBars_ = value;
    const bool horz = value == TXKTScrollKind::skHorizontal || value == TXKTScrollKind::skBoth ||
                      value == TXKTScrollKind::skAuto;
    const bool vert = value == TXKTScrollKind::skVertical || value == TXKTScrollKind::skBoth ||
                      value == TXKTScrollKind::skAuto;
    // Bars that are no longer wanted go first, and those still wanted are kept: changing from
    // skBoth to skVertical destroys just the horizontal one. skAuto creates both and leaves it to
    // UpdateAutoBars to show or hide them.
    if (!horz && horzBar_) {
        DestroyComponent(*horzBar_);
        horzBar_ = nullptr;
    }
    if (!vert && vertBar_) {
        DestroyComponent(*vertBar_);
        vertBar_ = nullptr;
    }
    if (horz && !horzBar_)
        horzBar_ = MakeBar(false);
    if (vert && !vertBar_)
        vertBar_ = MakeBar(true);
    if (vertBar_) {
        vertBar_->SetMax(lastRow_);
        vertBar_->SetPosition(topRow_);
    }
    if (horzBar_)
        horzBar_->SetMax(horzExtent_);
    if (destroying_)
        return;
    UpdateAutoBars();
    Realign();
    SetupRects();
    Invalidate();
}

void TXKTCustomMemo::UpdateAutoBars()
{
    // The horizontal bar is enabled for left-aligned, unwrapped text. In skAuto mode it shows
    // while word wrap is off, and the vertical bar shows once the top row is not row 1. Layout
    // runs again only when a visibility really flips, since SetRows calls this method often.
    const bool leftNoWrap = Alignment() == TAlignment::taLeftJustify && !wordWrap_;
    bool changed = false;
    if (horzBar_) {
        horzBar_->SetEnabled(leftNoWrap);
        if (scrollBars_ == TXKTScrollKind::skAuto && horzBar_->Visible() != !wordWrap_) {
            horzBar_->SetVisible(!wordWrap_);
            changed = true;
        }
    }
    if (vertBar_ && scrollBars_ == TXKTScrollKind::skAuto && visible_.Count() != 0) {
        const bool show = topRow_ != 1;
        vertBar_->SetPosition(topRow_);
        if (vertBar_->Visible() != show) {
            vertBar_->SetVisible(show);
            changed = true;
        }
    }
    if (changed && !destroying_) {
        Realign();
        SetupRects();
    }
}

void TXKTCustomMemo::ApplyBarSettings()
{
    if (horzBar_) {
        horzSettings_->AssignToScrollBar(*horzBar_);
        horzBar_->Invalidate();
    }
    if (vertBar_) {
        vertSettings_->AssignToScrollBar(*vertBar_);
        vertBar_->Invalidate();
    }
}

void TXKTCustomMemo::AlignControls(RECT space)
{
    TXKTBaseEdit::AlignControls(space);
    // For a client area of 185 by 89, a bevel of 2 and bars 16 thick, the vertical bar sits at
    // 167, 2 with height 69 and the horizontal one at 2, 71 with width 165. The corner where they
    // would meet stays free. Sizes are held at 0 or more for very small controls.
    const int bevel = BevelExt();
    const int width = ClientWidth();
    const int height = ClientHeight();
    const bool horz = horzBar_ && horzBar_->Visible();
    const bool vert = vertBar_ && vertBar_->Visible();
    if (vertBar_) {
        const int barWidth = vertBar_->Width();
        const int barHeight = height - 2 * bevel - (horz ? horzBar_->Height() : 0);
        vertBar_->SetBounds(width - barWidth - bevel, bevel, barWidth, std::max(0, barHeight));
    }
    if (horzBar_) {
        const int barHeight = horzBar_->Height();
        const int barWidth = width - 2 * bevel - (vert ? vertBar_->Width() : 0);
        horzBar_->SetBounds(bevel, height - barHeight - bevel, std::max(0, barWidth), barHeight);
    }
}

void TXKTCustomMemo::DoThemeChanged()
{
    if (horzBar_)
        horzBar_->SetCtlXP(CtlXP());
    if (vertBar_)
        vertBar_->SetCtlXP(CtlXP());
    TXKTBaseEdit::DoThemeChanged();
}

// --- caret and mouse ---

void TXKTCustomMemo::SetCaret()
{
    if (TextWidth() <= 0 || !HandleAllocated())
        return;
    const bool focused = Focused();
    if (focused)
        Caret().Enable();
    const std::int32_t cursor = CursorPos();
    const std::int32_t r = getRow(cursor);
    // The cursor is not in a drawn row, so there is no place for the caret.
    if (r < 0) {
        Caret().Disable();
        return;
    }
    const std::int32_t start = visible_.Entry(r);
    const std::string row = RowText(r);
    // The slot counts from 0 and topRow_ from 1, so slot 2 with top row 5 makes row 7 current.
    if (cursor >= firstVisible_ && cursor < visible_.EndEntry())
        SetRows(4, r + topRow_);
    const RECT text = TextRect();
    const std::int32_t x0 = RowLeft(row);
    const std::string upToCursor = cursor > start ? Copy(start, cursor - start) : std::string();
    if (Alignment() == TAlignment::taLeftJustify && !wordWrap_) {
        std::int32_t tested = x0 + RowWidth(upToCursor) - HorzOffset();
        if (tested > text.right - 2) {
            if (barScrolling_) {
                Caret().Disable();
                return;
            }
            // The cursor is past the right edge. The scan goes on to the next delimiter so that
            // the whole word comes into view, and the new offset puts its end at the edge:
            // text.left 3, x0 3, a width of 250 and text.right 183 give 73. Positions count from
            // 1, hence end - 1 as index.
            std::int32_t end = cursor;
            while (end <= GetLength() && !IsDelimiter(TextRef()[static_cast<std::size_t>(end - 1)]))
                ++end;
            const std::int32_t old = HorzOffset();
            SetRows(3, text.left + x0 + RowWidth(Copy(start, end - start)) - text.right);
            tested = HorzOffset() - old;
            DrawText(-1);
        }
        if (tested < text.left && HorzOffset() != 0) {
            if (barScrolling_) {
                Caret().Disable();
                return;
            }
            // Scrolls back by the distance the cursor lies left of the text: with an offset of
            // 100, tested at -20 and text.left at 3, the offset becomes 77 and the caret lands on
            // 3. The offset does not go below 0.
            SetRows(3, std::max(0, HorzOffset() - (std::abs(tested) + static_cast<std::int32_t>(text.left))));
            DrawText(-1);
        }
    }
    if (focused) {
        // Uses the offset as it is after the scrolling above, so the position must not be worked
        // out earlier.
        SetXKTCaretPos(x0 + RowWidth(upToCursor) - HorzOffset(), text.top + r * RowHeight({}));
    }
}

std::int32_t TXKTCustomMemo::CalcMouseCol(int x)
{
    (void)x;
    return 0;
}

std::int32_t TXKTCustomMemo::CalcMouseRow(int y)
{
    (void)y;
    return 0;
}

std::int32_t TXKTCustomMemo::CalcMousePos(POINT point)
{
    const RECT text = TextRect();
    const std::int32_t height = RowHeight({});
    const std::int32_t length = GetLength();
    // A point above the text scrolls up one row per call, so repeated calls with such a point, as
    // in a drag, keep the view moving.
    if (point.y <= text.top) {
        ScrollUp(1);
        SetCaret();
        return firstVisible_;
    }
    if (point.y >= text.bottom - 3 || height <= 0 || visible_.Count() < 2) {
        // Read before ScrollDown, which lays out the rows again and changes the end entry.
        const std::int32_t result = visible_.EndEntry() + 1;
        ScrollDown(1);
        SetCaret();
        return result;
    }
    // The division gives the slot: with the text at 3 and rows of 14, y 40 is slot 2, the third
    // row. A point below the last drawn row counts as that row.
    const std::int32_t k = std::min<std::int32_t>((point.y - text.top) / height, visible_.Count() - 2);
    const std::int32_t start = visible_.Entry(k);
    const std::int32_t rowLength = std::max(0, visible_.Entry(k + 1) - start - 1);
    const std::string row = Copy(start, rowLength);
    const std::int32_t b = XKTMemoColumnAt(widths_, row, RowLeft(row), point.x + HorzOffset());
    // The column is added to the row start, and the result may be at most one past the last
    // character, the cursor's place at the end of the text.
    const std::int32_t result = std::min(start + b, length + 1);
    if (result == visible_.EndEntry() && result <= length)
        ScrollDown(1);
    return result;
}

void TXKTCustomMemo::CursorPosChanged()
{
    MakeCursorVisible();
    TXKTBaseEdit::CursorPosChanged();
}

// --- text changes ---

void TXKTCustomMemo::SetNewText()
{
    std::string text = TextRef();
    if (XKTNormalizeLineBreaks(text)) {
        SetText(text); // runs again with the CR LF text
        return;
    }
    if (!Loading())
        SetRows(0, CountRows(text));
    ChangedText(1);
}

void TXKTCustomMemo::ChangedText(std::int32_t at)
{
    // If the text has become shorter than the top position, the view goes back to the start before
    // the base and MakeCursorVisible work with it.
    if (firstVisible_ > GetLength()) {
        firstVisible_ = 1;
        SetRows(1, 1);
    }
    TXKTBaseEdit::ChangedText(at);
    MakeCursorVisible();
}

void TXKTCustomMemo::HandleReplaceText(std::int32_t position, const std::string& text)
{
    if (Loading() || text.empty())
        return;
    // Works out just the difference in row breaks instead of counting the whole text again, so
    // lastRow_ must be right beforehand.
    const std::int32_t breaks = XKTReplacedRowBreaks(
        TextRef(), position, static_cast<std::int32_t>(text.size()), widths_, TextWidth(), Wraps());
    SetRows(0, lastRow_ - breaks);
}

void TXKTCustomMemo::HandleInsertText(std::int32_t position, const std::string& text)
{
    if (Loading())
        return;
    std::int32_t extent = horzExtent_;
    const std::int32_t breaks =
        XKTInsertedRowBreaks(TextRef(), position, text, widths_, TextWidth(), Wraps(), extent);
    if (extent != horzExtent_)
        SetRows(2, extent);
    SetRows(0, lastRow_ + breaks);
}

void TXKTCustomMemo::DoAlignmentChange()
{
    // The same resets as in SetWordWrap, needed because alignment also decides whether rows wrap.
    SetRows(3, 0);
    SetRows(2, 0);
    Recount();
    UpdateAutoBars();
}

void TXKTCustomMemo::Loaded()
{
    // The base goes first; as long as Loading() holds, CountRows returns 0 and the count below
    // would be lost.
    TXKTBaseEdit::Loaded();
    DoAlignmentChange();
}

// --- keys ---

void TXKTCustomMemo::MoveToSlot(std::int32_t slot, std::int32_t column, std::int32_t less, bool endWhenPast)
{
    const std::int32_t start = visible_.Entry(slot);
    const std::int32_t next = visible_.Entry(slot + 1);
    if (endWhenPast && start > GetLength()) {
        SetCursorPos(GetLength() + 1);
        return;
    }
    // The column is held inside the row, leaving out its last characters as given by less. For a
    // row from 20 with the next at 31 and less 1, the limit is 10, so column 15 ends at 30.
    // Without a next row the cursor goes to the row's start.
    const std::int32_t limit = next > start ? next - start - less : 0;
    SetCursorPos(start + std::max(0, std::min(column, limit)));
}

void TXKTCustomMemo::GetCommandKey(WORD& key, TShiftState shift)
{
    // The cursor's row must be on screen before slot and column are read, as both come from the
    // row table. Setting key to 0 below marks the key as done and keeps it from the base, which
    // gets the others as well.
    MakeCursorVisible();
    SetCaret();
    const bool ctrl = (XKTGetEditMode() & (1u << emCtrl)) != 0;
    const std::int32_t cursor = CursorPos();
    const std::int32_t length = GetLength();
    const std::int32_t n = visible_.Count();
    const std::int32_t slot = std::max(0, getRow(cursor));
    const std::int32_t column = cursor - visible_.Entry(slot);
    const std::int32_t oldSelLength = SelLength();
    switch (key) {
    case VK_BACK:
        if (SelLength() == 0) {
            // Deleting at the very top would act on a character above the view, so that row is
            // brought in first.
            if (cursor == firstVisible_ && cursor > 1)
                ScrollUp(1);
        } else if (SelStart() < firstVisible_) {
            const std::int32_t start = SelStart();
            // The selection starts above the view. Moving the cursor there brings it into view,
            // and the selection is then set again with its old length for the base to delete.
            SetCursorPos(start);
            SetSelStart(start);
            SetSelLength(oldSelLength);
        }
        break;
    case VK_TAB:
        if (wantTabs_) {
            SetSelText("\t");
            key = 0;
        }
        break;
    case VK_RETURN:
        // With TabOnEnter set, a plain Enter is left to the base, and Ctrl+Enter still breaks the
        // line.
        if (!TabOnEnter || ctrl) {
            const std::int32_t slots = Slots();
            // The cursor stands before the two break characters of the row in the last slot, for
            // example at 50 when the next row starts at 52. The view moves down one row first, so
            // that the new row has a slot.
            if (visible_.Entry(slots) == cursor + 2 && n > 1) {
                firstVisible_ = visible_.Entry(1);
                SetRows(1, topRow_ + 1);
            }
            SetSelText("\r\n");
            SetCaret();
            key = 0;
        }
        break;
    case VK_PRIOR:
        // n entries describe n - 1 drawn rows, so a page moves one row less than is shown and one
        // row stays in view as an overlap. The cursor keeps its slot and column.
        ScrollUp(n - 2);
        MoveToSlot(slot, column, 1, false);
        break;
    case VK_NEXT:
        ScrollDown(n - 2);
        MoveToSlot(slot, column, 1, true);
        break;
    case VK_END:
        if (ctrl)
            SetCursorPos(length + 1);
        break;
    case VK_LEFT:
        if (cursor == firstVisible_ && cursor > 1)
            ScrollUp(1);
        break;
    case VK_RIGHT:
        if (cursor + 2 >= visible_.EndEntry() && cursor < length) {
            ScrollDown(1);
            SetCaret();
        }
        break;
    case VK_UP: {
        if (slot == 0 && firstVisible_ <= 1)
            return; // the first row of the text: nothing at all
        std::int32_t target = slot - 1;
        if (slot == 0) {
            ScrollUp(1);
            target = 0;
        }
        const std::int32_t start = visible_.Entry(target);
        // Less 2 for the line break: in a row from 20 with the next at 31, the limit is 9, so a
        // larger column stops at 29, in front of the CR.
        const std::int32_t limit = visible_.Entry(target + 1) - start - 2;
        SetCursorPos(start + (column == 0 ? 0 : std::max(0, std::min(column, limit))));
        if (SelLength() != oldSelLength)
            DrawText(CursorPos());
        break;
    }
    case VK_DOWN: {
        if (cursor >= length)
            break;
        std::int32_t target = slot + 1;
        // The row below is not drawn yet. After scrolling, the slots have shifted, so the cursor's
        // slot is looked up again instead of being reused.
        if (visible_.Entry(target) == visible_.EndEntry()) {
            ScrollDown(1);
            target = std::max(0, getRow(cursor) + 1);
        }
        const std::int32_t start = visible_.Entry(target);
        const std::int32_t next = visible_.Entry(target + 1);
        const std::int32_t col = next > start ? std::max(0, std::min(column, next - start - 2)) : 0;
        SetCursorPos(std::min(start + col, length + 1));
        if (SelLength() != oldSelLength)
            DrawText(CursorPos());
        break;
    }
    default:
        break;
    }
    if (key != 0)
        TXKTBaseEdit::GetCommandKey(key, shift);
}

// --- lines ---

void TXKTCustomMemo::ApplyEdits(const std::vector<TXKTTextEdit>& edits)
{
    // The edits run in the given order, and each start is used as it stands, so it has to fit the
    // text left by the edits before it.
    for (const TXKTTextEdit& edit : edits)
        Replace(edit.start, edit.count, edit.text);
}

void TXKTCustomMemo::GetLineParas(std::int32_t line, std::int32_t& start, std::int32_t& length) const
{
    XKTLineParas(TextRef(), line, start, length);
}

std::string TXKTCustomMemo::GetLine(std::int32_t line) const
{
    return XKTGetLine(TextRef(), line);
}

void TXKTCustomMemo::SetLine(std::int32_t line, const std::string& text)
{
    ApplyEdits(XKTSetLineEdits(TextRef(), line, text));
}

void TXKTCustomMemo::AddLine(const std::string& text)
{
    // The break goes in front of the new line, so the text does not end in an empty line: adding
    // "b" to "a" gives "a\r\nb". The first line of an empty memo needs no break.
    Add(GetLength() == 0 ? text : "\r\n" + text);
}

void TXKTCustomMemo::InsertAtLine(std::int32_t line, const std::string& text)
{
    for (const TXKTTextEdit& edit : XKTInsertLineEdits(TextRef(), line, text))
        Insert(edit.start, edit.text);
}

void TXKTCustomMemo::DeleteLine(std::int32_t line)
{
    for (const TXKTTextEdit& edit : XKTDeleteLineEdits(TextRef(), line)) {
        SetSelStart(edit.start);
        SetSelLength(edit.count);
        ClearSelection();
    }
}

void TXKTCustomMemo::MoveLine(std::int32_t from, std::int32_t to)
{
    const std::vector<TXKTTextEdit> edits = XKTMoveLineEdits(TextRef(), from, to);
    // A move is one cut and one insertion; with another number of edits nothing is changed. The
    // second start is applied after the cut, so it must refer to the shortened text.
    if (edits.size() != 2)
        return;
    Cut(edits[0].start, edits[0].count);
    Insert(edits[1].start, edits[1].text);
}

void TXKTCustomMemo::ExchangeLines(std::int32_t a, std::int32_t b)
{
    ApplyEdits(XKTExchangeLinesEdits(TextRef(), a, b));
}

void TXKTCustomMemo::LoadFromFile(const std::string& name)
{
    // View, selection and cursor return to the start before the text is replaced, so none of them
    // points beyond the end of a shorter file.
    firstVisible_ = 1;
    SetSelLength(0);
    SetRows(4, 1);
    SetRows(1, 1);
    SetCursorPos(1);
    lines_->LoadFromFile(name);
}

void TXKTCustomMemo::SaveToFile(const std::string& name)
{
    lines_->SaveToFile(name);
}

void TXKTCustomMemo::SetStrings(const std::string& text)
{
    firstVisible_ = 1;
    SetSelLength(0);
    SetCursorPos(1);
    SetRows(1, 1);
    // Extent and offset belong to the old text and are cleared before the new text is counted, as
    // CountRows starts from the stored extent.
    SetRows(2, 0);
    SetRows(3, 0);
    SetText(text);
    Recount();
}

// --- messages ---

LRESULT TXKTCustomMemo::MemoMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // Messages listed here are answered in full, even where the answer is plain 0; the default
    // branch clears the flag so that WndProc passes the message on.
    handled = true;
    const auto word = static_cast<std::int32_t>(wParam);
    switch (message) {
    case EM_FMTLINES:
        fmtLines_ = wParam != 0;
        return fmtLines_;
    case EM_GETFIRSTVISIBLELINE:
        return topRow_;
    case EM_GETHANDLE:
    case EM_GETTHUMB:
    case EM_SETMARGINS:
    case EM_SETTABSTOPS:
    case EM_GETMARGINS:
        return 0;
    case EM_GETLINE: {
        // The buffer's first word holds its size in characters.
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer)
            return 0;
        // Copied out byte by byte because the caller's buffer need not be aligned for a WORD. The
        // size must be read before the text overwrites it.
        WORD size = 0;
        std::memcpy(&size, buffer, sizeof size);
        const std::int32_t start = CalcRowStart(word);
        // Only row 0 starts at offset 0, so offset 0 for a later row means that there is no such
        // row.
        if (word < 0 || (word > 0 && start == 0))
            return 0;
        const TXKTRow row = Walker().Row(start + 1, GetLength(), TXKTRowWalk::rwNextLine);
        // At most as many characters as the caller has room for are copied, and no terminating
        // zero is added; the returned count tells the length.
        const std::int32_t count = std::min<std::int32_t>(row.length, size);
        if (count > 0)
            std::memcpy(buffer, TextRef().data() + start, static_cast<std::size_t>(count));
        return count;
    }
    case EM_GETLINECOUNT:
        return GetRowCount();
    case EM_LINEFROMCHAR:
        return CalcRowFromChar(word == -1 ? SelStart() : word);
    case EM_LINEINDEX:
        return word == -1 ? rowNr_ : CalcRowStart(word);
    case EM_LINELENGTH:
        return word == -1 ? 0 : GetColumns();
    case EM_LINESCROLL: {
        const auto lines = static_cast<std::int32_t>(lParam);
        if (lines > 0)
            ScrollDown(lines);
        else if (lines < 0)
            ScrollUp(-lines);
        for (std::int32_t i = 1; i < std::abs(word); ++i) {
            if (word < 0 && GetColumn() > 1)
                SetCursorPos(CursorPos() - 1);
            else if (word > 0 && GetColumn() < GetColumns())
                SetCursorPos(CursorPos() + 1);
            else
                break;
        }
        SetCaret();
        return 1;
    }
    case EM_POSFROMCHAR: {
        const auto position = static_cast<std::int32_t>(lParam);
        if (position < 1 || position > GetLength())
            return 0;
        std::int32_t start = 1;
        std::int32_t row = 0;
        CalcCharRowStart(position, start, row);
        const RECT text = TextRect();
        // Relative to the top row: row 7 with top row 5 and a height of 14 lies 28 below the top
        // of the text. Rows above the view come out above the text rectangle.
        const std::int32_t y = text.top + RowHeight({}) * (row - topRow_);
        const std::int32_t x = text.left + RowWidth(Copy(start, position - start + 1)) - HorzOffset();
        if (auto* point = reinterpret_cast<POINT*>(wParam)) {
            point->x = x;
            point->y = y;
        }
        return MAKELONG(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    case EM_SCROLL:
        switch (wParam) {
        case SB_LINEUP:
            ScrollUp(1);
            break;
        case SB_LINEDOWN:
            ScrollDown(1);
            break;
        case SB_PAGEUP:
            // A page is a fixed 5 rows here, whatever the height of the control.
            ScrollUp(5);
            break;
        case SB_PAGEDOWN:
            ScrollDown(5);
            break;
        default:
            break;
        }
        return 0;
    case EM_SCROLLCARET:
        MakeCursorVisible();
        return 0;
    default:
        handled = false;
        return 0;
    }
}

LRESULT TXKTCustomMemo::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    const LRESULT result = MemoMessage(message, wParam, lParam, handled);
    if (handled)
        return result;
    switch (message) {
    case WM_GETDLGCODE: {
        const LRESULT code = TXKTBaseEdit::WndProc(message, wParam, lParam);
        // The TAB flag in the base's answer is set or removed to follow wantTabs_, so that a
        // dialog uses TAB for moving the focus when the memo does not want it.
        return wantTabs_ ? code | DLGC_WANTTAB : code & ~static_cast<LRESULT>(DLGC_WANTTAB);
    }
    case cmFontChanged: {
        // Goes straight to TXKTCustomBevelPanel, so the handling of this message in TXKTBaseEdit
        // is passed over.
        const LRESULT answer = TXKTCustomBevelPanel::WndProc(message, wParam, lParam);
        // Comes before the caret code, since RowHeight needs the new widths. An existing caret has
        // to be destroyed and built again to take on the new height; without the focus it is
        // enough to store the height for later.
        DoFontChanged();
        if (Focused()) {
            Caret().DestroyCaret();
            Caret().SetWord(4, static_cast<std::uint16_t>(std::max(0, RowHeight({}))));
            Caret().BuildCaret();
            Caret().Enable();
        } else {
            Caret().SetWord(4, static_cast<std::uint16_t>(std::max(0, RowHeight({}))));
        }
        Invalidate();
        return answer;
    }
    default:
        return TXKTBaseEdit::WndProc(message, wParam, lParam);
    }
}
