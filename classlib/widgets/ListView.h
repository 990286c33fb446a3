#pragma once

// List views in report style: columns with titles and widths, rows of texts
// with an icon, each row carrying a pointer to the object it shows. The rows
// live here; the control holds only their number and asks for what it draws
// (an owner-data list view), so a list of any length is set at once.

#include "windowing/WinControl.h"
#include "support/WinHandles.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

struct tagLVITEMW;
struct tagLVFINDINFOW;

class TListView : public TWinControl {
public:
    TListView(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height);

    // Columns.
    void AddColumn(const std::string& caption, int width, int imageIndex = -1);
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    int ColumnTag(int column) const { return column < static_cast<int>(tags_.size()) ? tags_[column] : 0; }
    void SetColumnTag(int column, int tag);
    void SetColumnCaption(int column, const std::string& caption);
    // The header shows this picture of the image list.
    void SetColumnImage(int column, int imageIndex);
    void SetShowColumnHeaders(bool show);

    // Rows: `texts[0]` is the row's caption, the rest its sub-items.
    void Clear();
    int AddRow(const std::vector<std::string>& texts, int imageIndex, void* data);
    // Row `row` (a new last row when it is RowCount()) shows these texts, icon
    // and data. Only the rows that changed are drawn again.
    void SetRow(int row, std::initializer_list<std::string_view> texts, int imageIndex, void* data);
    // Removes the rows from `count` on.
    void TruncateRows(int count);
    // While it lives the list is not redrawn; afterwards the rows that
    // changed are, once.
    class UpdateScope {
    public:
        explicit UpdateScope(TListView& list);
        ~UpdateScope();
        UpdateScope(const UpdateScope&) = delete;
        UpdateScope& operator=(const UpdateScope&) = delete;

    private:
        TListView& list_;
    };
    // The icon of a sub-item (report-style sub-item images); -1 for none.
    void SetSubItemImage(int row, int column, int imageIndex);
    int RowCount() const;
    // What the control shows in a cell (it asks the list for it).
    std::string RowText(int row, int column) const;
    // The icon the control shows in a cell; -1 for none.
    int RowImage(int row, int column) const;
    void* RowData(int row) const;
    // The selected row, or -1.
    int SelectedRow() const;
    // Selects and focuses the row; -1 for none.
    void SelectRow(int row);

    // Takes ownership of the image list for the rows' and headers' icons.
    void SetImages(ImageListHandle images);

protected:
    bool Notify(NMHDR& header, LRESULT& result) override;

private:
    // What a row shows, as last handed to the control.
    struct Shown {
        std::vector<std::string> texts;
        int image = -1;
        void* data = nullptr;
        std::vector<int> subItemImages; // by column; -1 for none
    };
    void SetText(int row, int column, std::string_view text);
    // The row changed: drawn again now, or when the UpdateScope ends.
    void MarkChanged(int row);
    // Hands the number of rows and the changed rows to the control.
    void Flush();
    // Answers the control's question for a cell.
    void FillDisplayInfo(tagLVITEMW& item) const;
    int FindRow(const tagLVFINDINFOW& find, int start) const;

    std::vector<int> tags_;
    std::vector<Shown> rows_;
    bool updating_ = false; // an UpdateScope lives
    int firstChanged_ = -1; // the rows changed and not yet drawn again; -1 for none
    int lastChanged_ = -1;
    ImageListHandle images_;
};
