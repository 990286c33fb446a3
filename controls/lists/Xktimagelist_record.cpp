#include "lists/Xktimagelist_strip.h"

#include "support/Exceptions.h"
#include "streams/FileStream.h"
#include "persistence/Filer.h"
#include "lists/Xktcont_stream.h"
#include "lists/Xktimagelist_growth.h"
#include "storage/Xktstreamutils.h"
#include "storage/Xktstreamutils_bitmap.h"

namespace {

// The offset of the record in a strip file: signature and two integers.
constexpr std::int32_t kStripRecordOffset = 17;

[[noreturn]] void ReadError()
{
    throw EReadError(RtlText::ReadError);
}

} // namespace

void TXKTImageListItem::WriteData(TStream& stream)
{
    WriteHeader(stream);
    stWriteInteger(stream, height_);
    stWriteInteger(stream, width_);
    stWriteInteger(stream, allocBy_);
    const std::uint8_t masked = masked_ ? 1 : 0;
    stream.WriteBuffer(&masked, 1);
    const int count = GetCount();
    stWriteInteger(stream, count);
    if (count == 0)
        return;
    image_.SetSize(used_, height_);
    stWriteBitmap(stream, image_, Compressed(), XKTPixelFormatColors[static_cast<std::size_t>(pixelFormat_)]);
    if (masked_)
        stWriteBitmap(stream, mask_, Compressed(), 2);
}

void TXKTImageListItem::ReadData(TStream& stream)
{
    const std::uint8_t flags = ReadHeader(stream);
    const std::int32_t height = XKTReadInt32(stream);
    const std::int32_t width = XKTReadInt32(stream);
    const std::int32_t allocBy = XKTReadInt32(stream);
    std::uint8_t masked = 0;
    stream.ReadBuffer(&masked, 1);
    if (height < 1 || width < 1 || width > kXKTMaxStripWidth)
        ReadError();
    pixelFormat_ = XKTPixelFormatOfFlags(flags);
    height_ = height;
    width_ = width;
    allocBy_ = allocBy;
    masked_ = masked != 0;
    ReadStream(stream);
}

void TXKTImageListItem::ReadStream(TStream& stream)
{
    Clear();
    const std::int32_t count = XKTReadInt32(stream);
    if (count < 0 || count > kXKTMaxStripWidth / width_)
        ReadError();
    if (count == 0)
        return;
    try {
        stReadBitmap(stream, image_, Compressed());
        if (masked_) {
            stReadBitmap(stream, mask_, Compressed());
            mask_.SetMonochrome(true);
        } else {
            mask_.SetSize(0, height_);
        }
        // Every cell must lie in the strips read.
        if (image_.Height() != height_ || image_.Width() < count * width_ ||
            image_.Width() > kXKTMaxStripWidth ||
            (masked_ && (mask_.Height() != height_ || mask_.Width() < count * width_)))
            ReadError();
    } catch (...) {
        Clear();
        throw;
    }
    used_ = count * width_;
    for (std::int32_t i = 0; i < count; ++i)
        cells_.push_back(static_cast<std::int16_t>(i * width_));
}

void TXKTImageListItem::DefineProperties(TFiler& filer)
{
    TXKTListItem::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Bitmap", [this](TStream& stream) { ReadStream(stream); }, nullptr, false);
}

void TXKTImageListItem::SaveToFile(const std::string& fileName)
{
    TFileStream file(fileName, FileMode::Create);
    file.WriteBuffer(XKTICSignatureBytes(TXKTListItemClassType::icImageList));
    stWriteInteger(file, 1);
    stWriteInteger(file, kStripRecordOffset);
    WriteData(file);
}

void TXKTImageListItem::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, FileMode::OpenRead);
    const std::string signature = XKTICSignatureBytes(TXKTListItemClassType::icImageList);
    std::string head(signature.size(), '\0');
    if (file.Read(head.data(), head.size()) != head.size() || head != signature)
        throw Exception(XKTCannotOpenFileText(std::string(ClassName())));
    file.SetPosition(kStripRecordOffset);
    ReadData(file);
}
