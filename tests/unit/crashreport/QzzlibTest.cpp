// Whole-buffer compression of the reporter's data blocks.
#include "base/Qzzlib.h"

#include <gtest/gtest.h>

#include <string>

using namespace crashreport;

TEST(Qzzlib, RoundTripAndDamagedInput)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "line " + std::to_string(i % 97) + "\r\n";
    auto packed = ZCompress(text.data(), text.size());
    EXPECT_LT(packed.size(), text.size() / 4);
    auto unpacked = ZDecompress(packed.data(), packed.size());
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), text);

    // A stream cut short gives what it holds, and no error of its own.
    auto partial = ZDecompress(packed.data(), packed.size() / 2);
    ASSERT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), text.size());
    EXPECT_EQ(std::string(partial.begin(), partial.end()), text.substr(0, partial.size()));

    // No zlib stream at all gives nothing; output beyond the limit is not produced.
    const std::string garbage = "not a zlib stream";
    EXPECT_TRUE(ZDecompress(garbage.data(), garbage.size()).empty());
    EXPECT_EQ(ZDecompress(packed.data(), packed.size(), 1000).size(), 1000u);

    auto empty = ZCompress("", 0);
    EXPECT_TRUE(ZDecompress(empty.data(), empty.size()).empty());
}
