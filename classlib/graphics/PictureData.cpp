/*
 * Joins a graphic's class name and its file image into one byte string and splits it again. Both
 * directions apply the same identifier check, so a name that can be written can also be parsed.
 */
#include "graphics/PictureData.h"

#include "support/Exceptions.h"

#include <cstdint>

namespace {

bool Identifier(std::string_view name)
{
    if (name.empty() || (name.front() >= '0' && name.front() <= '9'))
        return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

} // namespace

PictureData ParsePictureData(std::string_view bytes)
{
    if (bytes.empty())
        throw EReadError("Picture data is not valid: no class name");
    // Read as unsigned, since a plain char may be negative for lengths above 127. The subtraction
    // below cannot wrap because empty input was refused above.
    const std::size_t length = static_cast<std::uint8_t>(bytes.front());
    if (length > bytes.size() - 1)
        throw EReadError("Picture data is not valid: the class name is cut short");
    const std::string_view name = bytes.substr(1, length);
    if (!Identifier(name))
        throw EReadError("Picture data is not valid: the class name is damaged");
    // For "TBitmap" the length byte is 7, the name fills bytes 1 to 7 and the image starts at byte
    // 8.
    return PictureData{std::string(name), std::string(bytes.substr(1 + length))};
}

std::string WritePictureData(std::string_view className, std::string_view image)
{
    if (className.size() > 255 || !Identifier(className))
        throw EWriteError("Picture data: \"" + std::string(className) + "\" is no class name");
    std::string bytes(1, static_cast<char>(className.size()));
    bytes.append(className);
    bytes.append(image);
    return bytes;
}
