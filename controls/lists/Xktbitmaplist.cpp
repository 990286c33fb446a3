#include "lists/Xktbitmaplist.h"

#include "text/AnsiText.h"
#include "persistence/PropertyTable.h"
#include "support/WinHandles.h"

#include "lists/Xktcont_file.h"
#include "common/Xktprocs_system.h"
#include "storage/Xktstreamutils_bitmap.h"
#include "draw/Xktutils_bmpDraw.h"

namespace {

constexpr TColor kOutsideColor = 0xFFFFFF;

std::size_t NameStart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? 0 : slash + 1;
}

} // namespace

std::string XKTBMLPathItemName(TXKTPathPrefix prefix, const std::string& fileName, std::uint16_t ident)
{
    const std::size_t nameStart = NameStart(fileName);
    const std::string folder =
        prefix == TXKTPathPrefix::ppFixed ? fileName.substr(0, nameStart) : XKTCreatePathPrefix(prefix, true);
    return folder + fileName.substr(nameStart, 3) + std::to_string(ident) + ".bmp";
}

std::string XKTBMLLibItemName(TXKTPathPrefix prefix, const std::string& fileName, std::uint16_t ident)
{
    if (prefix == TXKTPathPrefix::ppWindows || prefix == TXKTPathPrefix::ppSystem)
        return fileName;
    return XKTBMLPathItemName(prefix, fileName, ident);
}

bool XKTBmpLoad(HMODULE /*module*/, std::uint16_t /*ident*/, TBitmap& /*bitmap*/)
{
    return true;
}

