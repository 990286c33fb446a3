#include "ListView.h"

#include "AnsiText.h"

#include <commctrl.h>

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
}

int TListView::AddRow(const std::vector<std::string>& texts, int imageIndex, void* data)
{
    std::wstring caption = ToWide(texts.empty() ? std::string() : texts[0]);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    item.iItem = RowCount();
    item.pszText = caption.data();
    item.iImage = imageIndex;
    item.lParam = reinterpret_cast<LPARAM>(data);
    const int row = ListView_InsertItem(Handle(), &item);
    for (std::size_t column = 1; column < texts.size(); ++column) {
        std::wstring text = ToWide(texts[column]);
        ListView_SetItemText(Handle(), row, static_cast<int>(column), text.data());
    }
    return row;
}

void TListView::SetSubItemImage(int row, int column, int imageIndex)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    item.iImage = imageIndex;
    ListView_SetItem(Handle(), &item);
}

int TListView::RowCount() const
{
    return ListView_GetItemCount(Handle());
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
    ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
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
