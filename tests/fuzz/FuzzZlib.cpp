// Inflating any bytes as a zlib stream, with a small output limit and the default one.
#include "fuzz/FuzzDriver.h"
#include "base/Qzzlib.h"

using namespace crashreport;

namespace {

std::string Compressed(const std::string& text)
{
    const auto packed = ZCompress(text.data(), text.size());
    return std::string(packed.begin(), packed.end());
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    std::string mixed;
    for (int i = 0; i < 2000; ++i)
        mixed += static_cast<char>(i * 7 % 251);
    return {Compressed(""), Compressed("hello, hello, hello"), Compressed(std::string(5000, 'x')),
            Compressed(mixed)};
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    if (ZDecompress(data, size, 1000).size() > 1000)
        FuzzFail("output beyond the limit");
    ZDecompress(data, size);
}
