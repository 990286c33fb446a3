// Bstr: a COM string that frees itself; PackBytes: raw bytes carried in one
// (N bytes in N/2 characters), as chunks of audio cross to the player control.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstddef>
#include <memory>

struct BstrFree {
    void operator()(BSTR text) const { SysFreeString(text); }
};
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

// The bytes in a new string whose byte length is count; empty when the
// string cannot be had.
Bstr PackBytes(const void* bytes, std::size_t count);
