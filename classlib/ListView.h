#pragma once

// List views in report style: columns with titles and widths, rows of texts
// with an icon, each row carrying a pointer to the object it shows.

#include "WinControl.h"
#include "WinHandles.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
    // and data. Only what differs from what the row shows reaches the control,
    // so drawing a long list again costs what changed.
    void SetRow(int row, std::initializer_list<std::string_view> texts, int imageIndex, void* data);
    // Removes the rows from `count` on.
    void TruncateRows(int count);
    // While it lives the list is not redrawn; afterwards it is, once, when a
    // row changed.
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
    std::string RowText(int row, int column) const;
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

    std::vector<int> tags_;
    std::vector<Shown> rows_;
    void MarkChanged();
    bool updating_ = false; // an UpdateScope lives
    bool changed_ = false;  // a row changed since it began
    ImageListHandle images_;
};
