#include "ListView.h"

#include "AnsiText.h"

#include <commctrl.h>

#include <algorithm>

void ImageListTraits::Close(HIMAGELIST h)
{
    ImageList_Destroy(h);
}

TListView::TListView(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = WC_LISTVIEWW;
    params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL
                   | LVS_NOSORTHEADER;
    params.exStyle = WS_EX_CLIENTEDGE;
    params.width = width;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
    ListView_SetExtendedListViewStyle(Handle(), LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    SetAlign(align);
}

void TListView::AddColumn(const std::string& caption, int width, int imageIndex)
{
    std::wstring text = ToWide(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | (imageIndex >= 0 ? LVCF_IMAGE : 0);
    column.pszText = text.data();
    column.cx = width;
    column.iImage = imageIndex;
    const int index = ColumnCount();
    ListView_InsertColumn(Handle(), index, &column);
    tags_.resize(static_cast<std::size_t>(index) + 1, 0);
}

int TListView::ColumnCount() const
{
    return Header_GetItemCount(ListView_GetHeader(Handle()));
}

int TListView::ColumnWidth(int column) const
{
    return ListView_GetColumnWidth(Handle(), column);
}

void TListView::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < ColumnCount())
        ListView_SetColumnWidth(Handle(), column, width < 0 ? 0 : width);
}

void TListView::SetColumnTag(int column, int tag)
{
    if (column >= 0 && column < static_cast<int>(tags_.size()))
        tags_[column] = tag;
}

void TListView::SetColumnCaption(int column, const std::string& caption)
{
    std::wstring text = ToWide(caption);
    LVCOLUMNW value{};
    value.mask = LVCF_TEXT;
    value.pszText = text.data();
    ListView_SetColumn(Handle(), column, &value);
}

void TListView::SetShowColumnHeaders(bool show)
{
    LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    style = show ? style & ~static_cast<LONG_PTR>(LVS_NOCOLUMNHEADER) : style | LVS_NOCOLUMNHEADER;
    SetWindowLongPtrW(Handle(), GWL_STYLE, style);
}

void TListView::Clear()
{
    ListView_DeleteAllItems(Handle());
    rows_.clear();
}

int TListView::AddRow(const std::vector<std::string>& texts, int imageIndex, void* data)
{
    const int row = RowCount();
    SetRow(row, {}, imageIndex, data);
    for (std::size_t column = 0; column < texts.size(); ++column)
        SetText(row, static_cast<int>(column), texts[column]);
    return row;
}

void TListView::SetText(int row, int column, std::string_view text)
{
    Shown& shown = rows_[row];
    if (static_cast<std::size_t>(column) >= shown.texts.size())
        shown.texts.resize(static_cast<std::size_t>(column) + 1);
    if (shown.texts[column] == text)
        return;
    shown.texts[column] = std::string(text);
    MarkChanged();
    const std::wstring wide = ToWide(shown.texts[column]);
    ListView_SetItemText(Handle(), row, column, const_cast<wchar_t*>(wide.c_str()));
}

void TListView::SetRow(int row, std::initializer_list<std::string_view> texts, int imageIndex, void* data)
{
    const int count = static_cast<int>(rows_.size());
    if (row < 0 || row > count)
        return;
    if (row == count) {
        MarkChanged();
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(L"");
        item.iImage = imageIndex;
        item.lParam = reinterpret_cast<LPARAM>(data);
        if (ListView_InsertItem(Handle(), &item) != row)
            return;
        rows_.insert(rows_.begin() + row, Shown{{std::string()}, imageIndex, data, {}});
    } else if (rows_[row].image != imageIndex || rows_[row].data != data) {
        MarkChanged();
        LVITEMW item{};
        item.mask = LVIF_PARAM | LVIF_IMAGE;
        item.iItem = row;
        item.iImage = imageIndex;
        item.lParam = reinterpret_cast<LPARAM>(data);
        ListView_SetItem(Handle(), &item);
        rows_[row].image = imageIndex;
        rows_[row].data = data;
    }
    int column = 0;
    for (std::string_view text : texts)
        SetText(row, column++, text);
}

void TListView::TruncateRows(int count)
{
    if (count >= static_cast<int>(rows_.size()))
        return;
    MarkChanged();
    if (count <= 0) {
        Clear();
        return;
    }
    for (int row = static_cast<int>(rows_.size()) - 1; row >= count; --row) {
        ListView_DeleteItem(Handle(), row);
        rows_.pop_back();
    }
}

void TListView::SetSubItemImage(int row, int column, int imageIndex)
{
    if (row < 0 || row >= static_cast<int>(rows_.size()) || column <= 0)
        return;
    std::vector<int>& images = rows_[row].subItemImages;
    if (static_cast<std::size_t>(column) >= images.size())
        images.resize(static_cast<std::size_t>(column) + 1, -1);
    if (images[column] == imageIndex)
        return;
    images[column] = imageIndex;
    MarkChanged();
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.iImage = imageIndex < 0 ? I_IMAGENONE : imageIndex;
    ListView_SetItem(Handle(), &item);
}

int TListView::RowCount() const
{
    return static_cast<int>(rows_.size());
}

void TListView::MarkChanged()
{
    // Redrawing stops at the first change, not before: a scope without
    // changes leaves the list alone.
    if (updating_ && !changed_)
        SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
    changed_ = true;
}

TListView::UpdateScope::UpdateScope(TListView& list) : list_(list)
{
    list_.updating_ = true;
    list_.changed_ = false;
}

TListView::UpdateScope::~UpdateScope()
{
    if (list_.changed_) {
        SendMessageW(list_.Handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(list_.Handle(), nullptr, TRUE);
    }
    list_.updating_ = false;
    list_.changed_ = false;
}

std::string TListView::RowText(int row, int column) const
{
    wchar_t buffer[512];
    ListView_GetItemText(Handle(), row, column, buffer, 512);
    return ToAnsi(buffer);
}

void* TListView::RowData(int row) const
{
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!ListView_GetItem(Handle(), &item))
        return nullptr;
    return reinterpret_cast<void*>(item.lParam);
}

int TListView::SelectedRow() const
{
    return ListView_GetNextItem(Handle(), -1, LVNI_SELECTED);
}

void TListView::SelectRow(int row)
{
    // Only the rows that are selected or focused: setting the state of every
    // row costs as much as the list is long.
    for (UINT flag : {LVNI_SELECTED, LVNI_FOCUSED})
        for (int marked = ListView_GetNextItem(Handle(), -1, flag); marked >= 0;
             marked = ListView_GetNextItem(Handle(), marked, flag))
            if (marked != row)
                ListView_SetItemState(Handle(), marked, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (row >= 0)
        ListView_SetItemState(Handle(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void TListView::SetColumnImage(int column, int imageIndex)
{
    LVCOLUMNW item{};
    item.mask = LVCF_IMAGE | LVCF_FMT;
    item.fmt = LVCFMT_LEFT | LVCFMT_IMAGE;
    item.iImage = imageIndex;
    ListView_SetColumn(Handle(), column, &item);
}

void TListView::SetImages(ImageListHandle images)
{
    images_ = std::move(images);
    ListView_SetImageList(Handle(), images_.Get(), LVSIL_SMALL);
    Header_SetImageList(ListView_GetHeader(Handle()), images_.Get());
}

bool TListView::Notify(NMHDR& header, LRESULT& result)
{
    if (header.code == NM_DBLCLK && OnDblClick) {
        OnDblClick();
        result = 0;
        return true;
    }
    return false;
}
