/*
 * Stores points as packed integers in the pointer slots of a TList; these pointers are plain
 * values and must never be dereferenced. PutPoint, AddPoint and DeletePoint end in GetChange,
 * which holds OnChange back while an update bracket is open.
 */
#include "parts/Xktpointlist.h"

namespace {

void* ItemOf(std::uint32_t packed)
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(packed));
}

std::uint32_t PackedOf(const void* item)
{
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item));
}

} // namespace

std::uint32_t TXKTPointList::Pack(const TPoint& point)
{
    // Without the mask a negative Y would overwrite X's half. (-1, 2) packs to 0xFFFF0002 and the
    // signed casts in Unpack restore it, while an X of 40000 comes back as -25536.
    return (static_cast<std::uint32_t>(point.X) << 16) | (static_cast<std::uint32_t>(point.Y) & 0xFFFFu);
}

TPoint TXKTPointList::Unpack(std::uint32_t item)
{
    return {static_cast<std::int16_t>(item >> 16), static_cast<std::int16_t>(item & 0xFFFFu)};
}

void TXKTPointList::GetPoint(int index, TPoint& point) const
{
    if (index > Count() - 1)
        return;
    point = Unpack(PackedOf(Get(index)));
}

void TXKTPointList::PutPoint(int index, const TPoint& point)
{
    if (index > Count() - 1)
        return;
    Put(index, ItemOf(Pack(point)));
    GetChange(this);
}

void TXKTPointList::AddPoint(const TPoint& point)
{
    Add(ItemOf(Pack(point)));
    GetChange(this);
}

std::vector<TPoint> TXKTPointList::Points() const
{
    std::vector<TPoint> points;
    points.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i)
        points.push_back(Unpack(PackedOf(Get(i))));
    return points;
}

void TXKTPointList::DeletePoint(int index)
{
    Delete(index);
    GetChange(this);
}

void TXKTPointList::Clone(TXKTPointList* dest) const
{
    // Cloning a list onto itself would clear the points before they are read.
    if (dest == nullptr || dest == this)
        return;
    dest->Clear();
    for (int i = 0; i < Count(); ++i)
        dest->AddPoint(Unpack(PackedOf(Get(i))));
}

void TXKTPointList::EndUpdate(bool notify)
{
    if (updateCount_ == 0)
        return;
    // Lowered before GetChange tests it, so in nested brackets only the outermost EndUpdate can
    // fire the event.
    --updateCount_;
    if (notify)
        GetChange(this);
}

void TXKTPointList::GetChange(TObject* sender)
{
    if (updateCount_ <= 0 && OnChange)
        OnChange(sender != nullptr ? *sender : *this);
}
