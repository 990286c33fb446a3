// The search of a module's debug information: any bytes as the data, looked up at addresses
// inside and around the encoded units, with and without a password, in both data versions.
#include "unit/crashreport/DebugInfoReproducers.h"
#include "fuzz/FuzzDriver.h"
#include "symbols/DebugInfo.h"
#include "base/Qzencrypt.h"

#include <cstring>

using namespace crashreport;

namespace {

constexpr std::uint64_t kBase = 0x10001000; // module base + 0x1000

TQzCipher Keyed(const std::string& password)
{
    TQzCipher c;
    c.InitKey(password);
    return c;
}

std::vector<TQzUnit> SampleUnits()
{
    TQzUnit player;
    player.name = "Player.cpp";
    player.codeSize = 0x60;
    player.rows = {
        {0x10, 10, "TPlayer.Start"}, {0x18, 12, ""}, {0x30, 11, ""}, {0x40, 20, ".Stop"}, {0x50, 25, ""}};
    TQzUnit other;
    other.name = "Other";
    other.codeSize = 0x20;
    other.rows = {{0x100, 5, "Run"}, {0x110, 6, ""}};
    TQzUnit far;
    far.name = std::string(100, 'U');
    far.codeSize = 0x10000;
    far.rows = {{0x200, 1, std::string(90, 'C') + "." + std::string(90, 'M')}, {0x8000, 70000, ""}};
    return {player, other, far};
}

// A procedure with a stack frame at every address that is a multiple of 0x10.
bool FramedCode(std::uint64_t address, void* buffer, std::size_t size)
{
    static const std::uint8_t frame[] = {0x55, 0x8B, 0xEC, 0x90};
    if (address % 0x10 != 0 || size > sizeof frame)
        return false;
    std::memcpy(buffer, frame, size);
    return true;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    std::vector<std::string> seeds;
    for (const char* password : {"", "secret"}) {
        const auto info = EncodeDebugInfo(SampleUnits(), Keyed(password));
        seeds.emplace_back(info.begin(), info.end());
    }
    for (const DebugInfoReproducer& data : LineStepsPast32Bits())
        seeds.push_back(data.bytes);
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    static const TQzCipher cipher = Keyed("");
    static const std::uint32_t offsets[] = {0x0, 0x10, 0x18, 0x3F, 0x50, 0x105, 0x300, 0x9000, 0xFFFFFFFF};
    int round = 0;
    for (std::uint32_t offset : offsets) {
        const TQzNameCoding coding{round % 3 == 2 ? 450 : 6010, round % 2 ? nullptr : &cipher};
        TQzDebugLocation where;
        FindDebugLocation(data, size, coding, kBase, kBase + offset, round % 2 ? CodeReader() : FramedCode,
                          where);
        ++round;
    }
}
