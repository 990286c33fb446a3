#include "forms/Xktregionmask.h"

#include "support/Exceptions.h"
#include "persistence/Filer.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"
#include "storage/Xktstreamutils_bitmap.h"
#include "forms/Xktregion.h"

#include <algorithm>

void TXKTRegionMask::PublishProperties(TPropertyTable& table)
{
    // Always written: the reader of "RegionData" needs it first.
    table.Property("RegionDataSize", &TXKTRegionMask::RegionDataSize, &TXKTRegionMask::SetDataSize);
    table.Property("Compressed", &TXKTRegionMask::Compressed, &TXKTRegionMask::SetCompressed).Default = 0;
    table
        .Enumeration("PixelFormat", &TXKTRegionMask::PixelFormat, &TXKTRegionMask::SetPixelFormat,
                     {"spfDefault", "spfMono", "spf4bit", "spf8bit"})
        .Default = 0;
}

TXKTRegionMask::TXKTRegionMask()
{
    bitmaps_[0] = std::make_unique<TBitmap>();
}

TXKTRegionMask::~TXKTRegionMask() = default;

void TXKTRegionMask::SetRegionData(std::vector<std::uint8_t> data)
{
    data_ = std::move(data);
    dataSize_ = static_cast<std::int32_t>(data_.size());
}

void TXKTRegionMask::GetMem()
{
    data_.assign(dataSize_ > 0 ? static_cast<std::size_t>(dataSize_) : 0, 0);
}

void TXKTRegionMask::FreeMem()
{
    data_.clear();
    dataSize_ = 0;
}

void TXKTRegionMask::GetRegionData(HRGN region)
{
    if (data_.empty())
        return;
    ::GetRegionData(region, static_cast<DWORD>(data_.size()), reinterpret_cast<RGNDATA*>(data_.data()));
}

HRGN TXKTRegionMask::CreateRegion() const
{
    if (dataSize_ <= 0 || data_.size() < static_cast<std::size_t>(dataSize_))
        return nullptr;
    return XKTCreateRegionFromData(std::span(data_.data(), static_cast<std::size_t>(dataSize_)));
}

void TXKTRegionMask::CreateBorderUpBmp()
{
    if (!bitmaps_[1])
        bitmaps_[1] = std::make_unique<TBitmap>();
}

void TXKTRegionMask::CreateBorderDnBmp()
{
    if (!bitmaps_[2])
        bitmaps_[2] = std::make_unique<TBitmap>();
}

void TXKTRegionMask::SetBorderBmp(int index, const TBitmap& bitmap)
{
    if (index < 0 || index > 2)
        return;
    if (!bitmaps_[index])
        bitmaps_[index] = std::make_unique<TBitmap>();
    bitmaps_[index]->Assign(bitmap);
}

void TXKTRegionMask::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TXKTRegionMask*>(source);
    if (!other) {
        TXKTObject::Assign(source);
        return;
    }
    if (other == this)
        return;
    data_.clear();
    dataSize_ = 0;
    if (other->dataSize_ <= 0)
        return;
    dataSize_ = other->dataSize_;
    data_ = other->data_;
    for (int i = 0; i < 3; ++i) {
        if (other->bitmaps_[i])
            SetBorderBmp(i, *other->bitmaps_[i]);
        else if (i > 0)
            bitmaps_[i].reset();
    }
}

bool TXKTRegionMask::HasBitmap(int index) const
{
    return bitmaps_[index] && !bitmaps_[index]->Empty();
}

void TXKTRegionMask::DefineProperties(TFiler& filer)
{
    TXKTObject::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "RegionData", [this](TStream& stream) { ReadData(stream); },
        [this](TStream& stream) { stream.WriteBuffer(data_.data(), static_cast<std::size_t>(dataSize_)); },
        dataSize_ != 0 && data_.size() >= static_cast<std::size_t>(std::max<std::int32_t>(dataSize_, 0)));
    const char* names[] = {"BorderBmp", "BorderUpBmp", "BorderDnBmp"};
    for (int i = 0; i < 3; ++i)
        filer.DefineBinaryProperty(
            names[i], [this, i](TStream& stream) { ReadBitmap(stream, i); },
            [this, i](TStream& stream) { WriteBitmap(stream, i); }, HasBitmap(i));
}

void TXKTRegionMask::ReadData(TStream& stream)
{
    // The size comes from the form file: it must fit in the bytes the property holds.
    if (dataSize_ < 0 || dataSize_ > stream.Size() - stream.Position())
        throw EReadError(RtlText::ReadError);
    data_.assign(static_cast<std::size_t>(dataSize_), 0);
    if (dataSize_ > 0)
        stream.ReadBuffer(data_.data(), data_.size());
}

void TXKTRegionMask::ReadBitmap(TStream& stream, int index)
{
    std::uint8_t flag = 0;
    stream.ReadBuffer(&flag, 1);
    compressed_ = flag != 0;
    if (!bitmaps_[index])
        bitmaps_[index] = std::make_unique<TBitmap>();
    stReadBitmap(stream, *bitmaps_[index], compressed_);
}

void TXKTRegionMask::WriteBitmap(TStream& stream, int index)
{
    const std::uint8_t flag = compressed_ ? 1 : 0;
    stream.WriteBuffer(&flag, 1);
    stWriteBitmap(stream, *bitmaps_[index], compressed_);
}
