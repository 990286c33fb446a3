#include "win/support/RasterFont.h"

#include <algorithm>
#include <iterator>

std::vector<unsigned char> RasterFontFile()
{
    const int first = 32, last = 126, height = 13, count = last - first + 2;
    const int table = 118, bits = table + 4 * count, face = bits + (last - first + 1) * height;
    const char name[] = "XktRaster";
    static_assert(sizeof name == sizeof InstalledRasterFont::kFace);
    std::vector<unsigned char> file(static_cast<size_t>(face) + sizeof name);
    const auto put = [&](int at, unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[static_cast<size_t>(at + i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    put(0, 0x0200, 2); // version
    put(2, static_cast<unsigned>(file.size()), 4);
    put(68, 10, 2); // points
    put(70, 96, 2); // vertical and horizontal resolution
    put(72, 96, 2);
    put(74, 10, 2);     // ascent
    put(83, 400, 2);    // weight
    put(86, 8, 2);      // pixel width (fixed)
    put(88, height, 2); // pixel height
    put(90, 0x30, 1);   // fixed pitch, modern
    put(91, 8, 2);      // average and maximum width
    put(93, 8, 2);
    put(95, first, 1);
    put(96, last, 1);
    put(97, '?' - first, 1);                  // default character
    put(98, ' ' - first, 1);                  // break character
    put(99, 2 * (last - first + 1), 2);       // width bytes
    put(105, static_cast<unsigned>(face), 4); // face name
    put(113, static_cast<unsigned>(bits), 4); // bits
    for (int c = 0; c < count; ++c) {
        put(table + 4 * c, 8, 2);
        put(table + 4 * c + 2, static_cast<unsigned>(bits + std::min(c, count - 2) * height), 2);
    }
    for (int i = bits; i < face; ++i)
        file[static_cast<size_t>(i)] = 0x80;
    std::copy(std::begin(name), std::end(name), file.begin() + face);
    return file;
}

InstalledRasterFont::InstalledRasterFont()
{
    std::vector<unsigned char> file = RasterFontFile();
    DWORD installed = 0;
    resource_ = AddFontMemResourceEx(file.data(), static_cast<DWORD>(file.size()), nullptr, &installed);
}

InstalledRasterFont::~InstalledRasterFont()
{
    if (resource_)
        RemoveFontMemResourceEx(resource_);
}
