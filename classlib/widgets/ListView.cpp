#include "widgets/ListView.h"

#include "text/AnsiText.h"
#include "support/AsciiCase.h"

#include <commctrl.h>

#include <algorithm>

TListView::TListView(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width,
                     int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = WC_LISTVIEWW;
    params.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL |
                   LVS_NOSORTHEADER | LVS_OWNERDATA;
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
    rows_.clear();
    firstChanged_ = lastChanged_ = -1;
    ListView_SetItemCountEx(Handle(), 0, 0);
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
    MarkChanged(row);
}

void TListView::SetRow(int row, std::initializer_list<std::string_view> texts, int imageIndex, void* data)
{
    const int count = static_cast<int>(rows_.size());
    if (row < 0 || row > count)
        return;
    if (row == count) {
        rows_.push_back(Shown{{std::string()}, imageIndex, data, {}});
        MarkChanged(row);
    } else if (rows_[row].image != imageIndex || rows_[row].data != data) {
        rows_[row].image = imageIndex;
        rows_[row].data = data;
        MarkChanged(row);
    }
    int column = 0;
    for (std::string_view text : texts)
        SetText(row, column++, text);
}

void TListView::TruncateRows(int count)
{
    if (count >= static_cast<int>(rows_.size()))
        return;
    rows_.resize(static_cast<std::size_t>(std::max(count, 0)));
    MarkChanged(static_cast<int>(rows_.size()));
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
    MarkChanged(row);
}

int TListView::RowCount() const
{
    return static_cast<int>(rows_.size());
}

void TListView::MarkChanged(int row)
{
    firstChanged_ = firstChanged_ < 0 ? row : std::min(firstChanged_, row);
    lastChanged_ = std::max(lastChanged_, row);
    if (!updating_)
        Flush();
}

void TListView::Flush()
{
    if (firstChanged_ < 0)
        return;
    const int count = RowCount();
    const int first = firstChanged_;
    const int last = std::min(lastChanged_, count - 1);
    firstChanged_ = lastChanged_ = -1;
    if (ListView_GetItemCount(Handle()) != count) {
        // The control keeps its scroll position and redraws what it shows.
        ListView_SetItemCountEx(Handle(), count, LVSICF_NOSCROLL);
        return;
    }
    // Only the changed rows in sight are drawn again.
    const int top = ListView_GetTopIndex(Handle());
    const int bottom = top + ListView_GetCountPerPage(Handle());
    const int from = std::max(first, top);
    const int to = std::min(last, bottom);
    if (from <= to)
        ListView_RedrawItems(Handle(), from, to);
}

TListView::UpdateScope::UpdateScope(TListView& list) : list_(list)
{
    list_.updating_ = true;
}

TListView::UpdateScope::~UpdateScope()
{
    list_.updating_ = false;
    list_.Flush();
}

std::string TListView::RowText(int row, int column) const
{
    wchar_t buffer[512];
    ListView_GetItemText(Handle(), row, column, buffer, 512);
    return ToAnsi(buffer);
}

int TListView::RowImage(int row, int column) const
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iSubItem = column;
    if (!ListView_GetItem(Handle(), &item) || item.iImage < 0)
        return -1;
    return item.iImage;
}

void* TListView::RowData(int row) const
{
    return row >= 0 && row < RowCount() ? rows_[row].data : nullptr;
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

void TListView::FillDisplayInfo(LVITEMW& item) const
{
    if (item.iItem < 0 || item.iItem >= RowCount())
        return;
    const Shown& shown = rows_[item.iItem];
    const auto column = static_cast<std::size_t>(item.iSubItem);
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::wstring text = column < shown.texts.size() ? ToWide(shown.texts[column]) : std::wstring();
        const std::size_t length = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax) - 1);
        std::copy_n(text.data(), length, item.pszText);
        item.pszText[length] = L'\0';
    }
    if (item.mask & LVIF_IMAGE) {
        int image = item.iSubItem == 0                    ? shown.image
                    : column < shown.subItemImages.size() ? shown.subItemImages[column]
                                                          : -1;
        item.iImage = image < 0 ? I_IMAGENONE : image;
    }
    if (item.mask & LVIF_PARAM)
        item.lParam = reinterpret_cast<LPARAM>(shown.data);
    if (item.mask & LVIF_INDENT)
        item.iIndent = 0;
}

// Typing in the list: the next row from `start` on (wrapping round) whose
// caption starts with, or is, the typed text.
int TListView::FindRow(const tagLVFINDINFOW& find, int start) const
{
    const int count = RowCount();
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz || count == 0)
        return -1;
    const std::string typed = ToAnsi(find.psz);
    start = start < 0 || start >= count ? 0 : start;
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (row < start && !(find.flags & LVFI_WRAP))
            break;
        const std::string& caption = rows_[row].texts.empty() ? std::string() : rows_[row].texts[0];
        const bool partial = (find.flags & LVFI_PARTIAL) != 0;
        if ((partial ? caption.size() >= typed.size() : caption.size() == typed.size()) &&
            EqualsIgnoringAsciiCase(std::string_view(caption).substr(0, typed.size()), typed))
            return row;
    }
    return -1;
}

bool TListView::Notify(NMHDR& header, LRESULT& result)
{
    if (header.code == LVN_GETDISPINFOW) {
        FillDisplayInfo(reinterpret_cast<NMLVDISPINFOW&>(header).item);
        result = 0;
        return true;
    }
    if (header.code == LVN_ODFINDITEMW) {
        const NMLVFINDITEMW& find = reinterpret_cast<NMLVFINDITEMW&>(header);
        result = FindRow(find.lvfi, find.iStart);
        return true;
    }
    if (header.code == NM_DBLCLK && OnDblClick) {
        OnDblClick();
        result = 0;
        return true;
    }
    return false;
}
