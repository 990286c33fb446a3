#pragma once

// TXKTCustomMemo: the multi-line edit engine. Its text stays one string
// whose paragraphs end in CR LF; it lays the text out in rows of the text
// rectangle's width (wrapping at word delimiters when WordWrap is on or the
// text is not left-aligned), draws the rows that fit from a first visible
// position and keeps their starts in a table that the caret, mouse and keys
// look positions up in. It scrolls by keys, wheel and its own scroll bars,
// draws ruled lines and a margin, and offers the text as lines.
// TXKTMarginObject describes the margin.

#include "edit/Xktcustommemo_lines.h"
#include "edit/Xktcustommemo_rows.h"
#include "edit/Xktbaseedit.h"
#include "parts/Xktfillobject.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TPen;
class TXKTMemoStrings;
class TXKTScrollBar;
class TXKTScrollBarObject;
enum class TXKTScrollCode : std::uint8_t;

enum class TXKTScrollKind : std::uint8_t { skNone, skHorizontal, skVertical, skBoth, skAuto };
enum class TXKTMarginAlignment : std::uint8_t { maLeft, maRight };

class TXKTMarginObject : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTMarginObject, TXKTObject)
public:
    TXKTMarginObject();
    ~TXKTMarginObject() override;

    // 0: no margin.
    std::int32_t Width() const { return width_; }
    // Index 0 Width.
    void SetInteger(int index, std::int32_t value);
    void SetWidth(std::int32_t value) { SetInteger(0, value); }
    TXKTMarginAlignment Alignment() const { return alignment_; }
    void SetAlignment(TXKTMarginAlignment value) { SetAndChange(alignment_, value); }
    // Its changes are the margin's.
    TXKTFillObject& FillObject() { return *fill_; }
    void SetFillObject(const TXKTFillObject& value) { fill_->Assign(&value); }

    void Assign(const TPersistent* source) override;

private:
    std::int32_t width_ = 0;
    TXKTMarginAlignment alignment_ = TXKTMarginAlignment::maLeft;
    std::unique_ptr<TXKTFillObject> fill_;
};

class TXKTCustomMemo : public TXKTBaseEdit {
    CLASSLIB_CLASS(TXKTCustomMemo, TXKTBaseEdit)
public:
    // 185 x 89 pixels.
    TXKTCustomMemo(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0);
    ~TXKTCustomMemo() override;

    std::function<void(TObject& sender, TCanvas& canvas, RECT rect, std::int32_t firstChar,
                       std::int32_t length)>
        OnMarginRowPaint;
    TXKTNotifyEvent OnCurrentRowChanged;
    TXKTNotifyEvent OnRowCountChanged;

    // Properties.
    TXKTScrollKind ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TXKTScrollKind value);
    TXKTScrollBar* HorzBar() const { return horzBar_; }
    TXKTScrollBar* VertBar() const { return vertBar_; }
    TXKTScrollBarObject& HorizScrollBar() { return *horzSettings_; }
    TXKTScrollBarObject& VertScrollBar() { return *vertSettings_; }
    // 0 horizontal, 1 vertical: copied, applied and the bar repainted.
    void SetScrollObj(int index, const TXKTScrollBarObject& settings);
    TXKTMemoStrings& Lines() { return *lines_; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }
    // Stored only: Enter always breaks the line unless TabOnEnter.
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool value) { wantReturns_ = value; }
    bool Lined() const { return lined_; }
    void SetLined(bool value);
    TPen& LineStyle() { return *lineStyle_; }
    void SetLineStyle(const TPen& value);
    std::int32_t TabChars() const { return tabChars_; }
    // 1 to 128; remeasures the font.
    void SetTabChars(std::int32_t value);
    TXKTMarginObject& Margin() { return *margin_; }
    void SetMargin(const TXKTMarginObject& value) { margin_->Assign(&value); }

    // Rows.
    // 0 last row index, 1 TopRow, 2 horizontal extent, 3 horizontal offset, 4 current row.
    void SetRows(int index, std::int32_t value);
    std::int32_t GetRowCount() const { return lastRow_ + 1; }
    std::int32_t TopRow() const { return topRow_; }
    std::int32_t RowNr() const { return rowNr_; }
    std::int32_t HorzExtent() const { return horzExtent_; }
    std::int32_t FirstVisible() const { return firstVisible_; }
    // Cursor - start of the caret's visible row + 1.
    std::int32_t GetColumn() const;
    // Length of the caret's visible row, line break included.
    std::int32_t GetColumns() const;
    const TXKTVisibleRows& VisibleRows() const { return visible_; }
    std::int32_t CharHeight() const { return widths_.CharHeight(); }
    const TXKTMemoWidths& Widths() const { return widths_; }

    void ScrollUp(std::int32_t count);
    void ScrollDown(std::int32_t count);
    void MakeCursorVisible();
    // The visible row of `position`, -1 when none shows it.
    std::int32_t getRow(std::int32_t position) const;

    // Widths by the memo's table (not the font), and the row height.
    std::int32_t RowWidth(const std::string& text) const { return widths_.RowWidth(text); }
    std::int32_t RowHeight(const std::string& text) override;
    void DoFontChanged();
    std::int32_t CountRows(std::string& text);
    std::int32_t GetNextLine(std::int32_t position, std::int32_t end) const;
    std::int32_t GetPrevLine(std::int32_t position, std::int32_t start) const;
    std::int32_t CalcRowStart(std::int32_t row) const;
    std::int32_t CalcRowFromChar(std::int32_t position) const;
    std::int32_t CalcRowNr(std::int32_t row);
    void CalcCharRowStart(std::int32_t position, std::int32_t& start, std::int32_t& row) const;
    void PaintMargin(TCanvas& canvas);

    // Lines: the paragraphs between CR LF breaks, counted from 0.
    void GetLineParas(std::int32_t line, std::int32_t& start, std::int32_t& length) const;
    std::string GetLine(std::int32_t line) const;
    void SetLine(std::int32_t line, const std::string& text);
    void AddLine(const std::string& text);
    void InsertAtLine(std::int32_t line, const std::string& text);
    void DeleteLine(std::int32_t line);
    void MoveLine(std::int32_t from, std::int32_t to);
    void ExchangeLines(std::int32_t a, std::int32_t b);
    void LoadFromFile(const std::string& name);
    void SaveToFile(const std::string& name);
    // The Lines setter: view back to the top, then the text.
    void SetStrings(const std::string& text);

    void GetChange(TObject* sender) override;

