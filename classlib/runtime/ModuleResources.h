#pragma once

// The string table and bitmaps of a loaded module (the program or a DLL).

#include "streams/Resources.h"

#include <windows.h>

class TModuleResources : public TResources {
public:
    // The module must stay loaded while this object is used.
    explicit TModuleResources(HMODULE module) : module_(module) {}

    std::optional<std::string> FindString(int id) const override;
    std::optional<std::vector<std::uint8_t>> FindBitmap(int id) const override;

private:
    HMODULE module_; // not owned
};
