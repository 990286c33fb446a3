// Guarded access to a process's memory: the system's, a stack copy over it, or a fake map in tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crashreport {

class IQzMemory {
public:
    virtual ~IQzMemory() = default;
    virtual bool IsReadable(std::uint64_t address, std::size_t size) const = 0;
    // Reads only what IsReadable allows; false otherwise.
    virtual bool Read(std::uint64_t address, void* buffer, std::size_t size) const = 0;
};

} // namespace crashreport
