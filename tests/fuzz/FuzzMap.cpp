// The linker map reader: any text parsed (false with an error is the refusal), then every unit
// and procedure start located. Seeds: the maps in seeds/map and one made here.
#include "fuzz/FuzzDriver.h"
#include "symbols/LinkerMap.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    return {
        "Linker script and memory map\n\n"
        "                0x00400000                __image_base__ = 0x400000\n"
        ".text           0x00401000     0x1000\n"
        " .text          0x00401000      0x200 obj/Main.cpp.obj\n"
        "                0x00401010                main\n"
        "                0x00401100                TForm::Show()\n"
        " .text$_ZN5TForm4HideEv\n"
        "                0x00401200       0x40 lib.a(Form.cpp.obj)\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    TQzMapReader map;
    if (!map.Parse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (map.Error().empty())
            FuzzFail("a refused map without an error");
        return;
    }
    TQzSourceLocation location;
    for (const auto& unit : map.Units()) {
        map.Locate(unit.start, location);
        map.Locate(unit.start + unit.size, location);
        MapUnitName(unit.name);
    }
    for (const auto& procedure : map.Procedures())
        map.Locate(procedure.start, location);
    map.Locate(0, location);
    map.Locate(~std::uint64_t(0), location);
}
