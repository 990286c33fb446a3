// A fake process memory for the crash reporter's tests: mapped regions, nothing else readable.
#pragma once

#include "symbols/StackScan.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

// Serves reads from byte vectors keyed by their base address, and a read must lie wholly inside
// one region. Read asks IsReadable first, so a refused read leaves the buffer untouched.
class FakeQzMemory : public crashreport::IQzMemory {
public:
    void Map(std::uint64_t base, std::vector<std::uint8_t> bytes) { regions_[base] = std::move(bytes); }
    std::vector<std::uint8_t>& Region(std::uint64_t base) { return regions_[base]; }

    bool IsReadable(std::uint64_t address, std::size_t size) const override
    {
        // The candidate is the last region starting at or below the address: with regions at
        // 0x1000 and 0x3000, address 0x1800 finds 0x3000 and steps back to 0x1000.
        auto it = regions_.upper_bound(address);
        if (it == regions_.begin())
            return false;
        --it;
        return address >= it->first && address - it->first + size <= it->second.size();
    }
    bool Read(std::uint64_t address, void* buffer, std::size_t size) const override
    {
        if (!IsReadable(address, size))
            return false;
        auto it = --regions_.upper_bound(address);
        std::memcpy(buffer, it->second.data() + (address - it->first), size);
        return true;
    }

private:
    std::map<std::uint64_t, std::vector<std::uint8_t>> regions_;
};
