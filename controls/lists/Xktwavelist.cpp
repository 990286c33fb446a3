/*
 * Makes a wave an entry of a list container and moves it to and from the entry's record. A flag
 * bit tells whether wave data follows the header: WriteFlag and WriteData both decide by GetEmpty,
 * and ReadData goes by the bit. The list class only names its entry type and creates the entries.
 */
#include "lists/Xktwavelist.h"

#include "persistence/PropertyTable.h"

#include "lists/Xktcont_file.h"
#include "storage/Xktstreamutils.h"

TXKTWaveListItem::TXKTWaveListItem(TComponent* owner, std::string name) : TXKTListItem(owner, std::move(name))
{
}

std::uint8_t TXKTWaveListItem::WriteFlag() const
{
    return TXKTListItem::WriteFlag() | (GetEmpty() ? 0 : kXKTItemHasData);
}

void TXKTWaveListItem::WriteData(TStream& stream)
{
    WriteHeader(stream);
    if (!GetEmpty())
        stWriteWave(stream, wave_, Compressed());
}

// The header has to be read first, as its flags decide whether a payload follows. Without the data
// bit the wave is emptied, so an earlier sound does not survive the read.
void TXKTWaveListItem::ReadData(TStream& stream)
{
    const std::uint8_t flags = ReadHeader(stream);
    if ((flags & kXKTItemHasData) != 0)
        stReadWave(stream, wave_, Compressed());
    else
        wave_.FreeWave();
}

// Null or an entry of another class goes to the inherited Assign.
void TXKTWaveListItem::Assign(const TPersistent* source)
{
    const auto* item = dynamic_cast<const TXKTWaveListItem*>(source);
    if (item == nullptr) {
        TXKTListItem::Assign(source);
        return;
    }
    if (item == this)
        return;
    AssignStd(*item);
    wave_.Assign(&item->wave_);
}

bool XKTWVLGetItem(const std::string& fileName, int index, TXKTWave& wave)
{
    TXKTWaveListItem item;
    const bool read = XKTListGetItemFromFile(fileName, TXKTListItemClassType::icWave, nullptr, index, item);
    // The copy is made whatever the reader returned, so after false `wave` no longer holds its
    // former sound.
    wave.Assign(&item.Wave());
    return read;
}

TXKTWaveList::TXKTWaveList(TComponent* owner, std::string name)
    : TXKTCustomContainer(owner, std::move(name), TXKTListItemClassType::icWave)
{
}

// GetArrayItem and GetArrayNameItem cast without a check and rely on this type.
TXKTListItem& TXKTWaveList::CreateItem()
{
    return Create<TXKTWaveListItem>(*this);
}

// Also in the entry's record; written as ordinary properties as well.
void TXKTWaveListItem::PublishProperties(TPropertyTable& table)
{
    table.Property("Description", &TXKTWaveListItem::Description, &TXKTWaveListItem::SetDescription);
    table.Property("Ident", &TXKTWaveListItem::Ident, &TXKTWaveListItem::SetIdent).Default = 0;
}

void TXKTWaveList::PublishProperties(TPropertyTable& table)
{
    table.Property("DefaultCompressed", &TXKTWaveList::DefaultCompressed, &TXKTWaveList::SetDefaultCompressed)
        .Default = 0;
}
