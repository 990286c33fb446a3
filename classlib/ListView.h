#pragma once

// List views in report style: columns with titles and widths, rows of texts
// with an icon, each row carrying a pointer to the object it shows.

#include "WinControl.h"
#include "WinHandles.h"

#include <functional>
#include <string>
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
    // The icon of a sub-item (report-style sub-item images).
    void SetSubItemImage(int row, int column, int imageIndex);
    int RowCount() const;
    std::string RowText(int row, int column) const;
    void* RowData(int row) const;
    // The selected row, or -1.
    int SelectedRow() const;
    void SelectRow(int row);

    // Takes ownership of the image list for the rows' and headers' icons.
    void SetImages(ImageListHandle images);

    std::function<void()> OnDblClick;

protected:
    bool Notify(NMHDR& header, LRESULT& result) override;

private:
    std::vector<int> tags_;
    ImageListHandle images_;
};