bool XKTBmpLoadFromFile(const std::string& fileName, std::uint16_t ident, TBitmap& bitmap)
{
    // As data only: none of the library's code runs.
    const LibraryHandle module(LoadLibraryExW(ToWide(fileName).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module)
        return false;
    return XKTBmpLoad(module.Get(), ident, bitmap);
}

void TXKTBitmapListItem::PublishProperties(TPropertyTable& table)
{
    // Held by the entry's record ("Internal"), not written on their own.
    table.Property("Ident", &TXKTListItem::Ident, &TXKTListItem::SetIdent).Stored = false;
    table.Property("Description", &TXKTListItem::Description, &TXKTListItem::SetDescription).Stored = false;
}

TXKTBitmapListItem::TXKTBitmapListItem(TComponent* owner, std::string name)
    : TXKTListItem(owner, std::move(name))
{
}

TBitmap& TXKTBitmapListItem::Bitmap()
{
    LoadOnDemand();
    return bitmap_;
}

void TXKTBitmapListItem::LoadOnDemand()
{
    const auto* list = dynamic_cast<const TXKTCustomContainer*>(Owner());
    if (!bitmap_.Empty() || Designing() || Loading() || list == nullptr)
        return;
    const bool updating = Updating();
    BeginUpdate();
    try {
        switch (list->Source()) {
        case TXKTContainerSource::sdFile:
            XKTBMLGetItem(XKTCreatePathPrefix(list->Prefix(), true) + list->FileName(), Ident(), bitmap_);
            break;
        case TXKTContainerSource::sdAppResource:
            bitmap_.LoadFromResourceID(GetModuleHandleW(nullptr), Ident());
            break;
        case TXKTContainerSource::sdPath:
            bitmap_.LoadFromFile(XKTBMLPathItemName(list->Prefix(), list->FileName(), Ident()));
            break;
        case TXKTContainerSource::sdLibResource:
            XKTBmpLoadFromFile(XKTBMLLibItemName(list->Prefix(), list->FileName(), Ident()), Ident(),
                               bitmap_);
            break;
        default:
            break;
        }
    } catch (...) {
        if (!updating)
            EndUpdate(false);
        throw;
    }
    if (!updating)
        EndUpdate(false);
}

void TXKTBitmapListItem::FreeData()
{
    bitmap_.Assign(TBitmap());
}

std::uint8_t TXKTBitmapListItem::WriteFlag() const
{
    return TXKTListItem::WriteFlag() | XKTPixelFormatFlag(pixelFormat_) | (GetEmpty() ? 0 : kXKTItemHasData);
}

void TXKTBitmapListItem::WriteData(TStream& stream)
{
    WriteHeader(stream);
    if (!GetEmpty())
        stWriteBitmap(stream, bitmap_, Compressed(),
                      XKTPixelFormatColors[static_cast<std::size_t>(pixelFormat_)]);
}

void TXKTBitmapListItem::ReadData(TStream& stream)
{
    const std::uint8_t flags = ReadHeader(stream);
    pixelFormat_ = XKTPixelFormatOfFlags(flags);
    if ((flags & kXKTItemHasData) != 0)
        stReadBitmap(stream, bitmap_, Compressed());
    else
        FreeData();
}

void TXKTBitmapListItem::Assign(const TPersistent* source)
{
    auto* item = const_cast<TXKTBitmapListItem*>(dynamic_cast<const TXKTBitmapListItem*>(source));
    if (item == nullptr) {
        TXKTListItem::Assign(source);
        return;
    }
    if (item == this)
        return;
    AssignStd(*item);
    bitmap_.Assign(item->Bitmap());
    pixelFormat_ = item->pixelFormat_;
    Change();
}

bool XKTBMLGetItem(const std::string& fileName, int index, TBitmap& bitmap)
{
    TXKTBitmapListItem item;
    const bool read = XKTListGetItemFromFile(fileName, TXKTListItemClassType::icBitmap, nullptr, index, item);
    bitmap.Assign(item.StoredBitmap());
    return read;
}

void TXKTBitmapList::PublishProperties(TPropertyTable& table)
{
    PublishDefaults(table);
}

TXKTBitmapList::TXKTBitmapList(TComponent* owner, std::string name)
    : TXKTCustomImageList(owner, std::move(name), TXKTListItemClassType::icBitmap)
{
}

TXKTListItem& TXKTBitmapList::CreateItem()
{
    return Create<TXKTBitmapListItem>(*this);
}

TCanvas* TXKTBitmapList::BmpCanvas(int list)
{
    return &GetArrayItem(list).Bitmap().Canvas();
}

RECT TXKTBitmapList::ItemRect(int list, int)
{
    TBitmap& bitmap = GetArrayItem(list).Bitmap();
    return {0, 0, bitmap.Width(), bitmap.Height()};
}

int TXKTBitmapList::Dimensions(int list, int which)
{
    if (!InRange(list))
        return 0;
    TBitmap& bitmap = GetArrayItem(list).Bitmap();
    switch (which) {
    case 0:
        return bitmap.Width();
    case 1:
        return bitmap.Height();
    default:
        return 0;
    }
}

int TXKTBitmapList::ItemCount(int list)
{
    return InRange(list) && !GetArrayItem(list).Bitmap().Empty() ? 1 : 0;
}

bool TXKTBitmapList::IsValidItem(int list, int)
{
    return ItemCount(list) == 1;
}

void TXKTBitmapList::GetBitmapItem(int list, int, TBitmap* bitmap)
{
    if (bitmap != nullptr)
        bitmap->Assign(GetArrayItem(list).Bitmap());
}

bool TXKTBitmapList::Masked(int)
{
    return false;
}

HPALETTE TXKTBitmapList::Palette(int list)
{
    return InRange(list) ? GetArrayItem(list).Bitmap().Palette() : nullptr;
}

TColor TXKTBitmapList::TransparentColor(int list, int)
{
    return InRange(list) ? GetArrayItem(list).Bitmap().TransparentColor() : kOutsideColor;
}

TColor TXKTBitmapList::GetColorAtPoint(POINT point, int list, int)
{
    return InRange(list) ? static_cast<TColor>(GetArrayItem(list).Bitmap().PixelColor(point.x, point.y))
                         : kOutsideColor;
}

void TXKTBitmapList::Draw(TCanvas& canvas, int x, int y, int list, int)
{
    TBitmap& bitmap = GetArrayItem(list).Bitmap();
    XKTBmpDraw(canvas, {x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap, 0, 0);
}

RECT TXKTBitmapList::DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int list, int)
{
    TBitmap& bitmap = GetArrayItem(list).Bitmap();
    return XKTBmpDraw(canvas, rect, bitmap, flags, bitmap.TransparentColor());
}

void TXKTBitmapList::ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset,
                              TColor color, int list, int)
{
    XKTBmpClipDraw(canvas, rect, GetArrayItem(list).Bitmap(), flags, offset, color);
}
