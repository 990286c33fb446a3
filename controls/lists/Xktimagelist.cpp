#include "lists/Xktimagelist.h"

#include "persistence/PropertyTable.h"
#include "lists/Xktcont_file.h"

namespace {

constexpr TColor kOutsideColor = 0xFFFFFF;

} // namespace

void TXKTImageList::PublishProperties(TPropertyTable& table)
{
    PublishDefaults(table);
}

TXKTImageList::TXKTImageList(TComponent* owner, std::string name)
    : TXKTCustomImageList(owner, std::move(name), TXKTListItemClassType::icImageList)
{
}

TXKTListItem& TXKTImageList::CreateItem()
{
    return Create<TXKTImageListItem>(*this);
}

TCanvas* TXKTImageList::BmpCanvas(int list)
{
    return &Strip(list).GetImageBitmap().Canvas();
}

RECT TXKTImageList::ItemRect(int list, int item)
{
    return Strip(list).GetImageRect(item);
}

int TXKTImageList::Dimensions(int list, int which)
{
    if (!InRange(list))
        return 0;
    switch (which) {
    case 0:
        return Strip(list).Width();
    case 1:
        return Strip(list).Height();
    default:
        return 0;
    }
}

int TXKTImageList::ItemCount(int list)
{
    return InRange(list) ? Strip(list).GetCount() : -1;
}

bool TXKTImageList::IsValidItem(int list, int item)
{
    return InRange(list) && item >= 0 && item < Strip(list).GetCount();
}

void TXKTImageList::GetBitmapItem(int list, int item, TBitmap* bitmap)
{
    if (bitmap != nullptr)
        Strip(list).GetBitmap(item, bitmap);
}

bool TXKTImageList::Masked(int list)
{
    return Strip(list).Masked();
}

HPALETTE TXKTImageList::Palette(int list)
{
    return InRange(list) ? Strip(list).GetImageBitmap().Palette() : nullptr;
}

TColor TXKTImageList::TransparentColor(int list, int item)
{
    return InRange(list) ? Strip(list).TransparentColor(item) : kOutsideColor;
}

TColor TXKTImageList::GetColorAtPoint(POINT point, int list, int item)
{
    return InRange(list) ? Strip(list).GetColorAtPoint(point, item) : kOutsideColor;
}

void TXKTImageList::Draw(TCanvas& canvas, int x, int y, int list, int item)
{
    Strip(list).Draw(canvas, x, y, item);
}

RECT TXKTImageList::DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int list, int item)
{
    return Strip(list).DrawExt(canvas, rect, flags, item);
}

void TXKTImageList::ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset, TColor color,
                             int list, int item)
{
    Strip(list).ClipDraw(canvas, rect, flags, offset, color, item);
}

void TXKTImageList::Assign(const TPersistent* source)
{
    const auto* list = dynamic_cast<const TXKTImageList*>(source);
    if (list == nullptr || list == this) {
        if (list == nullptr)
            TXKTCustomImageList::Assign(source);
        return;
    }
    BeginUpdate();
    try {
        Clear();
        AddList(*list);
        AssignSettings(*list);
        ResetIndex(0);
    } catch (...) {
        EndUpdate(true);
        throw;
    }
    EndUpdate(true);
}

bool XKTIMLGetItem(const std::string& fileName, int index, TXKTImageListItem& strip)
{
    return XKTListGetItemFromFile(fileName, TXKTListItemClassType::icImageList, nullptr, index, strip);
}
