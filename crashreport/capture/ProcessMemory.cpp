#include "capture/ProcessMemory.h"

#include <windows.h>

#include <cstring>

namespace crashreport {

namespace {

bool IsReadableProtection(DWORD protect)
{
    if (protect & (PAGE_GUARD | PAGE_NOACCESS))
        return false;
    switch (protect & 0xFF) {
    case PAGE_READONLY:
    case PAGE_READWRITE:
    case PAGE_WRITECOPY:
    case PAGE_EXECUTE:
    case PAGE_EXECUTE_READ:
    case PAGE_EXECUTE_READWRITE:
    case PAGE_EXECUTE_WRITECOPY:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsValidBlockAddr(const void* address, std::size_t length) noexcept
{
    auto at = reinterpret_cast<std::uintptr_t>(address);
    if (at == 0)
        return false;
    const std::uintptr_t end = at + length;
    if (end < at)
        return false;
    do {
        MEMORY_BASIC_INFORMATION info;
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof info) != sizeof info)
            return false;
        if (info.State != MEM_COMMIT || !IsReadableProtection(info.Protect))
            return false;
        at = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    } while (at < end);
    return true;
}

const TReadableTest& ReadableTest()
{
    static const TReadableTest test = [](const void* address, std::size_t size) {
        return IsValidBlockAddr(address, size);
    };
    return test;
}

bool PatchCode(void* address, const void* source, std::size_t size) noexcept
{
    DWORD previous = 0;
    if (!VirtualProtect(address, size, PAGE_EXECUTE_READWRITE, &previous))
        return false;
    std::memcpy(address, source, size);
    DWORD ignored = 0;
    VirtualProtect(address, size, previous, &ignored);
    FlushInstructionCache(GetCurrentProcess(), address, size);
    return true;
}

bool TProcessCodeMemory::Read(std::uintptr_t address, std::span<std::uint8_t> out)
{
    const void* from = reinterpret_cast<const void*>(address);
    if (!IsValidBlockAddr(from, out.size()))
        return false;
    std::memcpy(out.data(), from, out.size());
    return true;
}

bool TProcessCodeMemory::Write(std::uintptr_t address, std::span<const std::uint8_t> bytes)
{
    return PatchCode(reinterpret_cast<void*>(address), bytes.data(), bytes.size());
}

std::uintptr_t TProcessCodeMemory::Allocate(std::size_t size)
{
    return reinterpret_cast<std::uintptr_t>(
        VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READ));
}

void TProcessCodeMemory::Free(std::uintptr_t address)
{
    VirtualFree(reinterpret_cast<void*>(address), 0, MEM_RELEASE);
}

} // namespace crashreport
