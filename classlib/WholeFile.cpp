#include "WholeFile.h"

#include <fstream>
#include <iterator>

namespace {

template <class Bytes>
std::optional<Bytes> ReadAs(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // To the end, rather than to a size asked for first: the file may grow or shrink meanwhile.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    return ReadAs<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::string& path)
{
    return ReadAs<std::vector<std::uint8_t>>(path);
}
