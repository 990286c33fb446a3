#include "dialogs/QzListView.h"

#include "dialogs/DialogPresenter.h"
#include "dialogs/DialogBitmap.h"

namespace crashreport {

namespace {

constexpr const char* kBitmapNames[] = {"QZL_DLL", "QZL_BPL", "QZL_VCL", "QZL_PAS", "QZL_PLUS", "QZL_MINUS"};
enum { kPlus = 4, kMinus = 5 };

void Fill(HDC dc, RECT rect, HBRUSH brush)
{
    if (rect.right > rect.left && rect.bottom > rect.top)
        FillRect(dc, &rect, brush);
}

} // namespace

TQzListView::TQzListView(HWND list) : list_(list)
{
    for (std::size_t i = 0; i < bitmaps_.size(); ++i)
        bitmaps_[i].Reset(LoadBitmapA(DialogResourceModule(), kBitmapNames[i]));
    images_.Reset(ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4));
    if (images_) {
        for (std::size_t i = 0; i < 4; ++i)
            ImageList_AddMasked(images_.Get(), bitmaps_[i].Get(), RGB(255, 0, 255));
        ListView_SetImageList(list_, images_.Get(), LVSIL_SMALL);
    }
    selected_.Reset(CreateSolidBrush(RGB(204, 218, 241)));
    unselected_.Reset(CreateSolidBrush(RGB(255, 255, 255)));
    focusedFrame_.Reset(CreateSolidBrush(RGB(49, 106, 197)));
    otherFrame_.Reset(CreateSolidBrush(RGB(152, 181, 226)));
    underline_.Reset(CreateSolidBrush(RGB(123, 164, 224)));
    rowLine_.Reset(CreateSolidBrush(RGB(206, 203, 194)));
}

void TQzListView::InitializeData()
{
    initialized_ = true;
    HWND header = ListView_GetHeader(list_);
    const int columns = header ? Header_GetItemCount(header) : 0;
    for (int i = 0; i < columns; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_FMT;
        SendMessageA(list_, LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        const int format = column.fmt & LVCFMT_JUSTIFYMASK;
        alignments_.push_back(format == LVCFMT_RIGHT    ? DT_RIGHT
                              : format == LVCFMT_CENTER ? DT_CENTER
                                                        : DT_LEFT);
    }
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(list_, WM_GETFONT, 0, 0));
    WindowDc dc(list_);
    std::string indentation;
    int step = 0;
    if (dc) {
        SelectedObject selected(dc.Get(),
                                font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
        const auto width = [&](const std::string& text) {
            SIZE size{};
            GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
            return static_cast<int>(size.cx);
        };
        indentation = IndentationText(width);
        step = width(indentation);
    }
    rows_.SetIndentation(indentation, step);
    LOGFONTA face{};
    GetObjectA(font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT), sizeof face, &face);
    face.lfWeight = FW_BOLD;
    bold_.Reset(CreateFontIndirectA(&face));
}

void TQzListView::AddRow(std::vector<std::string> texts, int image, int userValue, bool heading,
                         std::string headingText)
{
    if (!initialized_)
        InitializeData();
    rows_.AddRow(std::move(texts), image, userValue, heading, std::move(headingText));
}

void TQzListView::InsertItem(std::size_t index, int position)
{
    const TQzListRow& row = rows_.Row(index);
    const std::string first = row.texts.empty() ? std::string() : row.texts[0];
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = position < 0 ? ListView_GetItemCount(list_) : position;
    item.pszText = const_cast<char*>(first.c_str());
    item.iImage = row.image;
    item.lParam = static_cast<LPARAM>(index);
    const int at = static_cast<int>(SendMessageA(list_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    if (at < 0)
        return;
    for (std::size_t column = 1; column < row.texts.size(); ++column) {
        LVITEMA sub{};
        sub.iSubItem = static_cast<int>(column);
        sub.pszText = const_cast<char*>(row.texts[column].c_str());
        SendMessageA(list_, LVM_SETITEMTEXTA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
    }
}

void TQzListView::DeleteItem(int position)
{
    ListView_DeleteItem(list_, position);
}

void TQzListView::SetRedraw(bool on)
{
    SendMessageA(list_, WM_SETREDRAW, on ? TRUE : FALSE, 0);
}

void TQzListView::RedrawItem(int position)
{
    ListView_RedrawItems(list_, position, position);
    InvalidateRect(list_, nullptr, FALSE);
}

bool TQzListView::ClickOnItem(int position, POINT point, bool signOnly)
{
    RECT bounds{};
    if (!ListView_GetItemRect(list_, position, &bounds, LVIR_BOUNDS))
        return false;
    return rows_.ClickOnItem(position, point.x - bounds.left, point.y - bounds.top, signOnly);
}

bool TQzListView::DrawList(const DRAWITEMSTRUCT& item)
{
    const int index = rows_.RowAt(static_cast<int>(item.itemID));
    if (index < 0)
        return true;
    const TQzListRow& row = rows_.Row(static_cast<std::size_t>(index));
    HDC dc = item.hDC;
    const int step = rows_.IndentStep();
    const int indent = step * row.indented;
    RECT area = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    RECT filled = area;
    filled.left += indent + 2;
    Fill(dc, filled, selected ? selected_.Get() : unselected_.Get());
    SetBkMode(dc, TRANSPARENT);
    HFONT listFont = reinterpret_cast<HFONT>(SendMessageA(list_, WM_GETFONT, 0, 0));

    if (row.heading) {
        COLORREF colour = RGB(96, 96, 96);
        RECT band = area;
        if (row.userValue == 1)
            colour = RGB(0, 0, 128);
        else if (row.userValue == 3)
            colour = RGB(128, 0, 0);
        else if (row.userValue == 0)
            OffsetRect(&band, step, 0);
        Fill(dc, {band.left + 2, band.bottom - 2, band.right, band.bottom}, underline_.Get());
        RECT text = band;
        OffsetRect(&text, 15, -1);
        SelectedObject font(dc, bold_ ? static_cast<HGDIOBJ>(bold_.Get()) : GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, colour);
        DrawTextA(dc, row.headingText.c_str(), -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        DrawBmp(dc, bitmaps_[row.expanded ? kMinus : kPlus].Get(), band.left + 1, band.top + 1, 13, 13);
    } else {
        if (row.image >= 0 && row.image < 4)
            DrawBmp(dc, bitmaps_[static_cast<std::size_t>(row.image)].Get(), area.left + indent + 2, area.top,
                    16, 16);
        if (!row.blank)
            Fill(dc, {area.left + indent + 2, area.bottom - 1, area.right, area.bottom}, rowLine_.Get());
        SelectedObject font(dc, listFont ? static_cast<HGDIOBJ>(listFont) : GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, RGB(0, 0, 0));
        int start = area.left;
        for (std::size_t column = 0; column < alignments_.size(); ++column) {
            const int width = ListView_GetColumnWidth(list_, static_cast<int>(column));
            RECT cell{start + (column == 0 ? 20 : 6), area.top, start + width - (column == 0 ? 2 : 6),
                      area.bottom};
            start += width;
            if (column >= row.texts.size() || cell.right <= cell.left)
                continue;
            DrawTextA(dc, row.texts[column].c_str(), -1, &cell,
                      alignments_[column] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }

    if (item.itemState & ODS_FOCUS) {
        const bool focused = selected && GetFocus() == list_;
        FrameRect(dc, &filled, focused ? focusedFrame_.Get() : otherFrame_.Get());
    }
    return true;
}

} // namespace crashreport
