#include "lists/Xktgraphiclist.h"

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "persistence/Filer.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"
#include "draw/Xktutils_bitmaps.h"
#include "draw/Xktutils_bmpDraw.h"

namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kNoColor = 0x1FFFFFFF;

} // namespace

void TXKTGraphicListItem::PublishProperties(TPropertyTable& table)
{
    table.Property("Name", &TXKTGraphicListItem::Name, &TXKTGraphicListItem::SetName);
}

TXKTGraphicListItem::TXKTGraphicListItem()
{
    picture_.OnChange = [this] {
        if (auto* items = dynamic_cast<TXKTGraphicListItems*>(Collection()))
            items->List().EntryChanged();
    };
}

void TXKTGraphicListItem::SetName(const std::string& name)
{
    if (name == name_)
        return;
    name_ = name;
    Changed(false);
}

std::string TXKTGraphicListItem::DisplayName() const
{
    return name_.empty() ? TCollectionItem::DisplayName() : name_;
}

void TXKTGraphicListItem::Assign(const TPersistent* source)
{
    const auto* item = dynamic_cast<const TXKTGraphicListItem*>(source);
    if (item == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    if (item == this)
        return;
    picture_.Assign(item->picture_);
    name_ = item->name_;
    Changed(false);
}

void TXKTGraphicListItem::DefineProperties(TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
    const TGraphic* graphic = picture_.Graphic();
    filer.DefineBinaryProperty(
        "Picture", [this](TStream& stream) { picture_.ReadData(stream); },
        [this](TStream& stream) { picture_.WriteData(stream); }, graphic != nullptr && !graphic->Empty());
}

TXKTGraphicListItems::TXKTGraphicListItems(TXKTGraphicList& list)
    : TOwnedCollection(&list, ItemsOf<TXKTGraphicListItem>()), list_(list)
{
}

void TXKTGraphicListItems::Update(TCollectionItem* /*item*/)
{
    list_.EntryChanged();
}

void TXKTGraphicList::PublishProperties(TPropertyTable& table)
{
    table.SubObject("Graphics", [](const TObject& object) -> TPersistent* {
        return &const_cast<TXKTGraphicList&>(static_cast<const TXKTGraphicList&>(object)).graphics_;
    });
}

TXKTGraphicList::TXKTGraphicList(TComponent* owner, std::string name)
    : TXKTCustomImageList(owner, std::move(name), TXKTListItemClassType::icBitmap), graphics_(*this),
      named_(std::make_unique<TXKTListItem>())
{
}

TXKTListItem& TXKTGraphicList::GetItem(int index) const
{
    named_->SetDescription(graphics_.Items(index).Name());
    return *named_;
}

TGraphic* TXKTGraphicList::GraphicOf(int list) const
{
    if (list < 0 || list >= graphics_.Count())
        return nullptr;
    return graphics_.Items(list).Picture().Graphic();
}

TCanvas* TXKTGraphicList::BmpCanvas(int)
{
    return nullptr;
}

RECT TXKTGraphicList::ItemRect(int list, int)
{
    TGraphic* graphic = GraphicOf(list);
    return graphic != nullptr ? RECT{0, 0, graphic->Width(), graphic->Height()} : RECT{};
}

int TXKTGraphicList::Dimensions(int list, int which)
{
    TGraphic* graphic = GraphicOf(list);
    if (graphic == nullptr)
        return 0;
    switch (which) {
    case 0:
        return graphic->Width();
    case 1:
        return graphic->Height();
    default:
        return 0;
    }
}

int TXKTGraphicList::ItemCount(int list)
{
    return GraphicOf(list) != nullptr ? 1 : 0;
}

bool TXKTGraphicList::IsValidItem(int list, int)
{
    return GraphicOf(list) != nullptr;
}

void TXKTGraphicList::GetBitmapItem(int list, int item, TBitmap* bitmap)
{
    TGraphic* graphic = GraphicOf(list);
    if (bitmap == nullptr || graphic == nullptr)
        return;
    if (auto* picture = dynamic_cast<TBitmap*>(graphic)) {
        bitmap->Assign(*picture);
        return;
    }
    XKTBmpCreateFromRect(bitmap, ItemRect(list, item), kWhite);
    bitmap->Canvas().Draw(0, 0, *graphic);
}

bool TXKTGraphicList::Masked(int)
{
    return false;
}

HPALETTE TXKTGraphicList::Palette(int list)
{
    auto* bitmap = dynamic_cast<TBitmap*>(GraphicOf(list));
    return bitmap != nullptr ? bitmap->Palette() : nullptr;
}

TColor TXKTGraphicList::TransparentColor(int list, int item)
{
    TGraphic* graphic = GraphicOf(list);
    if (graphic == nullptr)
        return kNoColor;
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic))
        return bitmap->TransparentColor();
    TBitmap image;
    GetBitmapItem(list, item, &image);
    return image.TransparentColor();
}

TColor TXKTGraphicList::GetColorAtPoint(POINT, int, int)
{
    return kWhite;
}

void TXKTGraphicList::Draw(TCanvas& canvas, int x, int y, int list, int)
{
    if (TGraphic* graphic = GraphicOf(list))
        canvas.Draw(x, y, *graphic);
}

RECT TXKTGraphicList::DrawExt(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int list, int item)
{
    TBitmap image;
    GetBitmapItem(list, item, &image);
    return XKTBmpDraw(canvas, rect, image, flags, image.TransparentColor());
}

void TXKTGraphicList::ClipDraw(TCanvas& canvas, const RECT& rect, std::uint16_t flags, int offset,
                               TColor color, int list, int item)
{
    TBitmap image;
    GetBitmapItem(list, item, &image);
    XKTBmpClipDraw(canvas, rect, image, flags, offset, color);
}
