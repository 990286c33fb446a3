// A report-style list view with fixed-height owner drawing as a small tree table: rows with an
// image and column texts, bold coloured headings with an underline and a plus/minus sign that
// fold the rows below them, and selection and focus in the reporter's own colours.
#pragma once

#include "dialogs/QzListView_rows.h"
#include "support/WinHandles.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <string>
#include <vector>

namespace crashreport {

class TQzListView final : public IQzListItems {
public:
    // Loads the row images and signs from the reporter's resources and sets the images as the
    // list's small image list.
    explicit TQzListView(HWND list);
    TQzListView(const TQzListView&) = delete;
    TQzListView& operator=(const TQzListView&) = delete;

    void AddRow(std::vector<std::string> texts, int image, int userValue, bool heading,
                std::string headingText = {});
    // A click at `point` (list coordinates) on the item at `position`; true when a heading folded
    // or unfolded.
    bool ClickOnItem(int position, POINT point, bool signOnly);
    // Draws one row for the owner-draw message.
    bool DrawList(const DRAWITEMSTRUCT& item);

    const TQzListRows& Rows() const { return rows_; }
    HWND Handle() const { return list_; }

    void InsertItem(std::size_t row, int position) override;
    void DeleteItem(int position) override;
    void SetRedraw(bool on) override;
    void RedrawItem(int position) override;

private:
    // Columns, alignments, the indentation and the bold font, at the first row.
    void InitializeData();

    HWND list_;
    TQzListRows rows_{*this};
    bool initialized_ = false;
    std::vector<UINT> alignments_;
    FontHandle bold_;
    BrushHandle selected_, unselected_, focusedFrame_, otherFrame_, underline_, rowLine_;
    std::array<BitmapHandle, 6> bitmaps_; // library, package, program, source, plus, minus
    ImageListHandle images_;
};

} // namespace crashreport
