/*
 * Looks resources up by identifier in in-memory maps, or in two sources in turn, and returns
 * copies.
 */
#include "streams/Resources.h"

std::optional<std::string> TResourceTable::FindString(int id) const
{
    const auto found = strings_.find(id);
    if (found == strings_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::vector<std::uint8_t>> TResourceTable::FindBitmap(int id) const
{
    const auto found = bitmaps_.find(id);
    if (found == bitmaps_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> TResourceChain::FindString(int id) const
{
    // Only a missing entry leads to the fallback; an empty string registered in the first source
    // still counts as found and hides the other one.
    auto found = first_.FindString(id);
    return found ? found : fallback_.FindString(id);
}

std::optional<std::vector<std::uint8_t>> TResourceChain::FindBitmap(int id) const
{
    auto found = first_.FindBitmap(id);
    return found ? found : fallback_.FindBitmap(id);
}
