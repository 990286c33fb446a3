#include "lists/Xktimagelistconnector.h"

#include "graphics/Bitmap.h"
#include "persistence/PropertyTable.h"
#include "draw/Xktutils_bmpDraw.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;

} // namespace

// The bound list is not stored: the class library's image lists are not
// components a form can name.
void TXKTBorImageListItem::PublishProperties(TPropertyTable& table)
{
    table.Property("Name", &TXKTBorImageListItem::Name, &TXKTBorImageListItem::SetName);
}

TXKTBorImageListItem::TXKTBorImageListItem()
{
    link_.OnChange = [this] { ConnectorChange(); };
    link_.OnSenderFree = [this] {
        list_ = nullptr;
        ConnectorChange();
    };
}

void TXKTBorImageListItem::ConnectorChange()
{
    if (auto* items = dynamic_cast<TXKTBorImageListItems*>(Collection()))
        items->Connector().EntryChanged();
}

void TXKTBorImageListItem::SetImageList(TCustomImageList* list)
{
    if (list_ != nullptr)
        list_->UnRegisterChanges(link_);
    list_ = list;
    if (list_ != nullptr)
        list_->RegisterChanges(link_);
    ConnectorChange();
}

void TXKTBorImageListItem::SetName(const std::string& name)
{
    if (name == name_)
        return;
    name_ = name;
    Changed(false);
}

std::string TXKTBorImageListItem::DisplayName() const
{
    return name_.empty() ? TCollectionItem::DisplayName() : name_;
}

TXKTBorImageListItems::TXKTBorImageListItems(TXKTImageListConnector& connector)
    : TOwnedCollection(&connector, ItemsOf<TXKTBorImageListItem>()), connector_(connector)
{
}

void TXKTBorImageListItems::Update(TCollectionItem* /*item*/)
{
    connector_.EntryChanged();
}

void TXKTImageListConnector::PublishProperties(TPropertyTable& table)
{
    table.SubObject("ImageLists", [](const TObject& object) -> TPersistent* {
        return &const_cast<TXKTImageListConnector&>(static_cast<const TXKTImageListConnector&>(object))
                    .lists_;
    });
}

TXKTImageListConnector::TXKTImageListConnector(TComponent* owner, std::string name)
    : TXKTCustomImageList(owner, std::move(name), TXKTListItemClassType::icImageList), lists_(*this),
      named_(std::make_unique<TXKTListItem>())
{
}

TXKTListItem& TXKTImageListConnector::GetItem(int index) const
{
    named_->SetDescription(lists_.Items(index).Name());
    return *named_;
}

TCanvas* TXKTImageListConnector::BmpCanvas(int)
{
    return nullptr;
}

RECT TXKTImageListConnector::ItemRect(int list, int)
{
    TCustomImageList* images = ListOf(list);
    return images != nullptr ? RECT{0, 0, images->Width(), images->Height()} : RECT{};
}

int TXKTImageListConnector::Dimensions(int list, int which)
{
    if (!InRange(list) || ListOf(list) == nullptr)
        return 0;
    switch (which) {
    case 0:
        return ListOf(list)->Width();
    case 1:
        return ListOf(list)->Height();
    default:
        return 0;
    }
}

int TXKTImageListConnector::ItemCount(int list)
{
    if (!InRange(list))
        return -1;
    TCustomImageList* images = ListOf(list);
    return images != nullptr ? images->Count() : 0;
}

bool TXKTImageListConnector::IsValidItem(int list, int item)
{
    return InRange(list) && ListOf(list) != nullptr && item >= 0 && item < ListOf(list)->Count();
}

void TXKTImageListConnector::GetBitmapItem(int list, int item, TBitmap* bitmap)
{
    if (bitmap == nullptr)
        return;
    if (TCustomImageList* images = ListOf(list))
        images->GetBitmap(item, *bitmap);
}

bool TXKTImageListConnector::Masked(int list)
{
    // The class library's lists keep a mask with every picture.
    return ListOf(list) != nullptr;
}

HPALETTE TXKTImageListConnector::Palette(int)
{
    return nullptr;
}

TColor TXKTImageListConnector::TransparentColor(int list, int item)
{
    TBitmap image;
    GetBitmapItem(list, item, &image);
    return image.TransparentColor();
}

TColor TXKTImageListConnector::GetColorAtPoint(POINT, int, int)
{
    return kWhite;
}

void TXKTImageListConnector::Draw(TCanvas& canvas, int x, int y, int list, int item)
{
    if (TCustomImageList* images = ListOf(list))
        images->Draw(canvas, x, y, item, true);
}

RECT TXKTImageListConnector::DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int list,
                                     int item)
{
    TBitmap image;
    GetBitmapItem(list, item, &image);
    return XKTBmpDraw(canvas, rect, image, flags, image.TransparentColor());
}

void TXKTImageListConnector::ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset,
                                      TColor color, int list, int item)
{
    TBitmap image;
    GetBitmapItem(list, item, &image);
    XKTBmpClipDraw(canvas, rect, image, flags, offset, color);
}
