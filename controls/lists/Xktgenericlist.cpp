#include "lists/Xktgenericlist.h"

#include "persistence/PropertyTable.h"

#include "lists/Xktcont_stream.h"
#include "storage/Xktstreamutils.h"

#include <algorithm>

namespace {

void WriteShortString(TStream& stream, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 255);
    const auto lengthByte = static_cast<std::uint8_t>(length);
    stream.WriteBuffer(&lengthByte, 1);
    stream.WriteBuffer(text.data(), length);
}

std::string ReadShortString(TStream& stream)
{
    std::uint8_t length = 0;
    stream.ReadBuffer(&length, 1);
    std::string text(length, '\0');
    stream.ReadBuffer(text.data(), text.size());
    return text;
}

} // namespace

TXKTGenericListItem::TXKTGenericListItem(TComponent* owner, std::string name)
    : TXKTListItem(owner, std::move(name))
{
}

void TXKTGenericListItem::FreeData()
{
    data_.Clear();
    dataFileName_.clear();
}

std::uint8_t TXKTGenericListItem::WriteFlag() const
{
    return TXKTListItem::WriteFlag() | (GetEmpty() ? 0 : kXKTItemHasData);
}

void TXKTGenericListItem::WriteData(TStream& stream)
{
    WriteHeader(stream);
    if (!GetEmpty()) {
        if (Compressed()) {
            data_.SetPosition(0);
            SaveCompressedStream(data_, stream, data_.Size());
        } else {
            stWriteInteger(stream, static_cast<std::int32_t>(data_.Size()));
            stream.WriteBuffer(data_.Memory(), static_cast<std::size_t>(data_.Size()));
        }
    }
    WriteShortString(stream, dataFileName_);
}

void TXKTGenericListItem::ReadData(TStream& stream)
{
    const std::uint8_t flags = ReadHeader(stream);
    data_.Clear();
    if ((flags & kXKTItemHasData) != 0) {
        if (Compressed()) {
            LoadCompressedStream(stream, data_);
        } else {
            const std::int32_t size = stReadCheckedSize(stream);
            data_.SetSize(size);
            stream.ReadBuffer(data_.Memory(), static_cast<std::size_t>(size));
        }
        data_.SetPosition(0);
    }
    dataFileName_ = ReadShortString(stream);
}

void TXKTGenericListItem::Assign(const TPersistent* source)
{
    const auto* item = dynamic_cast<const TXKTGenericListItem*>(source);
    if (item == nullptr) {
        TXKTListItem::Assign(source);
        return;
    }
    if (item == this)
        return;
    AssignStd(*item);
    dataFileName_ = item->dataFileName_;
    data_.Clear();
    item->SaveToStream(data_);
    data_.SetPosition(0);
}

TXKTGenericList::TXKTGenericList(TComponent* owner, std::string name)
    : TXKTCustomContainer(owner, std::move(name), TXKTListItemClassType::icGeneric)
{
}

TXKTListItem& TXKTGenericList::CreateItem()
{
    return Create<TXKTGenericListItem>(*this);
}

void TXKTGenericList::PublishProperties(TPropertyTable& table)
{
    table
        .Property("DefaultCompressed", &TXKTGenericList::DefaultCompressed,
                  &TXKTGenericList::SetDefaultCompressed)
        .Default = 0;
}
