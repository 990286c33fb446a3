#pragma once

// String and bitmap resources by identifier. Code that needs a resource
// takes a TResources; the program passes the one over its module (or DLL),
// tests a TResourceTable filled with what they need.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TResources {
public:
    virtual ~TResources() = default;
    // The string of that identifier, or nothing.
    virtual std::optional<std::string> FindString(int id) const = 0;
    // The bitmap of that identifier as a packed device-independent bitmap
    // (info header, colour table, pixels), or nothing.
    virtual std::optional<std::vector<std::uint8_t>> FindBitmap(int id) const = 0;

    // The string, or empty when there is none.
    std::string LoadStr(int id) const { return FindString(id).value_or(std::string()); }
};

// Resources registered in memory.
class TResourceTable : public TResources {
public:
    void AddString(int id, std::string text) { strings_[id] = std::move(text); }
    void AddBitmap(int id, std::vector<std::uint8_t> packedDib) { bitmaps_[id] = std::move(packedDib); }

    std::optional<std::string> FindString(int id) const override;
    std::optional<std::vector<std::uint8_t>> FindBitmap(int id) const override;

private:
    std::map<int, std::string> strings_;
    std::map<int, std::vector<std::uint8_t>> bitmaps_;
};

// Looks in `first`, then in `fallback` (e.g. a table of defaults behind a module's resources).
class TResourceChain : public TResources {
public:
    TResourceChain(const TResources& first, const TResources& fallback) : first_(first), fallback_(fallback)
    {
    }

    std::optional<std::string> FindString(int id) const override;
    std::optional<std::vector<std::uint8_t>> FindBitmap(int id) const override;

private:
    const TResources& first_;    // not owned
    const TResources& fallback_; // not owned
};
