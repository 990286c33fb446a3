#include "lists/Xktstringlist.h"

#include "persistence/PropertyTable.h"

#include "storage/Xktstreamutils.h"

TXKTStringListItem::TXKTStringListItem(TComponent* owner, std::string name)
    : TXKTListItem(owner, std::move(name))
{
}

std::uint8_t TXKTStringListItem::WriteFlag() const
{
    return TXKTListItem::WriteFlag() | (GetEmpty() ? 0 : kXKTItemHasData);
}

void TXKTStringListItem::WriteData(TStream& stream)
{
    WriteHeader(stream);
    if (!GetEmpty())
        stWriteStringList(stream, items_, Compressed());
}

void TXKTStringListItem::ReadData(TStream& stream)
{
    const std::uint8_t flags = ReadHeader(stream);
    if ((flags & kXKTItemHasData) != 0)
        stReadStringList(stream, items_, Compressed());
    else
        items_.Clear();
}

void TXKTStringListItem::Assign(const TPersistent* source)
{
    if (const auto* item = dynamic_cast<const TXKTStringListItem*>(source)) {
        if (item != this) {
            AssignStd(*item);
            items_.Assign(&item->items_);
        }
        return;
    }
    if (const auto* lines = dynamic_cast<const TStringList*>(source)) {
        items_.Assign(lines);
        return;
    }
    TXKTListItem::Assign(source);
}

TXKTStringList::TXKTStringList(TComponent* owner, std::string name)
    : TXKTCustomContainer(owner, std::move(name), TXKTListItemClassType::icStringList)
{
}

TXKTListItem& TXKTStringList::CreateItem()
{
    return Create<TXKTStringListItem>(*this);
}

// Also in the entry's record; written as ordinary properties as well.
void TXKTStringListItem::PublishProperties(TPropertyTable& table)
{
    table.Property("Description", &TXKTStringListItem::Description, &TXKTStringListItem::SetDescription);
    table.Property("Ident", &TXKTStringListItem::Ident, &TXKTStringListItem::SetIdent).Default = 0;
}

void TXKTStringList::PublishProperties(TPropertyTable& table)
{
    table
        .Property("DefaultCompressed", &TXKTStringList::DefaultCompressed,
                  &TXKTStringList::SetDefaultCompressed)
        .Default = 0;
}
