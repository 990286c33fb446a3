// The rows of the reporter's tree lists: column texts, an image, headings that fold the rows
// below them up to the next blank row, and the nesting that indents rows. The list view itself
// sits behind an interface, so the folding runs without a window.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

struct TQzListRow {
    std::vector<std::string> texts; // column 0 first
    int image = -1;                 // -1: none
    int indented = 0;               // 1: drawn one indent step to the right
    int userValue = 0;              // a heading's colour selector
    bool heading = false;
    bool expanded = true;
    bool blank = false;  // no heading, every text blank
    bool visible = true; // present in the list view
    std::string headingText;
    int previous = -1; // the row added before it in its group; -1 after a blank row
};

// The list view's side of the rows.
class IQzListItems {
public:
    virtual ~IQzListItems() = default;
    // Puts row `row` into the list view at `position` (-1: the end).
    virtual void InsertItem(std::size_t row, int position) = 0;
    virtual void DeleteItem(int position) = 0;
    virtual void SetRedraw(bool on) = 0;
    virtual void RedrawItem(int position) = 0;
};

// The blanks whose width reaches 14 pixels (the indent step).
std::string IndentationText(const std::function<int(const std::string&)>& width);

class TQzListRows {
public:
    explicit TQzListRows(IQzListItems& items) : items_(items) {}

    void SetIndentation(std::string text, int step)
    {
        indentation_ = std::move(text);
        indentStep_ = step;
    }
    int IndentStep() const { return indentStep_; }

    // Appends a row to the rows and to the end of the list view; its index.
    std::size_t AddRow(std::vector<std::string> texts, int image, int userValue, bool heading,
                       std::string headingText = {});

    // A click at (x, y) relative to the rectangle of the list-view item at `position`: folds or
    // unfolds a heading (with `signOnly`, only a click on its plus/minus sign). True when the
    // heading changed.
    bool ClickOnItem(int position, int x, int y, bool signOnly);

    // The row the list view shows at `position`; -1 when none.
    int RowAt(int position) const;
    const TQzListRow& Row(std::size_t index) const { return rows_[index]; }
    std::size_t Count() const { return rows_.size(); }

private:
    IQzListItems& items_;
    std::vector<TQzListRow> rows_;
    std::string indentation_;
    int indentStep_ = 0;
    int level_ = 0;
    int previous_ = -1;
};

} // namespace crashreport
