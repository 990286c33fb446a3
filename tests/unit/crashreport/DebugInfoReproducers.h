// Debug information the line search once overflowed on, as bytes: one unit "Unit" of 0x40 bytes
// (its name under the cipher of the empty password, coding 6010), its first line at the edge
// of the 32-bit range and one line step of 8 bytes past it. Read by the search's unit tests
// and seeded into its fuzz harness.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DebugInfoReproducer {
    const char* what;
    std::int32_t firstLine;
    std::string bytes;
};

inline std::vector<DebugInfoReproducer> LineStepsPast32Bits()
{
    return {
        {"line 0x7FFFFFFE, then 5 more", 0x7FFFFFFE,
         std::string(
             "\x01\x00\x00\x00\x04\x65\xD0\x16\xD7\xFE\xFF\xFF\x7F\x00\x00\x00\x00\x40\x00\x00\x00\x02\x00"
             "\x00\x00\x73\x20",
             27)},
        {"line -0x7FFFFFFF, then 5 fewer", -0x7FFFFFFF,
         std::string(
             "\x01\x00\x00\x00\x04\x65\xD0\x16\xD7\x01\x00\x00\x80\x00\x00\x00\x00\x40\x00\x00\x00\x04\x00"
             "\x00\x00\xAB\xFF\x7F\x00",
             29)},
        {"line 0x7FFFFFFF, then 32767 more", 0x7FFFFFFF,
         std::string(
             "\x01\x00\x00\x00\x04\x65\xD0\x16\xD7\xFF\xFF\xFF\x7F\x00\x00\x00\x00\x40\x00\x00\x00\x04\x00"
             "\x00\x00\xEB\xFF\x77\x00",
             29)},
    };
}
