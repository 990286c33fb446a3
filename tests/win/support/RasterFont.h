#pragma once

// A raster (non-TrueType) font of the tests' own, face "XktRaster": 13 pixels high, 8 wide,
// characters 32 to 126, each a bar in the first column. Installed for this process while the
// object lives.

#include <windows.h>

#include <vector>

class InstalledRasterFont {
public:
    static constexpr char kFace[] = "XktRaster";

    InstalledRasterFont();
    ~InstalledRasterFont();
    InstalledRasterFont(const InstalledRasterFont&) = delete;
    InstalledRasterFont& operator=(const InstalledRasterFont&) = delete;

    bool Installed() const { return resource_ != nullptr; }

private:
    HANDLE resource_ = nullptr;
};

// The font file (version 2.0) itself.
std::vector<unsigned char> RasterFontFile();
