// Pictures as stored forms hold them (graphics/PictureData.h), read without
// the system: a bitmap's file image through the BMP reader, any other class
// refused as unknown. For the stored forms' tests and fuzz harnesses.
#pragma once

#include "graphics/BmpFormat.h"
#include "graphics/PictureData.h"
#include "streams/Stream.h"
#include "support/AsciiCase.h"
#include "support/Exceptions.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// The rest of the stream; no bytes are no picture. EClassNotFound for a
// class other than TBitmap, EReadError for a damaged name or image.
inline PictureData ReadStoredPicture(TStream& stream)
{
    std::string bytes(static_cast<std::size_t>(stream.Size() - stream.Position()), '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    if (bytes.empty())
        return {};
    PictureData picture = ParsePictureData(bytes);
    if (!EqualsIgnoringAsciiCase(picture.className, "TBitmap"))
        throw EClassNotFound("Picture class " + picture.className + " not found");
    try {
        ParseBmp(
            std::span(reinterpret_cast<const std::uint8_t*>(picture.image.data()), picture.image.size()));
    } catch (const std::runtime_error& fault) {
        throw EReadError(picture.className + " picture: " + fault.what());
    }
    return picture;
}

inline void WriteStoredPicture(TStream& stream, const PictureData& picture)
{
    if (!picture.className.empty())
        stream.WriteBuffer(WritePictureData(picture.className, picture.image));
}

// A stored bitmap of 3 x 2 pixels, 24 bits each.
inline PictureData SmallStoredBitmap()
{
    BmpImage image;
    image.width = 3;
    image.height = 2;
    image.bitsPerPixel = 24;
    image.pixels.resize(BmpStride(3, 24) * 2);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint8_t>(i * 29);
    const std::vector<std::uint8_t> file = WriteBmp(image);
    return PictureData{"TBitmap", std::string(file.begin(), file.end())};
}