protected:
    void Loaded() override;
    void AlignControls(RECT space) override;
    void Paint() override;
    void DoThemeChanged() override;
    void CreateBack() override;
    std::int32_t CalcMouseCol(int x) override;
    std::int32_t CalcMouseRow(int y) override;
    std::int32_t CalcMousePos(POINT point) override;
    void DoAlignmentChange() override;
    void SetCaret() override;
    void SetNewText() override;
    void GetNewText() override {}
    void DrawText(std::int32_t position) override;
    void CursorPosChanged() override;
    void ChangedText(std::int32_t at) override;
    void HandleInsertText(std::int32_t position, const std::string& text) override;
    void HandleReplaceText(std::int32_t position, const std::string& text) override;
    void ModifyTextRect(RECT& rect) override;
    void ModifyPaintRect(RECT& rect) override;
    void GetCommandKey(WORD& key, TShiftState shift) override;
    bool MouseWheel(TShiftState shift, int delta, POINT at) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool Wraps() const;
    TXKTRowWalker Walker() const;
    std::int32_t TextWidth() const;
    std::int32_t Slots();
    std::int32_t PenWidth() const;
    std::int32_t RowLeft(const std::string& row) const;
    TCanvas& TargetCanvas();
    std::string RowText(std::int32_t row) const;
    void DrawRuledLines(TCanvas& canvas);
    void ClearRows(TCanvas& canvas, std::int32_t top);
    void Recount();
    void ApplyEdits(const std::vector<TXKTTextEdit>& edits);
    void ApplyBarSettings();
    void DoOnVScroll(TXKTScrollBar& bar, TXKTScrollCode code, std::int32_t& position);
    void DoOnHScroll(TXKTScrollBar& bar, TXKTScrollCode code, std::int32_t& position);
    TXKTScrollBar* MakeBar(bool vertical);
    void UpdateAutoBars();
    void MoveToSlot(std::int32_t slot, std::int32_t column, std::int32_t less, bool endWhenPast);
    LRESULT MemoMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    TXKTScrollKind scrollBars_ = TXKTScrollKind::skNone;
    TXKTScrollBar* horzBar_ = nullptr; // owned as a component
    TXKTScrollBar* vertBar_ = nullptr; // owned as a component
    std::unique_ptr<TXKTScrollBarObject> horzSettings_;
    std::unique_ptr<TXKTScrollBarObject> vertSettings_;
    std::unique_ptr<TXKTMemoStrings> lines_;
    std::int32_t topRow_ = 1;
    std::int32_t lastRow_ = 0;
    std::int32_t rowNr_ = 1;
    std::int32_t horzExtent_ = 0;
    std::int32_t firstVisible_ = 1;
    bool lined_ = false;
    bool wantTabs_ = false;
    bool wantReturns_ = true;
    bool wordWrap_ = true;
    bool fmtLines_ = false;
    bool barScrolling_ = false;
    bool destroying_ = false;
    std::unique_ptr<TXKTMarginObject> margin_;
    RECT marginRect_{};
    std::unique_ptr<TPen> lineStyle_;
    std::int32_t tabChars_ = 8;
    TXKTMemoWidths widths_;
    TXKTVisibleRows visible_;
};
